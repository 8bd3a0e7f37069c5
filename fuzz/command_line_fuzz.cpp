// The command line as the packer receives it: any text is split by the Windows rules and
// its wildcards are expanded in a scratch folder of fixed files. And the other way round:
// names joined by the joining rule (as the open dialog and a drop fill the field), put
// behind the packer's path in a folder of any name, and split again come back as the same
// names, one argument each, never expanded; and they cross a text field unchanged.
//
// The input is taken twice: whole, as a command line; and cut at its NUL bytes, as a list
// of names.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "platform/linux/argument_expansion.h"
#include "rules/byte_text.h"
#include "rules/packer_command.h"
#include "rules/windows_command_line.h"
#include "rules/file_names.h"
#include "rules/wildcard.h"

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A name the joining rule can carry through the field. An empty name vanishes, and a tab
// is not quoted, so a name holding one comes back as two.
bool Joinable(const std::string& name)
{
    return !name.empty() && name.find('\t') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Names that "*.*", "?.exe", "*" and the like meet: cases, a dot file, a folder,
    // a blank, a Japanese name, names holding the wildcard characters themselves.
    const fs::path dir = fs::temp_directory_path() / ("kelpra-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    for (const char* name : {"a.exe", "B.EXE", "c.dll", "readme", ".hidden", "name with blank.exe",
                             "圧縮.exe", "star*.exe", "what?.exe", "quote\".exe", "back\\slash",
                             "sub/d.exe", "sub/E.Dll"})
        std::ofstream(dir / name).put('x');
    fs::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(fs::current_path(ec), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Any text: the program, then arguments; an unquoted argument is never empty and
    // holds no blank, and expansion yields either the argument as typed or existing
    // entries matching it.
    const std::vector<rules::CommandArgument> split = rules::SplitCommandLine(text);
    Check(split.empty() == (text.find_first_not_of(" \t") == std::string::npos),
          "a line with something in it gave no program, or a blank line gave one");
    std::vector<rules::CommandArgument> args(split.empty() ? split.begin() : split.begin() + 1,
                                             split.end());
    for (const auto& arg : args) {
        if (arg.quoted) continue;
        Check(!arg.text.empty(), "an unquoted empty argument");
        for (char c : arg.text) Check(!IsBlank(c), "an unquoted argument holding a blank");
    }
    // Patterns that reach out of the scratch folder meet folders that others change
    // meanwhile (/tmp); they are left out, so that the two expansions below agree.
    std::erase_if(args, [](const rules::CommandArgument& arg) {
        const std::string folder = rules::SplitPattern(arg.text).folder;
        return !arg.quoted && rules::HasWildcard(arg.text) &&
               (folder.starts_with('/') || folder.find("..") != std::string::npos);
    });
    const std::vector<std::string> expanded = platform::ExpandArguments(args);
    size_t at = 0;
    for (const auto& arg : args) {
        const std::vector<std::string> matches =
            !arg.quoted && rules::HasWildcard(arg.text) ? platform::ExpandWildcard(arg.text)
                                                        : std::vector<std::string>{};
        if (matches.empty()) {
            Check(at < expanded.size() && expanded[at] == arg.text, "an argument changed or lost");
            ++at;
            continue;
        }
        const rules::PatternParts pattern = rules::SplitPattern(arg.text);
        Check(rules::SortedIgnoringCase(matches) == matches, "matches out of order");
        for (const std::string& match : matches) {
            Check(at < expanded.size() && expanded[at] == match, "matches not in the arguments");
            Check(match.compare(0, pattern.folder.size(), pattern.folder) == 0 &&
                      rules::WildcardMatches(pattern.name, match.substr(pattern.folder.size())),
                  "a match the pattern does not match");
            Check(fs::exists(fs::symlink_status(match)), "a match that is no entry");
            ++at;
        }
    }
    Check(at == expanded.size(), "expansion gave more than its arguments");

    // Names, as the dialog or a drop hands them over.
    std::vector<std::string> names;
    for (size_t pos = 0; pos <= text.size();) {
        const size_t nul = std::min(text.find('\0', pos), text.size());
        const std::string name = text.substr(pos, nul - pos);
        if (Joinable(name)) names.push_back(name);
        pos = nul + 1;
    }
    // The program's folder may hold anything a name can: the first piece of the input.
    const std::string folder = text.substr(0, std::min(text.find('\0'), text.size())) + "/";
    const rules::PackerCommand command =
        rules::ComposeCommand("-d", rules::JoinFileNames("", false, names), 7, folder);
    std::vector<rules::CommandArgument> back = rules::SplitCommandLine(command.commandLine);
    Check(back.size() == names.size() + 2, "joined names split into another count");
    Check(back[0].text == folder + "upx", "the packer's path came back changed");
    back.erase(back.begin(), back.begin() + 2);
    const std::vector<std::string> received = platform::ExpandArguments(back);
    Check(received == names, "joined names came back changed");

    // Through a text field and back: the same bytes, and the field's text is stable.
    for (const std::string& name : names) {
        const std::string shown = rules::TextFromBytes(name);
        Check(rules::BytesFromText(shown) == name, "a name came back from the field changed");
        Check(rules::TextFromBytes(rules::BytesFromText(shown)) == shown,
              "the field's text changed");
    }
    return 0;
}
