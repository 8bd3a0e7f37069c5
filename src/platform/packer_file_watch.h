#pragma once
// Which of the files it was given the packer is on, seen from outside: while it works on a
// file it writes its result to a temporary file beside it (rules/temporary_file.h), so the
// one whose temporary file exists is the file in hand. Names are only looked up; no file
// is opened or touched. Decompress and compress write one; test and list none.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The file the packer is on: its last part as given, and its place among the files.
struct PackerFilePosition {
    std::string file;
    std::size_t number = 0;  // 1 .. count
    std::size_t count = 0;
    bool operator==(const PackerFilePosition&) const = default;
};

class PackerFileWatch {
public:
    // Before the run: the packer's arguments (options are passed over), read in the run's
    // working folder (a full path; empty: the current directory). Notes for each file the
    // name its result will take: the first of the packer's names for it that does not
    // exist yet.
    PackerFileWatch(const std::vector<std::string>& packerArguments, const std::string& folder);

    // Looks again, at most every kLookInterval (sooner gives the last finding): the first
    // file, from the last one found on, whose temporary file exists; the packer takes the
    // files in order. At most kLooksAtOnce names are looked up each time, going on from
    // there the next time. Nothing before the first is found.
    const std::optional<PackerFilePosition>& Look();

    static constexpr std::size_t kLooksAtOnce = 2048;
    static constexpr std::chrono::milliseconds kLookInterval{250};

private:
    struct Entry {
        std::string shown;                // the last part of the name as given
        std::filesystem::path temporary;  // empty where the file did not exist
    };
    std::vector<Entry> entries_;
    std::size_t current_ = 0;  // the file found last, or the first
    std::size_t next_ = 0;     // where the next look goes on
    std::chrono::steady_clock::time_point looked_{};
    std::optional<PackerFilePosition> found_;
};

}  // namespace platform
