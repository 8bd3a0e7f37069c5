#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kelpra-ini-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/kelpra.INI";
    }
    void TearDown() override
    {
        // Give back write bits the test took, so everything can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all,
                                                     fs::perm_options::add);
        fs::remove_all(dir_);
    }

    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Only the settings file itself and nothing left over beside it.
    void ExpectNoTempFiles(size_t expected = 1)
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        EXPECT_EQ(n, expected);
    }
    static void WriteOne(const std::string& path, const std::string& key, int value)
    {
        platform::TIniFile ini(path);
        ini.WriteInteger("Main", key, value);
        ini.UpdateFile();
    }
    void ExpectWriteRefused(platform::TIniFile& ini, const std::string& key)
    {
        try {
            ini.WriteInteger("Main", key, 1);
            ini.UpdateFile();
            ADD_FAILURE() << "write of " << key << " was not refused";
        } catch (const platform::IniWriteError& e) {
            EXPECT_EQ(std::string(e.what()), ini.FileName() + " に書き込めません");
        }
    }

    std::string dir_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    platform::TIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 245), 245);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", -7), -7);
    EXPECT_FALSE(ini.ReadBool("Main", "EditFileNameAdd", false));
    EXPECT_TRUE(ini.ReadBool("Main", "EditFileNameAdd", true));
    EXPECT_FALSE(fs::exists(path_));  // reading never creates it
}

TEST_F(IniFileTest, ReadsValuesByTheNumberRule)
{
    Put(path_,
        "[main]\r\n"
        "LEFT = 0x20\r\n"
        "Top=12abc\r\n"
        "Height=\r\n"
        "Width=-10\r\n"
        "EditFileNameAdd=-1\r\n"
        "[Other]\r\n"
        "On=2\r\n"
        "Off=true\r\n");
    platform::TIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 1), 32);
    EXPECT_EQ(ini.ReadInteger("Main", "Top", 2), 2);
    EXPECT_EQ(ini.ReadInteger("Main", "Height", 3), 3);
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 4), -10);
    EXPECT_TRUE(ini.ReadBool("Main", "EditFileNameAdd", false));
    EXPECT_TRUE(ini.ReadBool("Other", "On", false));
    EXPECT_FALSE(ini.ReadBool("Other", "Off", false));
    EXPECT_TRUE(ini.ReadBool("Other", "Off", true));  // a word gives the default
}

TEST_F(IniFileTest, UnreadablePlaceGivesDefaults)
{
    fs::create_directory(path_);
    platform::TIniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 245), 245);
}

TEST_F(IniFileTest, CreatesTheFileWithExactBytes)
{
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 245);
    ini.WriteInteger("Main", "Top", 131);
    ini.WriteInteger("Main", "Height", 400);
    ini.WriteInteger("Main", "Width", -520);
    ini.WriteBool("Main", "EditFileNameAdd", false);
    ini.UpdateFile();
    EXPECT_EQ(Get(path_), "[Main]\nLeft=245\nTop=131\nHeight=400\nWidth=-520\nEditFileNameAdd=0\n");
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), -520);
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, NewFileTakesTheUmask)
{
    const mode_t old = umask(027);
    WriteOne(path_, "Left", 1);
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, KeepsTheRestAndThePermissions)
{
    const std::string before = "; mine\r\n[Other]\r\nX = 1\r\n\r\n[MAIN]\r\nleft=3\r\nWidth=9";
    Put(path_, before);
    fs::permissions(path_, fs::perms(0640));
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 245);
    ini.WriteBool("Main", "EditFileNameAdd", true);
    ini.UpdateFile();
    EXPECT_EQ(Get(path_),
              "; mine\r\n[Other]\r\nX = 1\r\n\r\n[MAIN]\r\nleft=245\r\nWidth=9\r\n"
              "EditFileNameAdd=1\r\n");
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, WritesThroughASymlink)
{
    fs::create_directory(dir_ + "/real");
    const std::string target = dir_ + "/real/settings.ini";
    Put(target, "[Main]\nLeft=1\n");
    fs::create_symlink("real/settings.ini", path_);
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 2);
    ini.WriteInteger("Main", "Top", 3);
    ini.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(target), "[Main]\nLeft=2\nTop=3\n");
    EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 3);
}

TEST_F(IniFileTest, WritesThroughADanglingSymlink)
{
    fs::create_symlink(dir_ + "/made-later.ini", path_);
    WriteOne(path_, "Left", 2);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(dir_ + "/made-later.ini"), "[Main]\nLeft=2\n");
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedEvenForRoot)
{
    const std::string before = "[Main]\nLeft=1\n";
    Put(path_, before);
    fs::permissions(path_, fs::perms(0444));
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Left");
    ExpectWriteRefused(ini, "Top");
    EXPECT_EQ(Get(path_), before);
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0444));
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, DirectoryInThePlaceIsRefused)
{
    fs::create_directory(path_);
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Left");
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(fs::is_empty(path_));
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, MissingFolderIsRefused)
{
    platform::TIniFile ini(dir_ + "/gone/kelpra.INI");
    ExpectWriteRefused(ini, "Left");
    EXPECT_FALSE(fs::exists(dir_ + "/gone"));
}

TEST_F(IniFileTest, AFailedUpdateKeepsTheLastWrittenFile)
{
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 245);
    ini.WriteInteger("Main", "Top", 131);
    ini.UpdateFile();
    fs::permissions(path_, fs::perms(0444));
    ExpectWriteRefused(ini, "Height");
    EXPECT_EQ(Get(path_), "[Main]\nLeft=245\nTop=131\n");
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, SymlinkToADirectoryIsRefused)
{
    fs::create_directory(dir_ + "/sub");
    fs::create_symlink("sub", dir_ + "/link.INI");
    platform::TIniFile ini(dir_ + "/link.INI");
    ExpectWriteRefused(ini, "Left");
    EXPECT_TRUE(fs::is_symlink(dir_ + "/link.INI"));
    EXPECT_TRUE(fs::is_empty(dir_ + "/sub"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    // A file size limit lets the new file be created but not filled: the write fails
    // halfway, and the old file must not be touched by it.
    const std::string before = "[Main]\nLeft=1\n; " + std::string(200, 'x') + "\n";
    Put(path_, before);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Top");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Get(path_), before);
    ExpectNoTempFiles();
}

}  // namespace
