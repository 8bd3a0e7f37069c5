#include "platform/settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "rules/file_path.h"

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

// A new name beside `target` that no file has yet, opened for writing.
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
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

bool ReplaceSettingsFile(const std::string& path, const std::string& bytes)
{
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return false;
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return false;
        // A file without any write bit is read-only, also for root, who passes every
        // permission check; otherwise the file must be writable by us, since the rename
        // alone would only ask the folder.
        if ((st.st_mode & 0222) == 0 || ::access(target->c_str(), W_OK) != 0) return false;
    }
    const mode_t mode = st.st_mode & 07777;

    std::string temp;
    // A new file gets the usual 0666 less the umask; an existing one keeps its bits.
    Fd fd(CreateTemp(*target, exists ? mode : 0666, temp));
    if (fd.get() < 0) return false;
    if (exists) {
        // Keeps the old owner where we may (as root); otherwise the file stays ours.
        [[maybe_unused]] const int ignored = ::fchown(fd.get(), st.st_uid, st.st_gid);
    }
    const bool ok = (!exists || ::fchmod(fd.get(), mode) == 0) && WriteAll(fd.get(), bytes) &&
                    ::fsync(fd.get()) == 0 && fd.Close() &&
                    ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const std::string folder = rules::ExtractFilePath(*target, rules::kPosixPathSyntax);
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace platform
