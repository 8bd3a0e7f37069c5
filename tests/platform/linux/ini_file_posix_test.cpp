// The settings file's POSIX side: permission bits, the umask, symbolic links, a write
// cut short by the file size limit.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "../ini_file_fixture.h"

namespace {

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
