/*
 * Tests how packer output is cut into lines. SplitLines works on a whole text, and LineSplitter
 * takes the text in pieces and must give the same lines. A CR, an LF or a CR LF each end a line,
 * and a NUL ends the text. PaneLinePieces then cuts long lines into pieces without splitting a
 * UTF-8 character.
 */
#include "rules/output_lines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, LineRule)
{
    // LF then CR, or two CRs, leave an empty line between them. A break at the very end adds no
    // empty line, and an unfinished last line is still returned. Everything after a NUL is
    // dropped, even complete lines.
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"empty", "", {}},
        {"only CR LF", "\r\n", {""}},
        {"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
        {"LF lines", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"LF CR gives an empty line", "a\n\rb", {"a", "", "b"}},
        {"two CRs", "a\r\rb", {"a", "", "b"}},
        {"two LFs", "a\n\nb", {"a", "", "b"}},
        {"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        {"no final break", "a\r\nlast", {"a", "last"}},
        {"break at the very end only", "x\n", {"x"}},
        {"empty lines inside", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"NUL ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"NUL at the start", std::string("\0abc", 4), {}},
        {"NUL after a break", std::string("a\n\0b", 4), {"a"}},
        {"tabs and control bytes stay", "\ta\x01 b \x1b[0m", {"\ta\x01 b \x1b[0m"}},
        {"multi-byte text", "圧縮\r\n完了", {"圧縮", "完了"}},
        {"cut inside a multi-byte character", "ok\r\n\xe5\x9c", {"ok", "\xe5\x9c"}},
        {"cut inside a line", "line one\r\nline tw", {"line one", "line tw"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::SplitLines(c.text), c.lines) << c.name;
        // The same lines when the text comes in two pieces cut anywhere, or byte by byte.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            // Cutting at every position includes a cut between CR and LF. The splitter must
            // remember the CR so that the LF arriving in the next piece does not yield an extra
            // empty line.
            rules::LineSplitter splitter;
            Lines lines;
            splitter.Take(std::string_view(c.text).substr(0, cut), lines);
            splitter.Take(std::string_view(c.text).substr(cut), lines);
            splitter.Finish(lines);
            EXPECT_EQ(lines, c.lines) << c.name << ", cut at " << cut;
        }
        rules::LineSplitter splitter;
        Lines lines;
        // Feeding one byte at a time is the hardest split, because a CR and its LF always arrive
        // in separate calls.
        for (char byte : c.text) splitter.Take(std::string_view(&byte, 1), lines);
        splitter.Finish(lines);
        EXPECT_EQ(lines, c.lines) << c.name << ", byte by byte";
    }
}

TEST(LineSplitter, GivesEachLineWhenItsBreakComes)
{
    rules::LineSplitter splitter;
    Lines lines;
    splitter.Take("first\r", lines);
    // The line is handed over as soon as the CR arrives.
    EXPECT_EQ(lines, Lines{"first"});  // not waiting to see whether LF follows
    splitter.Take("\nsec", lines);
    // This LF completes the earlier CR, so it adds no empty line.
    EXPECT_EQ(lines, Lines{"first"});
    splitter.Take("ond\n", lines);
    EXPECT_EQ(lines, (Lines{"first", "second"}));
    splitter.Take("unfinished", lines);
    // Finish hands over the text that no break has ended.
    splitter.Finish(lines);
    EXPECT_EQ(lines, (Lines{"first", "second", "unfinished"}));
}

}  // namespace

namespace {

// A long pane line in pieces of at most the given bytes, each cut before a character's
// first byte; joined, the pieces are the line.
TEST(PaneLinePiecesTest, CutsLongLinesBeforeACharactersFirstByte)
{
    // A three-byte character shows the cut moving back to the character's first byte rather than
    // splitting it.
    const std::string ja = "\xE5\x9C\xA7";  // one character, three bytes
    const struct {
        const char* what;
        std::string line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"empty", "", {""}},
        {"short", "abc", {"abc"}},
        {"exactly a piece", "abcd", {"abcd"}},
        {"one past", "abcde", {"abcd", "e"}},
        {"three pieces", "abcdefghij", {"abcd", "efgh", "ij"}},
        {"a character across the cut goes whole to the next piece", "ab" + ja + "x", {"ab", ja + "x"}},
        {"a character ending at the cut stays", "a" + ja + "xy", {"a" + ja, "xy"}},
        {"bytes that are no text are cut as they come", std::string(6, '\x80'), {std::string(4, '\x80'), std::string(2, '\x80')}},
    };
    // In these cases an empty line still gives one empty piece, and continuation bytes without a
    // lead byte are cut at the plain limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::PaneLinePieces(c.line, 4), c.pieces);
    }
    // Without a size argument, 1,048,576 bytes come out as 256 pieces of 4096.
    const std::vector<std::string> flood = rules::PaneLinePieces(std::string(1048576, 'x'));
    EXPECT_EQ(flood.size(), 256u);
    EXPECT_EQ(flood.front(), std::string(4096, 'x'));
}

}  // namespace

