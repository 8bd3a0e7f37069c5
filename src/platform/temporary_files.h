#pragma once
// The packer's temporary files of one run (rules/temporary_file.h): noted before the run,
// and after a run cut short, each one the run left removed or put in place, so that no
// file is lost and none is left over.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// What was done with a temporary file the run left.
struct TemporaryFileOutcome {
    enum class Kind {
        Removed,      // its file was intact: the unfinished result is gone
        Restored,     // its file was gone: the finished result took its name
        NotRemoved,   // the same, but the system refused
        NotRestored,
    };
    Kind kind;
    std::string temporary;  // the names as the packer was given them
    std::string file;
};

class TemporaryFiles {
public:
    // Before the run: the packer's arguments (options are passed over). Notes for each file
    // that exists the name its result will take: the first of the packer's names for it
    // that does not exist yet. Names are taken from the current folder as it is now.
    explicit TemporaryFiles(const std::vector<std::string>& packerArguments);

    // After a run cut short: each noted temporary file that exists now is removed where
    // its file is intact, or renamed to its file's name where that is gone (the packer
    // removes a file only once its result is complete). One outcome per file acted on.
    std::vector<TemporaryFileOutcome> Recover() const;

private:
    struct Entry {
        std::string file;       // as given
        std::string temporary;  // as the packer names it
        std::filesystem::path filePath;  // both made absolute
        std::filesystem::path temporaryPath;
        std::filesystem::perms permissions;  // the file's
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
