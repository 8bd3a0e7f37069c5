// A file apart from its name: two names of one file are one file, and a removal by
// identity takes only that file, never another put under its name.

#include "platform/file_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileFactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("kelpra-facts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Make(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
    fs::path folder;
};

TEST_F(FileFactsTest, TheSameFileByEitherNameAnotherByItsOwn)
{
    const std::string a = Make("a.exe", "MZ a");
    const std::string b = Make("b.exe", "MZ b");
    const rules::FileFacts facts = platform::LookAt(a);
    ASSERT_TRUE(facts.exists);
    EXPECT_EQ(facts.size, 4u);
    EXPECT_TRUE(platform::LookAt((folder / "." / "a.exe").string()).id == facts.id);
    EXPECT_FALSE(platform::LookAt(b).id == facts.id);
    EXPECT_FALSE(platform::LookAt((folder / "none").string()).exists);
    EXPECT_TRUE(platform::PlaceOf(a) == platform::PlaceOf((folder / "." / "a.exe").string()));
    EXPECT_FALSE(platform::PlaceOf(a) == platform::PlaceOf(b));
}

TEST_F(FileFactsTest, RemovesOnlyTheFileItWasGiven)
{
    const std::string a = Make("a.upx", "half made");
    const rules::FileIdentity made = platform::LookAt(a).id;
    // Another program puts a file of its own under the name.
    const std::string other = Make("other", "someone's");
    fs::rename(other, a);
    EXPECT_EQ(platform::RemoveIfSame(a, made), platform::RemoveResult::NotThatFile);
    ASSERT_TRUE(fs::exists(a));
    std::ifstream in(a, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone's");
    in.close();
    EXPECT_EQ(platform::RemoveIfSame(a, platform::LookAt(a).id), platform::RemoveResult::Removed);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(platform::RemoveIfSame(a, made), platform::RemoveResult::NotThatFile);
    // Nothing of the removal's own is left behind.
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
