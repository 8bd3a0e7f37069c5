#include "platform/file_facts.h"

#include <windows.h>

#include "platform/windows/wide_text.h"
#include "rules/file_path.h"

namespace platform {

namespace {

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Opens a name itself (a link, not what it leads to; a folder too), with `access`.
HANDLE OpenName(const std::string& name, DWORD access)
{
    return CreateFileW(Wide(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

rules::FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return {info.dwVolumeSerialNumber,
            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

long long Nanoseconds(const FILETIME& time)
{
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) *
           100;
}

}  // namespace

rules::FileFacts LookAt(const std::string& name)
{
    if (name.empty()) return {};
    Handle file(OpenName(name, FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.ok() || !GetFileInformationByHandle(file.get(), &info)) return {};
    rules::FileFacts facts;
    facts.exists = true;
    facts.id = IdentityOf(info);
    facts.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.modified = Nanoseconds(info.ftLastWriteTime);
    facts.accessed = Nanoseconds(info.ftLastAccessTime);
    facts.mode = info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
    return facts;
}

std::string NameKey(const std::string& last)
{
    // Letter case makes no other name here (as far as ASCII goes, which is what tells
    // the packer's own names apart).
    std::string key = last;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

NamePlace PlaceOf(const std::string& name)
{
    const std::string folder = rules::ExtractFilePath(name, rules::kWindowsPackerPathSyntax);
    const rules::FileFacts place = LookAt(folder.empty() ? "." : folder);
    return {place.exists ? place.id : rules::FileIdentity{}, NameKey(name.substr(folder.size()))};
}

RemoveResult RemoveIfSame(const std::string& path, const rules::FileIdentity& id)
{
    // The file is opened first and looked at through that handle, then removed through it:
    // whatever the name leads to meanwhile, only this file goes.
    Handle file(OpenName(path, DELETE | FILE_READ_ATTRIBUTES));
    if (!file.ok()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RemoveResult::NotThatFile
                                                                              : RemoveResult::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info) || !(IdentityOf(info) == id)) return RemoveResult::NotThatFile;
    FILE_DISPOSITION_INFO dispose{TRUE};
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose) ? RemoveResult::Removed
                                                                                                 : RemoveResult::Failed;
}

}  // namespace platform
