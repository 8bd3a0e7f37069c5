/*
 * Finds which of its file arguments the packer is working on by looking up each file's temporary
 * name. The constructor notes, for each file argument that already exists, the first temporary
 * name not yet taken. Look then checks those names in turn, at most kLooksAtOnce per call and once
 * per kLookInterval, starting from the last file found. It keeps the latest finding between calls.
 */
#include "platform/packer_file_watch.h"

#include <system_error>

#include "platform/system.h"
#include "rules/file_path.h"
#include "rules/packer_arguments.h"
#include "rules/temporary_file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Whether a name is taken, by a file of any kind or a link to nothing.
bool Taken(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

PackerFileWatch::PackerFileWatch(const std::vector<std::string>& packerArguments, const std::string& folder)
{
    const rules::PathSyntax syntax = PackerPathSyntax();
    // Each name where the packer reads it.
    const auto at = [&](const std::string& name) { return FilePath(rules::PathInFolder(folder, name, syntax)); };
    for (const std::string& file : rules::PackerFileArguments(packerArguments)) {
        Entry entry{file.substr(rules::ExtractFilePath(file, syntax).size()), {}};
        if (Taken(at(file))) {
            const std::string temporary =
                rules::FirstFreeTemporaryName(file, syntax, [&at](const std::string& name) { return Taken(at(name)); });
            // An empty temporary name leaves the entry without one, so Look passes over it.
            if (!temporary.empty()) entry.temporary = at(temporary);
        }
        entries_.push_back(std::move(entry));
    }
}

const std::optional<PackerFilePosition>& PackerFileWatch::Look()
{
    const auto now = std::chrono::steady_clock::now();
    // The first call always looks, since looked_ starts at the default time point; calls within
    // kLookInterval after that return the last finding unchanged.
    if (entries_.empty() || (looked_ != decltype(looked_){} && now - looked_ < kLookInterval)) return found_;
    looked_ = now;
    for (std::size_t looks = 0; looks < kLooksAtOnce && looks < entries_.size(); ++looks) {
        // Past the end, the scan goes back to the last file found rather than to the first, so
        // earlier files are not looked at again.
        if (next_ >= entries_.size()) next_ = current_;
        const std::size_t at = next_++;
        if (entries_[at].temporary.empty() || !Taken(entries_[at].temporary)) continue;
        current_ = at;
        // next_ stays on the found file, so the next look checks it first and moves on only once
        // its temporary file is gone.
        next_ = at;
        found_ = PackerFilePosition{entries_[at].shown, at + 1, entries_.size()};
        break;
    }
    return found_;
}

}  // namespace platform
