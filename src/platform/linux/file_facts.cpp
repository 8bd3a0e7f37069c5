/*
 * Reads a name's facts with lstat and removes a file only while its name still names a given
 * device and inode. LookAt describes the name itself without following a link. PlaceOf identifies
 * a name by its folder's identity plus its last part. RemoveIfSame does every step through one
 * descriptor of the folder, so all of them refer to the same directory.
 */
#include "platform/file_facts.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

rules::FileFacts FactsOf(const struct stat& st)
{
    rules::FileFacts facts;
    facts.exists = true;
    facts.id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    facts.size = static_cast<unsigned long long>(st.st_size);
    // Times are kept in nanoseconds: tv_sec 2 and tv_nsec 5 give 2000000005.
    facts.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    facts.accessed = static_cast<long long>(st.st_atim.tv_sec) * 1000000000LL + st.st_atim.tv_nsec;
    facts.mode = st.st_mode;
    facts.owner = st.st_uid;
    facts.group = st.st_gid;
    return facts;
}

// The folder part of a name ("." for none) and its last part.
std::pair<std::string, std::string> Split(const std::string& name)
{
    std::size_t end = name.size();
    while (end > 1 && name[end - 1] == '/') --end;
    const std::size_t slash = name.rfind('/', end - 1);
    if (slash == std::string::npos) return {".", name.substr(0, end)};
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1, end - slash - 1)};
}

}  // namespace

rules::FileFacts LookAt(const std::string& name)
{
    struct stat st {};
    if (name.empty() || lstat(name.c_str(), &st) != 0) return {};
    return FactsOf(st);
}

NamePlace PlaceOf(const std::string& name)
{
    const auto [folder, last] = Split(name);
    struct stat st {};
    // When the folder cannot be looked at, the identity stays empty and the whole name stands as
    // the last part.
    if (stat(folder.c_str(), &st) != 0) return {{}, name};
    return {{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)}, last};
}

std::string NameKey(const std::string& last) { return last; }

RemoveResult RemoveIfSame(const std::string& path, const rules::FileIdentity& id)
{
    const auto [folder, last] = Split(path);
    const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return RemoveResult::NotThatFile;
    // The name is first moved to one of this program's own, and what was moved looked at
    // there: whatever another program put under the name in between is not removed but
    // moved back.
    std::random_device random;
    char aside[64];
    // Two random 32-bit values in hex make a clash with an existing name unlikely.
    // RENAME_NOREPLACE turns any clash into a failure instead of an overwrite.
    std::snprintf(aside, sizeof aside, ".kelpra-stop-%08x%08x", random(), random());
    RemoveResult result = RemoveResult::Failed;
    struct stat st {};
    if (fstatat(dir, last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        rules::FileIdentity{st.st_dev, st.st_ino} != id) {
        result = RemoveResult::NotThatFile;
    } else if (renameat2(dir, last.c_str(), dir, aside, RENAME_NOREPLACE) != 0) {
        // ENOENT means the name went away after the look above, so the file counts as not that
        // file rather than as a failure.
        result = errno == ENOENT ? RemoveResult::NotThatFile : RemoveResult::Failed;
    } else if (fstatat(dir, aside, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               rules::FileIdentity{st.st_dev, st.st_ino} == id) {
        result = unlinkat(dir, aside, 0) == 0 ? RemoveResult::Removed : RemoveResult::Failed;
        // If the unlink fails, the file is moved back under its own name.
        if (result == RemoveResult::Failed) renameat2(dir, aside, dir, last.c_str(), RENAME_NOREPLACE);
    } else {
        // What was moved is not the file with that identity, because something else took the name
        // in between, so it is returned under its name and left alone.
        renameat2(dir, aside, dir, last.c_str(), RENAME_NOREPLACE);
        result = RemoveResult::NotThatFile;
    }
    close(dir);
    return result;
}

}  // namespace platform
