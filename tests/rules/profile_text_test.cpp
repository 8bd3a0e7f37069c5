/*
 * Tests the text rules of an INI-style profile held in memory. ReadProfileString finds a key's
 * value in a named section, FindProfileSection gives the offset where a section starts, and
 * WriteProfileString returns the whole new content with one value set. It keeps the file's line
 * ends and falls back to the passed line end only when the file has none yet. DecodeProfileFile
 * turns UTF-16 bytes into UTF-8 text and keeps other bytes as they are. EncodeProfileFile must
 * give back the exact bytes. The final tests chain decode, read, write and encode as a save would.
 */
#include "rules/profile_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "../support/utf16_bytes.h"

namespace {

using rules::ReadProfileString;
using rules::WriteProfileString;

// A row's description as its test's name.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    // Test names may hold only letters, digits and '_', so each other character becomes '_'. For
    // example, "UTF-8 mark, header further on" becomes "UTF_8_mark__header_further_on".
    std::string name;
    for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

struct ReadRow {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    // std::nullopt means the key was not found. This is kept apart from "", which the "empty
    // value" rows expect for a key that is present but empty.
    std::optional<std::string> expected;
};

class ReadProfileStringTest : public testing::TestWithParam<ReadRow> {};

TEST_P(ReadProfileStringTest, FindsTheValue)
{
    const ReadRow& row = GetParam();
    EXPECT_EQ(ReadProfileString(row.content, row.section, row.key), row.expected);
}

// Reading from where the section starts, as several reads of one section do.
TEST_P(ReadProfileStringTest, FindsTheValueFromItsSectionOn)
{
    const ReadRow& row = GetParam();
    // FindProfileSection returns npos when the section is absent, and the npos branch then gives
    // the nullopt those rows expect. Otherwise every row must give the same answer when read from
    // the offset onward as when read from the whole content.
    const std::size_t at = rules::FindProfileSection(row.content, row.section);
    const std::optional<std::string> value =
        at == std::string::npos
            ? std::nullopt
            : ReadProfileString(std::string_view(row.content).substr(at), row.section, row.key);
    EXPECT_EQ(value, row.expected);
}

// Mixes CRLF line ends, a comment line, a key before any header, a blank line and a last line with
// no line break.
const std::string kFile =
    "; Kelpra\r\n"
    "Left=1\r\n"  // before any section: belongs to none
    "[Other]\r\n"
    "Left=2\r\n"
    "\r\n"
    "[Main]\r\n"
    "Left=245\r\n"
    "Top=131\r\n"
    "[Last]\r\n"
    "Top=3";

// Section and key names match whatever their case and surrounding blanks, and the first key of a
// name wins. A value is trimmed of blanks, and then one pair of matching quotes is removed. A lone
// CR does not end a line, so a header after it is not at a line start. A '[' without its ']' does
// not end the section before it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadProfileStringTest,
    testing::Values(
        ReadRow{"in its own section", kFile, "Main", "Left", "245"},
        ReadRow{"other section", kFile, "Other", "Left", "2"},
        ReadRow{"last line without ending", kFile, "Last", "Top", "3"},
        ReadRow{"key of another section", kFile, "Last", "Left", std::nullopt},
        ReadRow{"missing section", kFile, "None", "Left", std::nullopt},
        ReadRow{"missing key", kFile, "Main", "Width", std::nullopt},
        ReadRow{"empty content", "", "Main", "Left", std::nullopt},
        ReadRow{"section name case", "[main]\nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"asked in other case", "[Main]\nLeft=1\n", "MAIN", "LEFT", "1"},
        ReadRow{"key name case", "[MAIN]\nleft=1\n", "Main", "Left", "1"},
        ReadRow{"LF line ends", "[Main]\nTop=5\nLeft=6\n", "Main", "Left", "6"},
        ReadRow{"blanks around =", "[Main]\n  Left \t=  12 \t\r\n", "Main", "Left", "12"},
        ReadRow{"blanks in header", "  [  Main\t]  \nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"text after ]", "[Main] x\nLeft=1\n", "Main", "Left", "1"},
        ReadRow{"asked with blanks", "[Main]\nLeft=1\n", " Main ", " Left ", "1"},
        ReadRow{"empty value", "[Main]\nLeft=\n", "Main", "Left", ""},
        ReadRow{"second = is value", "[Main]\nLeft=a=b\n", "Main", "Left", "a=b"},
        ReadRow{"double quotes", "[Main]\nLeft=\" 7 \"\n", "Main", "Left", " 7 "},
        ReadRow{"single quotes", "[Main]\nLeft='7'\n", "Main", "Left", "7"},
        ReadRow{"empty quotes", "[Main]\nLeft=\"\"\n", "Main", "Left", ""},
        ReadRow{"unpaired quote", "[Main]\nLeft=\"7\n", "Main", "Left", "\"7"},
        ReadRow{"mixed quotes", "[Main]\nLeft=\"7'\n", "Main", "Left", "\"7'"},
        ReadRow{"lone quote", "[Main]\nLeft=\"\n", "Main", "Left", "\""},
        ReadRow{"comment", "[Main]\n;Left=1\n", "Main", "Left", std::nullopt},
        ReadRow{"indented comment", "[Main]\n  ; Left=1\nLeft=2\n", "Main", "Left", "2"},
        ReadRow{"line without =", "[Main]\nLeft\nLeft=3\n", "Main", "Left", "3"},
        ReadRow{"duplicate key: first", "[Main]\nLeft=1\nLeft=2\n", "Main", "Left", "1"},
        // Only the first section of a name is searched.
        ReadRow{"duplicate section", "[Main]\nTop=1\n[main]\nLeft=2\n", "Main", "Left",
                std::nullopt},
        ReadRow{"unclosed header is no section", "[Main]\n[Other\nLeft=1\n", "Main", "Left",
                "1"},
        ReadRow{"header inside a line is none", "x [Main]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"header after a lone CR is none", "x\r[Main]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"header after other brackets", "[x\n a[b]\n\v[Main] x\nLeft=1", "Main",
                "Left", "1"},
        ReadRow{"key in a section that only looks alike", "[Main=1]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"prefix of a name", "[Main2]\nLeft=1\n[Main]\nLeft2=2\n", "Main", "Left",
                std::nullopt},
        ReadRow{"UTF-8 bytes kept", "[Main]\nName=ケルプラ\n", "Main", "Name", "ケルプラ"},
        ReadRow{"UTF-8 mark before the header", "\xEF\xBB\xBF[Main]\r\nLeft=1\r\n", "Main",
                "Left", "1"},
        ReadRow{"UTF-8 mark and blanks", "\xEF\xBB\xBF \t[main]\nLeft=1", "Main", "Left", "1"},
        ReadRow{"UTF-8 mark, header further on", "\xEF\xBB\xBF; x\n[Main]\nLeft=1", "Main",
                "Left", "1"},
        // Only a whole mark, and only at the start, is skipped.
        ReadRow{"half a UTF-8 mark", "\xEF\xBB[Main]\nLeft=1\n", "Main", "Left", std::nullopt},
        ReadRow{"UTF-8 mark inside", "x\n\xEF\xBB\xBF[Main]\nLeft=1\n", "Main", "Left",
                std::nullopt},
        ReadRow{"two UTF-8 marks", "\xEF\xBB\xBF\xEF\xBB\xBF[Main]\nLeft=1\n", "Main", "Left",
                std::nullopt}),
    RowName<ReadRow>);

// The value is cut to rules::kProfileValueMax bytes, not refused. If that limit were longer than
// the value, substr would return the whole value and the test would still hold.
TEST(ReadProfileString, CutsLongValues)
{
    const std::string value(3000, '7');
    const auto read = ReadProfileString("[Main]\nLeft=" + value + "\n", "Main", "Left");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value.substr(0, rules::kProfileValueMax));
}

