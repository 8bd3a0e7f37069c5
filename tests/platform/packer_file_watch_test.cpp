#include "platform/packer_file_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "scratch_folder.h"

namespace platform {
namespace {

using testing_support::InFolder;
using testing_support::ScratchFolder;

// Looks once the last look's interval is over.
std::optional<PackerFilePosition> LookLater(PackerFileWatch& watch)
{
    std::this_thread::sleep_for(PackerFileWatch::kLookInterval + std::chrono::milliseconds(20));
    return watch.Look();
}

// The packer's temporary files come and go file by file; the watch follows them by their
// names alone, read in the run's working folder, passing over a temporary name that was
// taken before the run.
TEST(PackerFileWatch, FollowsThePackerFromFileToFile)
{
    ScratchFolder scratch;
    // This process stands elsewhere, where the same names would be found too.
    InFolder in(scratch.Folder("here"));
    for (const char* name : {"here/a.exe", "here/a.upx", "here/c.exe"}) scratch.File(name);
    scratch.File("a.exe", "a");
    scratch.Folder("sub");
    scratch.File("sub/b.dll", "b");
    scratch.File("c.exe", "c");
    scratch.File("c.upx", "there before the run");
    PackerFileWatch watch({"-9", "a.exe", "missing.exe", "sub/b.dll", "c.exe"}, scratch.Path());
    const std::vector<std::string> none;

    EXPECT_EQ(watch.Look(), std::nullopt);  // nothing yet; c.upx is not c.exe's
    scratch.File("a.upx");
    EXPECT_EQ(LookLater(watch), (PackerFilePosition{"a.exe", 1, 4}));
    std::filesystem::remove(scratch.Path() + "/a.upx");
    EXPECT_EQ(LookLater(watch), (PackerFilePosition{"a.exe", 1, 4}));  // between files
    scratch.File("sub/b.upx");
    // The current directory may move meanwhile.
    std::filesystem::current_path(scratch.Folder("elsewhere"));
    EXPECT_EQ(LookLater(watch), (PackerFilePosition{"b.dll", 3, 4}));
    std::filesystem::remove(scratch.Path() + "/sub/b.upx");
    scratch.File("c.000");
    EXPECT_EQ(LookLater(watch), (PackerFilePosition{"c.exe", 4, 4}));

    // No files: nothing to follow.
    PackerFileWatch nothing({"-V"}, scratch.Path());
    EXPECT_EQ(nothing.Look(), std::nullopt);
}

// Many files: each look goes on where the last stopped, and so reaches a file far on.
TEST(PackerFileWatch, ReachesAFileFarOnInSteps)
{
    ScratchFolder scratch;
    InFolder in(scratch.Path());
    std::vector<std::string> files;
    const std::size_t count = PackerFileWatch::kLooksAtOnce * 2 + 10;
    for (std::size_t i = 0; i < count; ++i) files.push_back("f" + std::to_string(i) + ".exe");
    for (const std::string& file : {files[0], files[count - 1]}) scratch.File(file);
    PackerFileWatch watch(files, "");
    scratch.File("f" + std::to_string(count - 1) + ".upx");
    std::optional<PackerFilePosition> found = watch.Look();
    for (int i = 0; i < 3 && !found; ++i) found = LookLater(watch);
    EXPECT_EQ(found, (PackerFilePosition{files.back(), count, count}));
}

}  // namespace
}  // namespace platform
