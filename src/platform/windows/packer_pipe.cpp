#include "platform/windows/packer_pipe.h"

#include <string>
#include <vector>
#include <bcrypt.h>

namespace platform {

namespace {

// The pipes' buffer, a suggestion the system may round: the size the program has always
// asked for. The packer never waits on it for long, as the worker drains the pipe while
// the packer runs; the reads take what has gathered in bigger pieces.
constexpr DWORD kPipeSize = 4000;

// What lets the current user alone open a pipe: an access list of one entry, for the user
// this program runs as. Made once, in place (the descriptor points into its list).
class UserOnlySecurity {
public:
    UserOnlySecurity()
    {
        if (!Make()) error_ = GetLastError() != 0 ? GetLastError() : ERROR_GEN_FAILURE;
    }
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    // Null when the system would not tell the user; the reason is then the thread's last
    // error.
    SECURITY_DESCRIPTOR* Descriptor() const
    {
        if (error_ == 0) return &descriptor_;
        SetLastError(error_);
        return nullptr;
    }

private:
    bool Make()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool gotUser = size != 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!gotUser) return false;
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        ACL* acl = reinterpret_cast<ACL*>(acl_.data());
        return InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
               AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) &&
               InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
               SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
    }

    std::vector<BYTE> user_;  // the token's user, its SID inside
    std::vector<BYTE> acl_;
    mutable SECURITY_DESCRIPTOR descriptor_{};
    DWORD error_ = 0;
};

// A name no other program can know before the pipe is made: this process's id and 128
// random bits. A guessable name could be taken first by any local program, failing every
// run, or opened by it to read the packer's report.
bool PipeName(std::wstring& name)
{
    unsigned char random[16];
    const NTSTATUS status = BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    static const wchar_t kDigits[] = L"0123456789abcdef";
    name = L"\\\\.\\pipe\\kelpra-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned char byte : random) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 15];
    }
    return true;
}

}  // namespace

bool MakePipe(HANDLE& read, HANDLE& write, SECURITY_ATTRIBUTES* inheritable)
{
    std::wstring name;
    if (!PipeName(name)) return false;
    static const UserOnlySecurity security;
    SECURITY_ATTRIBUTES userOnly{sizeof userOnly, security.Descriptor(), FALSE};
    if (userOnly.lpSecurityDescriptor == nullptr) return false;
    read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                            0, kPipeSize, 0, &userOnly);
    if (read == INVALID_HANDLE_VALUE) {
        read = nullptr;
        return false;
    }
    write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write == INVALID_HANDLE_VALUE) {
        write = nullptr;
        return false;
    }
    return true;
}

}  // namespace platform