TEST(WriteProfileString, CreatesTheFileKeyByKey)
{
    // Starting from empty content, the first write adds the header. Each later new key is added
    // after the previous one, so the keys stay in the order they were written.
    std::string file;
    file = WriteProfileString(file, "Main", "Left", "245", "\n");
    file = WriteProfileString(file, "Main", "Top", "131", "\n");
    file = WriteProfileString(file, "Main", "Height", "400", "\n");
    file = WriteProfileString(file, "Main", "Width", "520", "\n");
    file = WriteProfileString(file, "Main", "EditFileNameAdd", "0", "\n");
    EXPECT_EQ(file, "[Main]\nLeft=245\nTop=131\nHeight=400\nWidth=520\nEditFileNameAdd=0\n");

    // Writing them again in the same order changes nothing but the values.
    file = WriteProfileString(file, "Main", "Left", "-10", "\n");
    file = WriteProfileString(file, "Main", "EditFileNameAdd", "1", "\n");
    EXPECT_EQ(file, "[Main]\nLeft=-10\nTop=131\nHeight=400\nWidth=520\nEditFileNameAdd=1\n");
}

TEST(WriteProfileString, ReplacesOnlyTheValue)
{
    // The Main header is in mixed case. Its key has blanks around it and around '='. The file also
    // has a quoted value, a line without '=' and blank lines, all under CRLF line ends.
    const std::string before =
        "; comment\r\n"
        "\r\n"
        "[Other]\r\n"
        "Left=2\r\n"
        "  \r\n"
        "[mAiN]\r\n"
        "  lEFT = 10  \r\n"
        "Top=\"131\"\r\n"
        "junk line\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=y\r\n";
    std::string after = WriteProfileString(before, "Main", "Left", "245", "\n");
    after = WriteProfileString(after, "Main", "Top", "7", "\n");
    // Only the value text is replaced. The key's case, the blanks before the value and the CRLF
    // line ends are kept, even though "\n" is passed. Trailing blanks and the quotes around "131"
    // go with the old value.
    EXPECT_EQ(after,
              "; comment\r\n"
              "\r\n"
              "[Other]\r\n"
              "Left=2\r\n"
              "  \r\n"
              "[mAiN]\r\n"
              "  lEFT = 245\r\n"
              "Top=7\r\n"
              "junk line\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=y\r\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "245");
    EXPECT_EQ(ReadProfileString(after, "Other", "Left"), "2");
}

TEST(WriteProfileString, EmptyValueIsReplaced)
{
    // A key with an empty or blank-only value is still found, so its value is replaced in place
    // and no second line is added.
    EXPECT_EQ(WriteProfileString("[Main]\nLeft=\nTop=1\n", "Main", "Left", "5", "\n"),
              "[Main]\nLeft=5\nTop=1\n");
    EXPECT_EQ(WriteProfileString("[Main]\nLeft=  \nTop=1\n", "Main", "Left", "5", "\n"),
              "[Main]\nLeft=5\nTop=1\n");
}

TEST(WriteProfileString, FirstOfDuplicateKeysIsWritten)
{
    // Only the first Left line changes. The read that follows confirms that the writer and the
    // reader treat the same duplicate as the key.
    const std::string after =
        WriteProfileString("[Main]\nLeft=1\nLeft=2\n", "Main", "Left", "3", "\n");
    EXPECT_EQ(after, "[Main]\nLeft=3\nLeft=2\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "3");
}

TEST(WriteProfileString, FirstOfDuplicateSectionsGetsTheNewKey)
{
    // The new key goes into the first Main section. That is the only one the reader searches, so
    // the read that follows finds the new value and not the later Left=2.
    const std::string after =
        WriteProfileString("[Main]\nTop=1\n[Main]\nLeft=2\n", "Main", "Left", "3", "\n");
    EXPECT_EQ(after, "[Main]\nTop=1\nLeft=3\n[Main]\nLeft=2\n");
    EXPECT_EQ(ReadProfileString(after, "Main", "Left"), "3");
}

TEST(WriteProfileString, NewKeyLandsInsideItsSection)
{
    // After the last non-blank line of the section, before the blank lines that part it
    // from the next one.
    EXPECT_EQ(WriteProfileString("[A]\na=1\n[Main]\nLeft=1\n; note\n\n\n[B]\nb=2\n", "Main",
                                 "Top", "2", "\n"),
              "[A]\na=1\n[Main]\nLeft=1\n; note\nTop=2\n\n\n[B]\nb=2\n");
    // A section with nothing but its header.
    EXPECT_EQ(WriteProfileString("[Main]\n\n[B]\n", "Main", "Top", "2", "\n"),
              "[Main]\nTop=2\n\n[B]\n");
    // The name is matched ignoring case. The added line copies the file's CRLF, not the "\n"
    // argument.
    EXPECT_EQ(WriteProfileString("[Main]\r\n[B]\r\n", "main", "Top", "2", "\n"),
              "[Main]\r\nTop=2\r\n[B]\r\n");
}

TEST(WriteProfileString, NewSectionGoesAtTheEnd)
{
    // A new section is added after the last line, trailing blank lines included, and no blank line
    // is put before it.
    EXPECT_EQ(WriteProfileString("[Other]\nx=1\n", "Main", "Left", "5", "\n"),
              "[Other]\nx=1\n[Main]\nLeft=5\n");
    EXPECT_EQ(WriteProfileString("[Other]\r\nx=1\r\n\r\n", "Main", "Left", "5", "\n"),
              "[Other]\r\nx=1\r\n\r\n[Main]\r\nLeft=5\r\n");
    // A key before any section is no key of "Main".
    EXPECT_EQ(WriteProfileString("Left=1\n", "Main", "Left", "5", "\n"),
              "Left=1\n[Main]\nLeft=5\n");
}

TEST(WriteProfileString, FileWithoutFinalLineBreak)
{
    // The value on the unended last line is replaced, and the line stays unended.
    EXPECT_EQ(WriteProfileString("[Main]\r\nLeft=1", "Main", "Left", "2", "\n"),
              "[Main]\r\nLeft=2");
    // A line added after it ends the old last line first.
    EXPECT_EQ(WriteProfileString("[Main]\r\nLeft=1", "Main", "Top", "2", "\n"),
              "[Main]\r\nLeft=1\r\nTop=2\r\n");
    // "[Other]" has no line break, so the passed "\n" is used. The old last line is ended with it
    // before the new lines.
    EXPECT_EQ(WriteProfileString("[Other]", "Main", "Top", "2", "\n"), "[Other]\n[Main]\nTop=2\n");
    EXPECT_EQ(WriteProfileString("[Main]", "Main", "Top", "2", "\n"), "[Main]\nTop=2\n");
}

// A file keeps the line ends it has (its first line's); one without any line break yet
// gets the system's.
TEST(WriteProfileString, LineEnds)
{
    const struct {
        std::string content;
        const char* newFileLineEnd;
        std::string expected;
    } cases[] = {
        {"", "\r\n", "[Main]\r\nLeft=1\r\n"},
        {"", "\n", "[Main]\nLeft=1\n"},
        {"[A]\n", "\r\n", "[A]\n[Main]\nLeft=1\n"},
        {"[A]\r\n", "\n", "[A]\r\n[Main]\r\nLeft=1\r\n"},
        {"[A]\nx=1\r\n", "\r\n", "[A]\nx=1\r\n[Main]\nLeft=1\n"},
        {"[Main]\r\nTop=1\n", "\n", "[Main]\r\nTop=1\nLeft=1\r\n"},
        {"[A]", "\r\n", "[A]\r\n[Main]\r\nLeft=1\r\n"},
        {"[Main]", "\r\n", "[Main]\r\nLeft=1\r\n"},
        {"[A]\r", "\r\n", "[A]\r\r\n[Main]\r\nLeft=1\r\n"},
        {"\xEF\xBB\xBF", "\r\n", "\xEF\xBB\xBF[Main]\r\nLeft=1\r\n"},
    };
    // "[A]\nx=1\r\n" takes "\n" from its first line only. "[A]\r" has no line end, since a lone CR
    // is none, so the passed "\r\n" is used after it. A file holding only the UTF-8 mark keeps the
    // mark in front of the new header.
    for (const auto& c : cases) {
        // The cases have no names, so the content and line end are printed to show which case
        // failed.
        SCOPED_TRACE(testing::PrintToString(c.content) + " new " +
                     testing::PrintToString(c.newFileLineEnd));
        EXPECT_EQ(WriteProfileString(c.content, "Main", "Left", "1", c.newFileLineEnd), c.expected);
    }
}

// Notepad starts a UTF-8 file with a mark: the first line is read after it, and a write
// keeps it and finds the section behind it instead of adding a second one.
TEST(WriteProfileString, KeepsTheUtf8Mark)
{
    const std::string mark = "\xEF\xBB\xBF";
    // The bytes in the Other section must come back unchanged. Only Main's value and its new key
    // may differ.
    std::string file = mark + "[Main]\r\nLeft=1\r\n[Other]\r\nx=\xE3\x82\xB1\r\n";
    file = WriteProfileString(file, "Main", "Left", "245", "\n");
    file = WriteProfileString(file, "Main", "Top", "131", "\n");
    EXPECT_EQ(file, mark + "[Main]\r\nLeft=245\r\nTop=131\r\n[Other]\r\nx=\xE3\x82\xB1\r\n");
    EXPECT_EQ(ReadProfileString(file, "Main", "Top"), "131");

    // Blanks between the mark and the header are the line's own.
    EXPECT_EQ(WriteProfileString(mark + " \t[Main]\nLeft=1", "Main", "Left", "2", "\n"),
              mark + " \t[Main]\nLeft=2");
}


struct DecodeRow {
    const char* what;
    std::string bytes;
    rules::ProfileEncoding encoding;
    std::string text;
    // Holds the last byte of a UTF-16 file with an odd length, which completes no code unit. It is
    // kept apart from the text so encoding can add it back.
    std::string oddByte;
};

class ProfileFileTest : public testing::TestWithParam<DecodeRow> {};

// The text the rules see, and the very same bytes back from it.
TEST_P(ProfileFileTest, DecodesAndEncodesBack)
{
    const DecodeRow& row = GetParam();
    const rules::ProfileFile file = rules::DecodeProfileFile(row.bytes);
    EXPECT_EQ(file.encoding, row.encoding);
    EXPECT_EQ(file.text, row.text);
    EXPECT_EQ(file.oddByte, row.oddByte);
    // The round trip must give the exact input bytes back, lone surrogates and odd last byte
    // included.
    EXPECT_EQ(rules::EncodeProfileFile(file), row.bytes);
}

using rules::ProfileEncoding;
using namespace std::literals;
// Decoding UTF-16 turns its U+FEFF mark into these bytes at the start of the text. The text rules
// then see the same mark as in a UTF-8 file.
const std::string kMark = "\xEF\xBB\xBF";

// Only content that starts with FF FE or FE FF is decoded as UTF-16. Anything else, such as a
// UTF-8 file with its mark or a single FF byte, stays Bytes unchanged. A surrogate without its
// partner gets its own three-byte form rather than being dropped. An odd trailing byte goes to
// oddByte.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileFileTest,
    testing::Values(
        DecodeRow{"empty", "", ProfileEncoding::Bytes, "", ""},
        DecodeRow{"ANSI bytes as they are", "[Main]\r\nx=\x83\x50\xff\xfe\r\n",
                  ProfileEncoding::Bytes, "[Main]\r\nx=\x83\x50\xff\xfe\r\n", ""},
        DecodeRow{"UTF-8 with its mark", kMark + "[Main]\n", ProfileEncoding::Bytes,
                  kMark + "[Main]\n", ""},
        DecodeRow{"one byte of a mark", "\xff", ProfileEncoding::Bytes, "\xff", ""},
        DecodeRow{"UTF-16LE mark alone", "\xff\xfe", ProfileEncoding::Utf16Le, kMark, ""},
        DecodeRow{"UTF-16LE", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=1"), ProfileEncoding::Utf16Le,
                  kMark + "[Main]\r\nLeft=1", ""},
        DecodeRow{"UTF-16BE", Utf16Bytes(u"\uFEFF[Main]\r\nLeft=1", true), ProfileEncoding::Utf16Be,
                  kMark + "[Main]\r\nLeft=1", ""},
        DecodeRow{"UTF-16 of every length",
                  Utf16Bytes(u"\uFEFF\u00e9\u30b1\U0001F600\uFFFF\u0000"sv),
                  ProfileEncoding::Utf16Le,
                  kMark + "\xC3\xA9\xE3\x82\xB1\xF0\x9F\x98\x80\xEF\xBF\xBF" + std::string(1, '\0'),
                  ""},
        DecodeRow{"lone surrogates",
                  Utf16Bytes(u"\uFEFF") + "\x00\xd8=\x00\x00\xdc\x00\xdc\x00\xd8"s,
                  ProfileEncoding::Utf16Le,
                  kMark + "\xED\xA0\x80=\xED\xB0\x80\xED\xB0\x80\xED\xA0\x80", ""},
        DecodeRow{"high surrogate last", Utf16Bytes(u"\uFEFFx") + "\x3d\xd8",
                  ProfileEncoding::Utf16Le, kMark + "x\xED\xA0\xBD", ""},
        DecodeRow{"odd length", Utf16Bytes(u"\uFEFFA") + "B", ProfileEncoding::Utf16Le, kMark + "A",
                  "B"},
        DecodeRow{"odd length after a high surrogate", Utf16Bytes(u"\uFEFF") + "\x3d\xd8\xde",
                  ProfileEncoding::Utf16Le, kMark + "\xED\xA0\xBD", "\xde"},
        DecodeRow{"UTF-16BE odd length", "\xfe\xff\x00"s, ProfileEncoding::Utf16Be, kMark,
                  std::string(1, '\0')}),
    RowName<DecodeRow>);

// A Notepad "Unicode" file: the keys are read from it, and a save writes them back as
// UTF-16 with only the values and the added key changed, Japanese text, a broken surrogate
// and an odd last byte of other sections as they were.
TEST(ProfileFile, SavesAUtf16FileInItsOwnEncoding)
{
    // Both byte orders go through the same steps. The encoding comes from the file's mark, so the
    // result must keep the input's byte order.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string before =
            Utf16Bytes(u"\uFEFF; ケルプラ \U0001F600\r\n[Main]\r\nLeft = 300\r\nTop=$20\r\n\r\n"
                  u"[他]\r\nx=\xD800y\r\n",
                  bigEndian) +
            "\x7f";
        rules::ProfileFile file = rules::DecodeProfileFile(before);
        EXPECT_EQ(ReadProfileString(file.text, "Main", "Left"), "300");
        EXPECT_EQ(ReadProfileString(file.text, "Main", "Top"), "$20");
        file.text = WriteProfileString(std::move(file.text), "Main", "Left", "245", "\n");
        file.text = WriteProfileString(std::move(file.text), "Main", "Width", "536", "\n");
        // The New section does not exist yet, so it is added after the last line. Like the added
        // Width line, it takes the file's CRLF rather than the passed "\n".
        file.text = WriteProfileString(std::move(file.text), "New", "Key", "1", "\n");
        EXPECT_EQ(rules::EncodeProfileFile(file),
                  Utf16Bytes(u"\uFEFF; ケルプラ \U0001F600\r\n[Main]\r\nLeft = 245\r\nTop=$20\r\n"
                        u"Width=536\r\n\r\n[他]\r\nx=\xD800y\r\n[New]\r\nKey=1\r\n",
                        bigEndian) +
                      "\x7f");
    }
}

// The text is not valid UTF-8, so each byte becomes a UTF-16 unit of its own value. For example,
// 0x80 gives the bytes 80 00.
TEST(ProfileFile, BytesDecodingNeverGivesAreKeptAsUnits)
{
    // Not UTF-8: each byte is a code unit of its value, so nothing is dropped.
    EXPECT_EQ(rules::EncodeProfileFile({ProfileEncoding::Utf16Le, "a\x80\xE3\x82", ""}),
              "a\0\x80\0\xE3\0\x82\0"s);
}

}  // namespace
