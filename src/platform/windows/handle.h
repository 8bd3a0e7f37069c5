#pragma once
// A system handle closed and marked closed.

#include <windows.h>

namespace platform {

inline void Close(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

}  // namespace platform
