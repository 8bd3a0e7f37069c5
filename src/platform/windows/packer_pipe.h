#pragma once
// The pipes of the packer's standard output and error on Windows.

#include <windows.h>

namespace platform {

// A pipe whose read end takes overlapped reads: a named pipe of a name of its own, as the
// system makes an anonymous one, that only the current user may open. Only the write end
// goes to the packer: a read end it held would keep its pipe from ever ending. False with
// the reason as the thread's last error.
bool MakePipe(HANDLE& read, HANDLE& write, SECURITY_ATTRIBUTES* inheritable);

}  // namespace platform
