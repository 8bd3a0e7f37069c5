#include "platform/settings_file.h"
#include "platform/linux/system_error.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "rules/file_path.h"
#include "rules/settings_path.h"

namespace platform {

const std::string_view kSettingsLineEnd = "\n";

namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool ReadAll(int fd, std::string& out, bool* tooLarge)
{
    struct stat st {};
    // Room for what a save adds to the values, so editing a large file does not move it.
    constexpr size_t kEditRoom = 4096;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        if (static_cast<std::uintmax_t>(st.st_size) > kSettingsFileLimit) {
            if (tooLarge) *tooLarge = true;
            return false;
        }
        out.reserve(static_cast<size_t>(st.st_size) + kEditRoom);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > kSettingsFileLimit) {  // grew while being read
            if (tooLarge) *tooLarge = true;
            return false;
        }
    }
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file that writing to `path` must change: a symbolic link is followed (also one
// whose target does not exist yet), so the link itself stays in place.
std::optional<std::string> WriteTarget(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return std::nullopt;
        std::string link(buf, static_cast<size_t>(n));
        path = link.front() == '/' ? link
                                   : rules::ExtractFilePath(path, rules::kPosixPathSyntax) + link;
    }
    return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary files of saves to `target` are named "." + its name + "." + a number of up
// to nine digits + ".tmp", beside it.
bool IsTempName(const std::string& name, const std::string& base)
{
    const std::string head = "." + base + ".";
    const std::string tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || name.size() > head.size() + 9 + tail.size() ||
        name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (std::size_t i = head.size(); i < name.size() - tail.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// A new name beside `target` that no file has yet, opened for writing and locked for as
// long as it is open: a lock no one holds marks the file of a save that was cut short.
int CreateTemp(const std::string& target, mode_t mode, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937 gen(seed());
    const std::string dir = rules::ExtractFilePath(target, rules::kPosixPathSyntax);
    const std::string base = target.substr(dir.size());
    for (int tries = 0; tries < 100; ++tries) {
        tempPath = dir + "." + base + "." + std::to_string(gen() % 1000000000u) + ".tmp";
        const int fd =
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another save may have taken it for a leftover before the lock: then it is gone
        // from its name, and another name is tried.
        struct stat opened {}, named {};
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &opened) == 0 && ::lstat(tempPath.c_str(), &named) == 0 &&
            SameFile(opened, named))
            return fd;
        ::close(fd);
    }
    return -1;
}

// Removes what saves to `target` that were cut short (the program killed, the machine
// off) left beside it: their temporary files that no save holds locked now.
// `folderFd` is the folder's, open for reading.
void RemoveLeftTemps(const std::string& target, int folderFd)
{
    const std::string dir = rules::ExtractFilePath(target, rules::kPosixPathSyntax);
    const std::string base = target.substr(dir.size());
    const int listed = folderFd >= 0 ? ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0) : -1;
    if (listed < 0) return;
    DIR* folder = ::fdopendir(listed);
    if (folder == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!IsTempName(name, base)) continue;
        const std::string path = dir + name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        Fd held(fd);
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(opened, named))
            ::unlink(path.c_str());
    }
    ::closedir(folder);
}

// Gives the new file the old one's owner and group, or where the owner cannot be kept (a
// member of the file's group saves it) its group alone; failing both, it stays ours.
void KeepOwner(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Copies the old file's extended attributes, its access list among them, to the new file.
// One the new file cannot take (a security label only the system may set) is left out.
void KeepExtendedAttributes(const std::string& old, int fd)
{
    std::vector<char> names(1024);
    ssize_t size;
    while ((size = ::listxattr(old.c_str(), names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t needed = ::listxattr(old.c_str(), nullptr, 0);
        if (needed < 0) return;
        names.resize(static_cast<std::size_t>(needed) + 1);
    }
    if (size <= 0) return;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        const ssize_t length = ::getxattr(old.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length) + 1);
        const ssize_t got = ::getxattr(old.c_str(), name, value.data(), value.size());
        if (got < 0) continue;
        [[maybe_unused]] const int ignored =
            ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

// A file with more than one name is written where it is, so that every name keeps it:
// room for the new bytes first (so that a full disk fails before the old bytes change),
// then the bytes, then its new end.
bool WriteInPlace(const std::string& target, const std::string& bytes)
{
    Fd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<std::uintmax_t>(st.st_size) < bytes.size() &&
        ::fallocate(fd.get(), 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP)
        return false;
    return WriteAll(fd.get(), bytes) && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd.get()) == 0 && fd.Close();
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::string& path, bool* tooLarge)
{
    // Non-blocking, so a FIFO in the file's place cannot hang the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes;
    if (!ReadAll(fd.get(), bytes, tooLarge)) return std::nullopt;
    return bytes;
}

namespace {

bool Replace(const std::string& path, const std::string& bytes)
{
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return false;
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        // A file without any write bit is read-only, also for root, who passes every
        // permission check; otherwise the file must be writable by us, since the rename
        // alone would only ask the folder.
        if ((st.st_mode & 0222) == 0) {
            errno = EACCES;
            return false;
        }
        if (::access(target->c_str(), W_OK) != 0) return false;
    }
    const mode_t mode = st.st_mode & 07777;
    // The folder, once: for what earlier saves left in it, and to sync the rename.
    const std::string folder = rules::ExtractFilePath(*target, rules::kPosixPathSyntax);
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    RemoveLeftTemps(*target, dir.get());
    if (exists && st.st_nlink > 1) return WriteInPlace(*target, bytes);

    std::string temp;
    // A new file gets the usual 0666 less the umask; an existing one keeps its bits.
    Fd fd(CreateTemp(*target, exists ? mode : 0666, temp));
    if (fd.get() < 0) return false;
    if (exists) {
        KeepOwner(fd.get(), st);
        KeepExtendedAttributes(*target, fd.get());
    }
    // Renamed while still open, and so locked: no other save takes it for a leftover.
    const bool ok = (!exists || ::fchmod(fd.get(), mode) == 0) && WriteAll(fd.get(), bytes) &&
                    ::fsync(fd.get()) == 0 && ::rename(temp.c_str(), target->c_str()) == 0 &&
                    fd.Close();
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace

bool ReplaceSettingsFile(const std::string& path, const std::string& bytes, std::string* reason)
{
    errno = 0;
    if (Replace(path, bytes)) return true;
    if (reason != nullptr) *reason = SystemErrorText(errno != 0 ? errno : EIO);
    return false;
}

bool SettingsFolderWritable(const std::string& path)
{
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return false;
    const std::string folder = rules::ExtractFilePath(*target, rules::kPosixPathSyntax);
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool SettingsFileExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string UserSettingsFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return rules::XdgSettingsFolder(xdg ? xdg : "", home ? home : "");
}

bool MakeSettingsFolder(const std::string& path)
{
    std::string folder = rules::ExtractFilePath(path, rules::kPosixPathSyntax);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT || !MakeSettingsFolder(folder)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace platform
