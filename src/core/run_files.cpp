#include "core/run_files.h"

#include <algorithm>

#include "platform/file_facts.h"
#include "platform/system.h"
#include "rules/packer_arguments.h"
#include "rules/packer_command.h"
#include "rules/temporary_file.h"

namespace core {

RunFiles::RunFiles(const std::vector<std::string>& packerArguments, const std::string& folder)
{
    writes_ = rules::CommandWritesFiles(packerArguments);
    if (!writes_) return;
    const rules::PackerMenuCommand* command = rules::CommandOfArguments(packerArguments);
    command_ = command == &rules::kDecompress ? 'd' : command == &rules::kCompress ? 'c' : 0;
    // A field's option after the menu's may make it another command.
    for (std::size_t i = 1; i < packerArguments.size() && packerArguments[i] != "--"; ++i) {
        if (packerArguments[i] == rules::kDecompress.option && command_ == 'c') command_ = 0;
        if (rules::IsLevelOption(packerArguments[i]) && command_ == 'd') command_ = 0;
    }
    arguments_ = packerArguments;
    const rules::PathSyntax syntax = platform::PackerPathSyntax();
    // Each name where the packer reads it, and how it is there now.
    const auto noted = [&](const std::string& name, bool runFile) {
        std::string path = rules::PathInFolder(folder, name, syntax);
        rules::FileFacts facts = platform::LookAt(path);
        return Name{name, std::move(path), runFile, facts};
    };
    for (const std::string& file : rules::PackerFileArguments(packerArguments)) {
        Name run = noted(file, true);
        if (!run.before.exists) continue;  // the packer makes nothing for it
        names_.push_back(std::move(run));
        // The packer takes the first of its temporary names that is free as it comes to
        // the file; that is the one free now unless another program takes it meanwhile.
        const std::string temporary = rules::FirstFreeTemporaryName(file, syntax, [&](const std::string& name) {
            return platform::LookAt(rules::PathInFolder(folder, name, syntax)).exists;
        });
        if (!temporary.empty()) names_.push_back(noted(temporary, false));
        const std::vector<std::string> made = rules::PackerMadeNames(file, packerArguments, 0, syntax);
        for (const std::string& name : made) names_.push_back(noted(name, false));
    }
    const std::string output = rules::PackerOutputName(packerArguments);
    if (!output.empty()) {
        names_.push_back(noted(output, false));
        output_ = names_.back().path;
    }
}

std::vector<rules::FileIdentity> RunFiles::RunFilesNow() const
{
    std::vector<rules::FileIdentity> ids;
    for (const Name& name : names_) {
        if (!name.runFile) continue;
        if (const rules::FileFacts now = platform::LookAt(name.path); now.exists) ids.push_back(now.id);
    }
    return ids;
}

bool RunFiles::PackerMadeName(const rules::HeldFile& file) const
{
    if (file.path.empty()) return false;
    const platform::NamePlace place = platform::PlaceOf(file.path);
    if (!output_.empty() && platform::PlaceOf(output_) == place) return true;
    const rules::PathSyntax syntax = platform::PackerPathSyntax();
    for (const Name& name : names_) {
        if (!name.runFile) continue;
        const platform::NamePlace run = platform::PlaceOf(name.path);
        if (!(run.folder == place.folder)) continue;
        // The packer's names for the file, as its last part gives them.
        const std::string last = name.name.substr(rules::ExtractFilePath(name.name, syntax).size());
        if (rules::IsTemporaryFileName(platform::NameKey(last), place.last, syntax)) return true;
        for (const std::string& backup : rules::PackerMadeNames(last, arguments_, 0, syntax)) {
            if (platform::NameKey(backup) == place.last) return true;
        }
    }
    return false;
}

bool RunFiles::SafeToEnd(const std::vector<rules::HeldFile>& held) const
{
    return rules::SafeToEnd(held, RunFilesNow(), [this](const rules::HeldFile& f) { return PackerMadeName(f); });
}

std::vector<StopOutcome> RunFiles::AfterStop(const platform::PackerEnd& end) const
{
    using Kind = StopOutcome::Kind;
    std::vector<StopOutcome> outcomes;
    if (!writes_) return outcomes;
    std::vector<platform::NamePlace> places;
    for (const Name& name : names_) places.push_back(platform::PlaceOf(name.path));
    const rules::PathSyntax native = platform::NativePathSyntax();

    if (end.heldAtStop) {
        for (const rules::HeldFile& file : rules::UnfinishedFiles(*end.heldAtStop, RunFilesNow(),
                                                                    [this](const rules::HeldFile& f) { return PackerMadeName(f); })) {
            const platform::RemoveResult result = platform::RemoveIfSame(file.path, file.id);
            if (result == platform::RemoveResult::NotThatFile) continue;  // not there under that name any more
            // Named as the run's files are, where it lies beside one of them.
            std::string shown = file.path;
            const platform::NamePlace place = platform::PlaceOf(file.path);
            const std::string last = file.path.substr(rules::ExtractFilePath(file.path, native).size());
            for (std::size_t i = 0; i < names_.size(); ++i) {
                if (!(places[i].folder == place.folder)) continue;
                const std::string& name = names_[i].name;
                shown = name.substr(0, name.size() - places[i].last.size()) + last;
                break;
            }
            outcomes.push_back({result == platform::RemoveResult::Removed ? Kind::Removed : Kind::NotRemoved, shown});
        }
    }
    // A packer ended at a safe moment, or one that ended by itself meanwhile, left each
    // file it changed finished.
    const bool finished = end.heldAtStop || !end.endedByStop;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const Name& name = names_[i];
        // One line for a file however many names of it the run was given.
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            seen = places[j] == places[i] ||
                   (name.runFile && names_[j].runFile && names_[j].before.id == name.before.id);
        }
        if (seen) continue;
        const rules::FileFacts now = platform::LookAt(name.path);
        switch (rules::CompareFacts(name.before, now)) {
        case rules::NameChange::None:
            break;
        case rules::NameChange::Rewritten:
            if (!name.runFile || !finished) outcomes.push_back({Kind::Changed, name.name});
            else if (command_ == 'c') outcomes.push_back({Kind::Packed, name.name});
            else if (command_ == 'd') outcomes.push_back({Kind::Unpacked, name.name});
            else outcomes.push_back({Kind::Rewritten, name.name});
            break;
        case rules::NameChange::Gone:
            outcomes.push_back({Kind::Gone, name.name});
            break;
        case rules::NameChange::Made:
            outcomes.push_back({Kind::Made, name.name});
            break;
        }
    }
    return outcomes;
}

}  // namespace core
