/*
 * Decides what a stop may do after a packer run: whether the held packer's open files make this a
 * moment to end it, which files it leaves unfinished, how each watched name changed, and which
 * names the packer may make for a file, its -o result included.
 */
#include "rules/stop_tidy.h"

#include <algorithm>

#include "rules/packer_command.h"
#include "rules/temporary_file.h"

namespace rules {

namespace {

bool IsRunFile(const FileIdentity& id, const std::vector<FileIdentity>& runFiles)
{
    return std::find(runFiles.begin(), runFiles.end(), id) != runFiles.end();
}

}  // namespace

bool CommandWritesFiles(const std::vector<std::string>& arguments)
{
    const PackerMenuCommand* command = CommandOfArguments(arguments);
    // Arguments that match no menu command count as writing nothing, so they get no tidy-up.
    return command && command->writesFiles;
}

bool SafeToEnd(const std::vector<HeldFile>& held, const std::vector<FileIdentity>& runFiles,
               const PackerMadeName& made)
{
    bool atWork = false;
    for (const HeldFile& file : held) {
        const bool runFile = IsRunFile(file.id, runFiles);
        // A run file open for writing forbids ending at once, wherever it stands in the list.
        if (file.writing && runFile) return false;
        // Otherwise the moment counts as work only if a run file is held (for reading too) or a
        // made file is held for writing. An empty list gives false.
        atWork = atWork || runFile || (file.writing && made(file));
    }
    return atWork;
}

std::vector<HeldFile> UnfinishedFiles(const std::vector<HeldFile>& held, const std::vector<FileIdentity>& runFiles,
                                      const PackerMadeName& made)
{
    std::vector<HeldFile> unfinished;
    for (const HeldFile& file : held) {
        // Keeps one entry per file identity: when the same file appears more than once, the first
        // path seen is kept.
        if (!file.writing || IsRunFile(file.id, runFiles) || !made(file)) continue;
        const bool seen = std::any_of(unfinished.begin(), unfinished.end(),
                                      [&](const HeldFile& other) { return other.id == file.id; });
        if (!seen) unfinished.push_back(file);
    }
    return unfinished;
}

NameChange CompareFacts(const FileFacts& before, const FileFacts& now)
{
    if (!before.exists) return now.exists ? NameChange::Made : NameChange::None;
    if (!now.exists) return NameChange::Gone;
    // Access time, owner and group are not compared, so a change to those alone leaves the result
    // None.
    const bool same = before.id == now.id && before.size == now.size && before.modified == now.modified &&
                      before.mode == now.mode;
    return same ? NameChange::None : NameChange::Rewritten;
}

std::vector<std::string> PackerMadeNames(const std::string& file, const std::vector<std::string>& arguments,
                                         int attempts, const PathSyntax& syntax)
{
    std::vector<std::string> names;
    for (int attempt = 0; attempt < attempts; ++attempt) names.push_back(TemporaryFileName(file, attempt, syntax));
    const bool backup = std::any_of(arguments.begin(), arguments.end(),
                                    [](const std::string& a) { return a == "-k" || a == "--backup"; });
    if (!backup) return names;
    // The packer's backup: a short extension gets a "~" added, a longer one its last
    // character made "~"; a name without one gets ".~".
    const std::size_t start = LastPartAt(file, syntax);
    const std::size_t dot = file.rfind('.');
    // A dot inside a folder part is no extension. "/a.d/b" gives "/a.d/b.~", while "/a/b.exe"
    // gives "/a/b.exe~" and "/a/b.ex~".
    if (dot == std::string::npos || dot < start) {
        names.push_back(file + ".~");
    } else {
        names.push_back(file + "~");
        if (dot + 1 < file.size()) names.push_back(file.substr(0, file.size() - 1) + "~");
    }
    return names;
}

std::string PackerOutputName(const std::vector<std::string>& arguments)
{
    std::string output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") break;
        // Scanning stops at "--", and the last -o form wins. A bare "-o" with nothing after it is
        // ignored.
        if (a == "-o" && i + 1 < arguments.size()) output = arguments[++i];
        else if (a.rfind("--output=", 0) == 0) output = a.substr(9);
        else if (a.size() > 2 && a.rfind("-o", 0) == 0) output = a.substr(2);
    }
    return output;
}

}  // namespace rules
