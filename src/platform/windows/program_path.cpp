#include "platform/program_path.h"

#include <windows.h>

namespace platform {

std::string ProgramFileName()
{
    // MAX_PATH first; a longer path (allowed where long paths are enabled) gets a larger
    // buffer rather than being cut, since a cut path would name another folder.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::string path(size, '\0');
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), size);
        if (n == 0) return {};
        if (n < size) {
            path.resize(n);
            return path;
        }
    }
    return {};
}

}  // namespace platform
