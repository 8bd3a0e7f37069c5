// The arguments as the packer receives them: any text is split by the Windows rules and
// its wildcards are expanded in a scratch folder of fixed files, a match never becoming an
// option. And the other way round: names joined by the joining rule (as the open dialog and
// a drop fill the field), composed into a command with the packer in a folder of any name,
// come back as the same names, one argument each, never expanded; and they cross a text
// field unchanged.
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
#include "platform/packer_arguments.h"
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
                             "-d", "--best", "-", "sub/d.exe", "sub/E.Dll", "sub/-x"})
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

    // Any text, as typed in the field: an unquoted argument is never empty and holds no
    // blank.
    std::vector<rules::CommandArgument> args = rules::SplitArguments(text);
    Check(args.empty() == (text.find_first_not_of(" \t") == std::string::npos),
          "a line with something in it gave no argument, or a blank line gave one");
    for (const auto& arg : args) {
        if (arg.quoted) continue;
        Check(!arg.text.empty(), "an unquoted empty argument");
        for (char c : arg.text) Check(!IsBlank(c), "an unquoted argument holding a blank");
    }
    // Patterns that reach out of the scratch folder meet folders that others change
    // meanwhile (/tmp); they are left out.
    std::erase_if(args, [](const rules::CommandArgument& arg) {
        const std::string folder = rules::SplitPattern(arg.text, rules::kPosixPathSyntax).folder;
        return !arg.quoted && rules::HasWildcard(arg.text) &&
               (folder.starts_with('/') || folder.find("..") != std::string::npos);
    });
    // Each argument stands for itself, or for existing entries that its pattern matches,
    // in order; a match is never taken for an option.
    const std::vector<rules::ExpandedArgument> expanded = rules::ExpandArguments(
        args, platform::FolderEntries, platform::NativePatternSyntax());
    Check(expanded.size() == args.size(), "expansion lost or added an argument");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const rules::ExpandedArgument& arg = expanded[i];
        Check(arg.typed == args[i], "an argument changed");
        Check(!arg.names.empty(), "an argument that stands for nothing");
        if (arg.names == std::vector<std::string>{arg.typed.text}) continue;
        Check(!arg.typed.quoted && rules::HasWildcard(arg.typed.text), "a plain argument expanded");
        const rules::PatternParts pattern =
            rules::SplitPattern(arg.typed.text, rules::kPosixPathSyntax);
        std::vector<std::string> matches;
        for (const std::string& name : arg.names) {
            Check(name.front() != '-', "a match that reads as an option");
            const std::string bare = name.starts_with("./-") && pattern.folder.empty()
                                         ? name.substr(2)
                                         : name;
            Check(bare.compare(0, pattern.folder.size(), pattern.folder) == 0 &&
                      rules::WildcardMatches(pattern.name, bare.substr(pattern.folder.size())),
                  "a match the pattern does not match");
            Check(fs::exists(fs::symlink_status(bare)), "a match that is no entry");
            matches.push_back(bare.substr(pattern.folder.size()));
        }
        Check(rules::SortedIgnoringCase(matches) == matches, "matches out of order");
    }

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
    Check(command.program == folder + "upx", "the packer's path changed");
    Check(command.arguments.size() == names.size() + 1, "joined names split into another count");
    std::vector<std::string> received = rules::PackerArguments(rules::ExpandArguments(
        command.arguments, platform::FolderEntries, platform::NativePatternSyntax()));
    received.erase(received.begin());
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
