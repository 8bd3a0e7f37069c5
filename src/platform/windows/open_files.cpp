/*
 * Lists the files a process holds open by reading the system's table of every handle through
 * NtQuerySystemInformation. It keeps only that process's entries, duplicates each handle into this
 * process, and keeps disk files that are not folders. For each it records the volume and index
 * identity, whether the table's granted access allows writing, and a DOS-form path. If the query
 * cannot be found or fails, the list comes back empty.
 */
#include "platform/windows/open_files.h"

#include <algorithm>
#include <string>

#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// The system's list of every open handle (SystemExtendedHandleInformation).
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
// The entries array is sized one but holds count entries following the header in the buffer.
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};


}  // namespace

std::vector<rules::HeldFile> HeldFiles(HANDLE process)
{
    std::vector<rules::HeldFile> held;
    using Query = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto query = ntdll != nullptr
                           ? reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
                           : nullptr;
    if (query == nullptr) return held;
    constexpr ULONG kExtendedHandleInformation = 64;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    // Starts at 1 MiB and grows while the query reports a length mismatch, up to 256 MiB. For
    // example, with needed at 3,000,000 the first retry takes max(2,097,152, 3,004,096), which is
    // 3,004,096 bytes.
    std::vector<char> buffer(1 << 20);
    LONG status;
    for (;;) {
        ULONG needed = 0;
        status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kLengthMismatch || buffer.size() >= (256u << 20)) break;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    }
    // A negative status is failure, including a mismatch left over at the cap.
    if (status < 0) return held;
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    const ULONG_PTR id = GetProcessId(process);
    for (ULONG_PTR i = 0; i < list->count; ++i) {
        const HandleEntry& entry = list->entries[i];
        if (entry.processId != id) continue;
        HANDLE copy = nullptr;
        // A handle that cannot be duplicated is skipped.
        if (!DuplicateHandle(process, reinterpret_cast<HANDLE>(entry.handle), GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            continue;
        // Only files on a disk: a pipe's handle may keep a query waiting.
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileType(copy) == FILE_TYPE_DISK && GetFileInformationByHandle(copy, &info) &&
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            rules::HeldFile file;
            file.id = {info.dwVolumeSerialNumber,
                       (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
            // The access comes from the table entry, and the same value is carried over to the
            // copy.
            file.writing = (entry.grantedAccess & (FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
            wchar_t path[32768];
            const DWORD n = GetFinalPathNameByHandleW(copy, path, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            // A path longer than the buffer leaves the file in the list with an empty path.
            if (n > 0 && n < 32768) {
                std::wstring name(path, n);
                // Removes the long-path prefix. "\\?\UNC\srv\share" becomes "\\srv\share", and
                // "\\?\C:\x" becomes "C:\x".
                if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) name = L"\\\\" + name.substr(8);
                else if (name.rfind(L"\\\\?\\", 0) == 0) name = name.substr(4);
                file.path = Utf8(name);
            }
            held.push_back(std::move(file));
        }
        // Every duplicated copy is closed here, whether or not the file was kept.
        CloseHandle(copy);
    }
    return held;
}

}  // namespace platform
