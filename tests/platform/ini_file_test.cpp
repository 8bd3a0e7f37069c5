// Profile semantics on a real file, the same on every system: defaults, the number rule,
// exact bytes, and refusals that leave the file as it was.

#include <gtest/gtest.h>

#include "../support/utf16_bytes.h"
#include "ini_file_fixture.h"

namespace {

using namespace std::literals;

// How the system's own profile functions end the lines of a file they create.
#ifdef _WIN32
const std::string kNewLineEnd = "\r\n";
#else
// Only a file the code creates gets this line end; a file already there keeps its own, as the
// encoding test below checks.
const std::string kNewLineEnd = "\n";
#endif

// Each read must return the default it was given, negative or either truth value, so a fixed
// answer cannot pass; reading alone must leave no file behind.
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
    // Section and key match without regard to case, and spaces around the equals sign are allowed;
    // 0x20 reads as hex 32, while 12abc and an empty value give the default.
    EXPECT_EQ(ini.ReadInteger("Main", "Left", 1), 32);
    EXPECT_EQ(ini.ReadInteger("Main", "Top", 2), 2);
    EXPECT_EQ(ini.ReadInteger("Main", "Height", 3), 3);
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 4), -10);
    // Any nonzero number, -1 here or 2 below, reads as true; a word such as true is no number, so
    // it gives whichever default is passed.
    EXPECT_TRUE(ini.ReadBool("Main", "EditFileNameAdd", false));
    EXPECT_TRUE(ini.ReadBool("Other", "On", false));
    EXPECT_FALSE(ini.ReadBool("Other", "Off", false));
    EXPECT_TRUE(ini.ReadBool("Other", "Off", true));  // a word gives the default
}

TEST_F(IniFileTest, UnreadablePlaceGivesDefaults)
{
    // A folder in the file's place cannot be read, so reads fall back to their defaults instead of
    // failing.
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
    const std::string& eol = kNewLineEnd;
    // Keys come out in the order written under one section header, and false is saved as 0.
    EXPECT_EQ(Get(path_), "[Main]" + eol + "Left=245" + eol + "Top=131" + eol + "Height=400" + eol +
                              "Width=-520" + eol + "EditFileNameAdd=0" + eol);
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), -520);
    // A count of one is the settings file alone, so the save left no temporary file beside it.
    ExpectNoTempFiles();
}

// Files as other editors leave them: read, then saved in their own encoding and with
// their own line ends, every byte but the written keys' as it was.
TEST_F(IniFileTest, KeepsTheFilesEncodingAndLineEnds)
{
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string before;
        std::string after;
        // 300 is the Left each earlier file holds; the file without Left reads the -1 default
        // passed below, and since it has no line end of its own, its new lines take the system's.
        int left = 300;
    } cases[] = {
        {"ANSI, LF", "[Main]\nLeft=300\n", "[Main]\nLeft=245\nTop=131\n"},
        {"ANSI, CR LF", "[main]\r\nleft=300", "[main]\r\nleft=245\r\nTop=131\r\n"},
        {"no line break yet", "[Main]", "[Main]" + kNewLineEnd + "Left=245" + kNewLineEnd +
                                            "Top=131" + kNewLineEnd, -1},
        {"UTF-8 mark", mark + "[Main]\r\nLeft=300\r\n[x]\r\nケ=1\r\n",
         mark + "[Main]\r\nLeft=245\r\nTop=131\r\n[x]\r\nケ=1\r\n"},
        {"UTF-16LE", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=300\r\n[ケ]\r\n"),
         Utf16Bytes(u"\uFEFF[Main]\r\nLeft=245\r\nTop=131\r\n[ケ]\r\n")},
        {"UTF-16BE", Utf16Bytes(u"\uFEFF[Main]\nLeft=300\n", true),
         Utf16Bytes(u"\uFEFF[Main]\nLeft=245\nTop=131\n", true)},
        {"UTF-16, broken", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=300\r\n\xDC00") + "!",
         Utf16Bytes(u"\uFEFF[Main]\r\nLeft=245\r\n\xDC00\r\nTop=131\r\n") + "!"},
    };
    // In the broken UTF-16 case the lone surrogate and the odd trailing byte both survive; Top
    // goes after the last line of Main, and that line is given an ending.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path_, c.before);
        {
            platform::TIniFile ini(path_);
            EXPECT_EQ(ini.ReadInteger("Main", "Left", -1), c.left);
            ini.WriteInteger("Main", "Left", 245);
            ini.WriteInteger("Main", "Top", 131);
            ini.UpdateFile();
        }
        EXPECT_EQ(Get(path_), c.after);
        // The first object is already gone, so this fresh one shows that Top is read back from the
        // saved bytes.
        platform::TIniFile ini(path_);
        EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 131);
    }
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedEvenForRoot)
{
    const std::string before = "[Main]\nLeft=1\n";
    Put(path_, before);
    // Root could write past these bits, yet both saves must still be refused, and the owner's
    // write bit must still be off afterwards.
    fs::permissions(path_, fs::perms(0444));
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Left");
    ExpectWriteRefused(ini, "Top");
    EXPECT_EQ(Get(path_), before);
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::owner_write, fs::perms::none);
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, DirectoryInThePlaceIsRefused)
{
    fs::create_directory(path_);
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Left");
    EXPECT_TRUE(fs::is_directory(path_));
    // The folder is neither replaced nor filled, and nothing else is left beside it.
    EXPECT_TRUE(fs::is_empty(path_));
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, MissingFolderIsRefused)
{
    platform::TIniFile ini(dir_ + "/gone/kelpra.INI");
    ExpectWriteRefused(ini, "Left");
    // The missing folder is not created for the save.
    EXPECT_FALSE(fs::exists(dir_ + "/gone"));
}

TEST_F(IniFileTest, AFailedUpdateKeepsTheLastWrittenFile)
{
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 245);
    ini.WriteInteger("Main", "Top", 131);
    ini.UpdateFile();
    // After one good save the file turns read-only, and the refused Height must leave exactly the
    // bytes of that save.
    fs::permissions(path_, fs::perms(0444));
    ExpectWriteRefused(ini, "Height");
    const std::string& eol = kNewLineEnd;
    EXPECT_EQ(Get(path_), "[Main]" + eol + "Left=245" + eol + "Top=131" + eol);
    ExpectNoTempFiles();
}

}  // namespace
