/*
 * Splits a Windows command line into arguments and writes arguments back so that they split the
 * same way. One scanner, Split, serves both SplitArguments and CloseOpenQuote, which reads its
 * ends-in-quotes flag. QuoteArgument applies the backslash doubling that the scanner undoes.
 */
#include "rules/windows_command_line.h"

namespace rules {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The arguments of a line, and whether it ends inside quotes.
std::vector<CommandArgument> Split(const std::string& line, bool& endsInQuotes)
{
    endsInQuotes = false;
    std::vector<CommandArgument> result;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;

        CommandArgument arg;
        bool inQuotes = false;
        for (;;) {
            std::size_t backslashes = 0;
            while (i < n && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            bool copy = true;
            if (i < n && line[i] == '"') {
                // An even run makes the quote syntax, and half the backslashes remain. An odd run
                // makes the quote literal: three backslashes and a quote yield one backslash and a
                // quote.
                if (backslashes % 2 == 0) {
                    if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                        ++i;  // "" inside quotes: one literal quote, quoting goes on
                    } else {
                        copy = false;
                        inQuotes = !inQuotes;
                        arg.quoted = true;
                    }
                }
                // Runs are halved only before a quote; a run with no quote after it is kept whole.
                backslashes /= 2;
            }
            arg.text.append(backslashes, '\\');
            // The backslashes are appended before this exit, so a trailing run is kept.
            if (i == n || (!inQuotes && IsBlank(line[i]))) break;
            if (copy) {
                if (inQuotes && (line[i] == '*' || line[i] == '?'))
                    arg.quotedWildcards.push_back(arg.text.size());
                arg.text += line[i];
            }
            ++i;
        }
        // Only the last argument's state survives, and that is what CloseOpenQuote reads.
        endsInQuotes = inQuotes;
        result.push_back(std::move(arg));
    }
    return result;
}

}  // namespace

std::vector<CommandArgument> SplitArguments(const std::string& line)
{
    bool endsInQuotes = false;
    return Split(line, endsInQuotes);
}

std::string CloseOpenQuote(const std::string& text)
{
    bool endsInQuotes = false;
    Split(text, endsInQuotes);
    if (!endsInQuotes) return text;
    const std::size_t kept = text.find_last_not_of('\\');
    const std::size_t backslashes = text.size() - (kept == std::string::npos ? 0 : kept + 1);
    return text + std::string(backslashes, '\\') + '"';
}

std::string QuoteArgument(const std::string& text)
{
    // The empty text is quoted, so it still yields an argument when split.
    if (!text.empty() && text.find_first_of(" \t\"*?") == std::string::npos) return text;
    std::string quoted = "\"";
    std::size_t backslashes = 0;  // the run of backslashes just written
    for (const char c : text) {
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so that the closing quote stays a quote.
    quoted.append(backslashes, '\\');
    return quoted + '"';
}

std::string QuoteProgram(const std::string& path) { return "\"" + path + "\""; }

}  // namespace rules
