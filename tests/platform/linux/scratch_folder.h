#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and a way to
// work inside it for a while.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelpra-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        // Symbolic links resolved, so it compares equal to what getcwd() reports.
        path_ = std::filesystem::canonical(pattern).string();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Full path of `relative`, its folders created.
    std::string Folder(const std::string& relative) const
    {
        const std::string full = path_ + "/" + relative;
        std::filesystem::create_directories(full);
        return full;
    }

    // Writes a file (folders created) and returns its full path.
    std::string File(const std::string& relative, const std::string& bytes = "",
                     mode_t mode = 0644) const
    {
        const std::string full = path_ + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        chmod(full.c_str(), mode);
        return full;
    }

private:
    std::string path_;
};

// Makes `folder` the current directory until the end of the scope.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace testing_support
