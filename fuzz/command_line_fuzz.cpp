// The arguments as the packer receives them: any text is split by the Windows rules and
// its wildcards are expanded in a scratch folder of fixed files, a match never becoming an
// option, a folder or a dot file, and a wildcard typed inside quotes staying the name's
// own; the names spread over runs come back whole and in order, each run within its room.
// A text that leaves a quote open, with names added to it, gives them back whole. And the other way round: names joined by the joining rule (as the open dialog and
// a drop fill the field), composed into a command with the packer in a folder of any name,
// come back as the same names, one argument each, never expanded; and they cross a text
// field unchanged.
//
// The input is taken twice: whole, as a command line; and cut at its NUL bytes, as a list
// of names.

#include <algorithm>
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
#include "rules/packer_arguments.h"
#include "rules/argument_batches.h"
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
    fs::create_directories(dir / "-x");
    fs::create_directories(dir / "dir.exe");
    for (const char* name : {"a.exe", "B.EXE", "c.dll", "readme", ".hidden", "name with blank.exe",
                             "圧縮.exe", "Écran.exe", "star*.exe", "what?.exe", "quote\".exe",
                             "back\\slash", "-d", "--best", "-", "sub/d.exe", "sub/E.Dll", "sub/-x",
                             "-x/q.exe"})
        std::ofstream(dir / name).put('x');
    fs::create_symlink("nowhere", dir / "dangling.exe");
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
        return rules::HasWildcard(arg.text) &&
               (folder.starts_with('/') || folder.find("..") != std::string::npos);
    });
    // Each argument stands for itself, or for existing files that its pattern matches, in
    // order; a match is never taken for an option.
    const rules::PatternSyntax& syntax = platform::NativePatternSyntax();
    const std::vector<rules::ExpandedArgument> expanded =
        rules::ExpandArguments(args, platform::FolderEntries, syntax);
    Check(expanded.size() == args.size(), "expansion lost or added an argument");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const rules::ExpandedArgument& arg = expanded[i];
        Check(arg.typed == args[i], "an argument changed");
        Check(!arg.names.empty(), "an argument that stands for nothing");
        const std::vector<std::size_t> wildcards = rules::WildcardsOf(arg.typed, syntax);
        Check(arg.pattern == !wildcards.empty(), "a pattern not taken for one, or a name taken for one");
        for (std::size_t at : arg.typed.quotedWildcards)
            Check(std::find(wildcards.begin(), wildcards.end(), at) == wildcards.end(),
                  "a wildcard typed inside quotes taken as a pattern's");
        if (!arg.matched) {
            Check(arg.names == std::vector<std::string>{arg.typed.text}, "an argument not matched changed");
            continue;
        }
        const rules::PatternParts pattern = rules::SplitPattern(arg.typed.text, syntax.separators);
        std::vector<std::size_t> inName;
        for (std::size_t at : wildcards) {
            Check(at >= pattern.folder.size(), "a pattern expanded by a folder's wildcard");
            inName.push_back(at - pattern.folder.size());
        }
        std::vector<std::string> matches;
        for (const std::string& name : arg.names) {
            Check(name.front() != '-', "a match that reads as an option");
            // The pattern's folder and the file, or "./" before them where they start with '-'.
            const bool prefixed = name.starts_with("./-") && !pattern.folder.starts_with("./");
            const std::string bare = prefixed ? name.substr(2) : name;
            Check(bare.compare(0, pattern.folder.size(), pattern.folder) == 0, "a match outside its folder");
            const std::string file = bare.substr(pattern.folder.size());
            Check(rules::WildcardMatchesAt(pattern.name, inName, file, syntax),
                  "a match the pattern does not match");
            Check(fs::is_regular_file(fs::status(bare)), "a match that is no file");
            Check(!file.starts_with('.') || pattern.name.starts_with('.'), "a dot file for a pattern without a dot");
            matches.push_back(file);
        }
        Check(rules::SortedIgnoringCase(matches) == matches, "matches out of order");
    }
    // Spread over runs as small as the input's length says: the same names in order, the
    // options in each, each run within its room.
    const std::size_t room = 8 + size % 64;
    auto cost = [](const std::string& name) { return name.size() + 1; };
    const rules::ArgumentBatches batches = rules::SplitIntoBatches(expanded, room, cost);
    std::vector<std::string> spread;
    for (const auto& batch : batches.batches) {
        std::size_t used = 0;
        for (const std::string& name : rules::PackerArguments(batch)) used += cost(name);
        Check(batches.batches.size() == 1 || used <= room, "a run beyond its room");
        for (const rules::ExpandedArgument& arg : batch)
            if (arg.matched || !arg.typed.text.starts_with('-') || batches.batches.size() == 1)
                spread.insert(spread.end(), arg.names.begin(), arg.names.end());
    }
    if (batches.tooLong.empty() && batches.batches.size() == 1)
        Check(spread == rules::PackerArguments(expanded), "one run changed its names");
    Check(!batches.tooLong.empty() || !batches.batches.empty(), "no run and nothing too long");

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

    // Added to the whole input in append mode, a quote it leaves open closed first: the
    // input's arguments as they were, then the names.
    if (text.find('\0') == std::string::npos) {
        const std::vector<rules::CommandArgument> before = rules::SplitArguments(text);
        const std::vector<rules::CommandArgument> after =
            rules::SplitArguments(rules::JoinFileNames(text, true, {"/p/with blank.exe", "x*.exe"}));
        Check(after.size() == before.size() + 2, "an added name split or joined");
        for (std::size_t i = 0; i < before.size(); ++i)
            Check(after[i].text == before[i].text, "the field's own arguments changed");
        Check(after[after.size() - 2].text == "/p/with blank.exe" && after.back().text == "x*.exe",
              "an added name changed");
        Check(rules::WildcardsOf(after.back(), rules::kPosixPatternSyntax).empty(),
              "an added name's '*' taken as a pattern's");
    }

    // Through a text field and back: the same bytes, and the field's text is stable.
    for (const std::string& name : names) {
        const std::string shown = rules::TextFromBytes(name);
        Check(rules::BytesFromText(shown) == name, "a name came back from the field changed");
        Check(rules::TextFromBytes(rules::BytesFromText(shown)) == shown,
              "the field's text changed");
    }
    return 0;
}
