// The settings file's POSIX side: permission bits, the umask, symbolic links, a write
// cut short by the file size limit, owner and group, hard links, extended attributes and
// access lists, and what a save cut short left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "../ini_file_fixture.h"

namespace {

TEST_F(IniFileTest, NewFileTakesTheUmask)
{
    const mode_t old = umask(027);
    WriteOne(path_, "Left", 1);
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, KeepsTheRestAndThePermissions)
{
    const std::string before = "; mine\r\n[Other]\r\nX = 1\r\n\r\n[MAIN]\r\nleft=3\r\nWidth=9";
    Put(path_, before);
    fs::permissions(path_, fs::perms(0640));
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 245);
    ini.WriteBool("Main", "EditFileNameAdd", true);
    ini.UpdateFile();
    EXPECT_EQ(Get(path_),
              "; mine\r\n[Other]\r\nX = 1\r\n\r\n[MAIN]\r\nleft=245\r\nWidth=9\r\n"
              "EditFileNameAdd=1\r\n");
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
    ExpectNoTempFiles();
}

TEST_F(IniFileTest, WritesThroughASymlink)
{
    fs::create_directory(dir_ + "/real");
    const std::string target = dir_ + "/real/settings.ini";
    Put(target, "[Main]\nLeft=1\n");
    fs::create_symlink("real/settings.ini", path_);
    platform::TIniFile ini(path_);
    ini.WriteInteger("Main", "Left", 2);
    ini.WriteInteger("Main", "Top", 3);
    ini.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(target), "[Main]\nLeft=2\nTop=3\n");
    EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 3);
}

TEST_F(IniFileTest, WritesThroughADanglingSymlink)
{
    fs::create_symlink(dir_ + "/made-later.ini", path_);
    WriteOne(path_, "Left", 2);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(dir_ + "/made-later.ini"), "[Main]\nLeft=2\n");
}

TEST_F(IniFileTest, SymlinkToADirectoryIsRefused)
{
    fs::create_directory(dir_ + "/sub");
    fs::create_symlink("sub", dir_ + "/link.INI");
    platform::TIniFile ini(dir_ + "/link.INI");
    ExpectWriteRefused(ini, "Left");
    EXPECT_TRUE(fs::is_symlink(dir_ + "/link.INI"));
    EXPECT_TRUE(fs::is_empty(dir_ + "/sub"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    // A file size limit lets the new file be created but not filled: the write fails
    // halfway, and the old file must not be touched by it.
    const std::string before = "[Main]\nLeft=1\n; " + std::string(200, 'x') + "\n";
    Put(path_, before);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::TIniFile ini(path_);
    ExpectWriteRefused(ini, "Top");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Get(path_), before);
    ExpectNoTempFiles();
}

// Another name for the file (a hard link) still names the saved file afterwards.
TEST_F(IniFileTest, AHardLinkedFileKeepsItsLinks)
{
    Put(path_, "; mine\n[Main]\nLeft=1\n");
    const std::string other = dir_ + "/elsewhere.ini";
    ASSERT_EQ(link(path_.c_str(), other.c_str()), 0);
    WriteOne(path_, "Left", 2000);
    EXPECT_EQ(Get(path_), "; mine\n[Main]\nLeft=2000\n");
    EXPECT_EQ(Get(other), Get(path_));
    EXPECT_TRUE(fs::equivalent(path_, other));
    EXPECT_EQ(fs::hard_link_count(path_), 2u);
    // Shorter than before: the old tail is gone.
    WriteOne(path_, "Left", 3);
    EXPECT_EQ(Get(other), "; mine\n[Main]\nLeft=3\n");
    ExpectNoTempFiles(2);
}

std::string Attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(n));
}

// An access list in the kernel's form: entries of tag, permissions and id after a version.
std::string AccessList(std::uint32_t user)
{
    std::string bytes;
    auto add = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    add(2, 4);  // version
    const struct {
        std::uint16_t tag, perm;
        std::uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 6, user}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    for (const auto& e : entries) {
        add(e.tag, 2);
        add(e.perm, 2);
        add(e.id, 4);
    }
    return bytes;
}

TEST_F(IniFileTest, ExtendedAttributesAndTheAccessListStay)
{
    Put(path_, "[Main]\nLeft=1\n");
    const std::string acl = AccessList(4321);
    if (setxattr(path_.c_str(), "user.origin", "mine", 4, 0) != 0 ||
        setxattr(path_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "this file system takes no extended attributes or access lists";
    }
    // The list's mask shows as the group's bits.
    ASSERT_EQ(fs::status(path_).permissions(), fs::perms(0664));
    WriteOne(path_, "Left", 2);
    EXPECT_EQ(Get(path_), "[Main]\nLeft=2\n");
    EXPECT_EQ(Attribute(path_, "user.origin"), "mine");
    EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), acl);
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0664));
    ExpectNoTempFiles();
}

// Saved by another user: as root the owner and the group stay; as a member of the file's
// group who may write it, the group stays (the owner cannot be given away).
TEST_F(IniFileTest, OwnerAndGroupStayOrTheGroupAlone)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
    constexpr uid_t kOwner = 4001, kOther = 4002;
    constexpr gid_t kGroup = 4101, kOthersOwnGroup = 4102;
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    const struct {
        const char* who;
        bool asRoot;
        uid_t owner;
        gid_t group;
    } cases[] = {
        {"root", true, kOwner, kGroup},
        {"a member of the group", false, kOther, kGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Put(path_, "[Main]\nLeft=1\n");
        ASSERT_EQ(chown(path_.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(chmod(path_.c_str(), 0664), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!c.asRoot) {
                const gid_t groups[] = {kGroup};
                if (setgroups(1, groups) != 0 || setgid(kOthersOwnGroup) != 0 || setuid(kOther) != 0)
                    _exit(2);
            }
            try {
                WriteOne(path_, "Left", 2);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        struct stat st {};
        ASSERT_EQ(stat(path_.c_str(), &st), 0);
        EXPECT_EQ(Get(path_), "[Main]\nLeft=2\n");
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        ExpectNoTempFiles();
    }
}

// A save cut short (the program killed between writing and renaming) leaves its temporary
// file; the next save removes it, but not one that a save going on holds, nor a file that
// only looks alike.
TEST_F(IniFileTest, TempFilesOfASaveCutShortAreRemovedAtTheNext)
{
    Put(path_, "[Main]\nLeft=1\n");
    const std::string left = dir_ + "/.kelpra.INI.123456789.tmp";
    const std::string held = dir_ + "/.kelpra.INI.42.tmp";
    const std::string notOurs[] = {dir_ + "/.kelpra.INI.notes.tmp", dir_ + "/.other.INI.7.tmp",
                                   dir_ + "/.kelpra.INI.1234567890.tmp"};
    Put(left, "[Main]\nLeft=");
    Put(held, "[Main]\nLeft=9");
    for (const std::string& name : notOurs) Put(name, "x");
    const int saving = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(saving, 0);
    ASSERT_EQ(flock(saving, LOCK_EX), 0);

    WriteOne(path_, "Left", 2);
    EXPECT_EQ(Get(path_), "[Main]\nLeft=2\n");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held));
    for (const std::string& name : notOurs) EXPECT_TRUE(fs::exists(name)) << name;
    close(saving);
    ExpectNoTempFiles(5);
}

}  // namespace
