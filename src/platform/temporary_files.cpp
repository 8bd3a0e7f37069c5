#include "platform/temporary_files.h"

#include <system_error>

#include "platform/system.h"
#include "rules/temporary_file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Whether a name is taken, by a file of any kind or a link to nothing.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path Absolute(const std::string& name)
{
    std::error_code error;
    fs::path path = fs::absolute(FilePath(name), error);
    return error ? FilePath(name) : path;
}

}  // namespace

TemporaryFiles::TemporaryFiles(const std::vector<std::string>& packerArguments)
{
    for (const std::string& file : rules::PackerFileArguments(packerArguments)) {
        Entry entry{file, {}, Absolute(file), {}, {}};
        if (!Exists(entry.filePath)) continue;  // nothing of it can be lost
        std::error_code error;
        entry.permissions = fs::status(entry.filePath, error).permissions();
        for (int attempt = 0; attempt < rules::kTemporaryNameAttempts; ++attempt) {
            std::string temporary = rules::TemporaryFileName(file, attempt, PackerPathSyntax());
            fs::path path = Absolute(temporary);
            if (!Exists(path)) {
                entry.temporary = std::move(temporary);
                entry.temporaryPath = std::move(path);
                entries_.push_back(std::move(entry));
                break;
            }
        }
    }
}

std::vector<TemporaryFileOutcome> TemporaryFiles::Recover() const
{
    using Kind = TemporaryFileOutcome::Kind;
    std::vector<TemporaryFileOutcome> outcomes;
    std::vector<fs::path> done;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!Exists(entry.temporaryPath)) continue;
        bool seen = false;
        for (const fs::path& path : done) seen = seen || path == entry.temporaryPath;
        if (seen) continue;
        done.push_back(entry.temporaryPath);
        // Files with one temporary name (a.exe and a.dll) are packed one after the other:
        // the temporary file is that of the one that is gone, if any.
        const Entry* owner = nullptr;
        for (std::size_t j = i; j < entries_.size() && owner == nullptr; ++j) {
            if (entries_[j].temporaryPath == entry.temporaryPath && !Exists(entries_[j].filePath))
                owner = &entries_[j];
        }
        std::error_code error;
        if (owner != nullptr) {
            fs::rename(owner->temporaryPath, owner->filePath, error);
            const bool restored = !error;
            // The packer makes its result private and gives it the file's permissions last;
            // a file put in place without them is restored all the same.
            if (restored) fs::permissions(owner->filePath, owner->permissions, error);
            outcomes.push_back({restored ? Kind::Restored : Kind::NotRestored, owner->temporary, owner->file});
        } else {
            fs::remove(entry.temporaryPath, error);
            outcomes.push_back({error ? Kind::NotRemoved : Kind::Removed, entry.temporary, entry.file});
        }
    }
    return outcomes;
}

}  // namespace platform
