#include "rules/windows_command_line.h"

namespace rules {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<CommandArgument> SplitCommandLine(const std::string& line)
{
    std::vector<CommandArgument> result;
    std::size_t i = 0;
    const std::size_t n = line.size();

    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) return result;

    // The program name knows no backslash escapes: a path like "C:\dir\" must survive.
    CommandArgument program;
    bool inQuotes = false;
    for (; i < n && (inQuotes || !IsBlank(line[i])); ++i) {
        if (line[i] != '"') {
            program.text += line[i];
        } else if (inQuotes && i + 1 < n && line[i + 1] == '"') {
            program.text += '"';  // "" inside quotes: a path here may hold a '"'
            ++i;
        } else {
            inQuotes = !inQuotes;
            program.quoted = true;
        }
    }
    result.push_back(std::move(program));

    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;

        CommandArgument arg;
        inQuotes = false;
        for (;;) {
            std::size_t backslashes = 0;
            while (i < n && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            bool copy = true;
            if (i < n && line[i] == '"') {
                if (backslashes % 2 == 0) {
                    if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                        ++i;  // "" inside quotes: one literal quote, quoting goes on
                    } else {
                        copy = false;
                        inQuotes = !inQuotes;
                        arg.quoted = true;
                    }
                }
                backslashes /= 2;
            }
            arg.text.append(backslashes, '\\');
            if (i == n || (!inQuotes && IsBlank(line[i]))) break;
            if (copy) arg.text += line[i];
            ++i;
        }
        result.push_back(std::move(arg));
    }
    return result;
}

}  // namespace rules
