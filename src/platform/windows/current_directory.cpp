#include "platform/current_directory.h"

#include <windows.h>

namespace platform {

void ChangeCurrentDirectory(const std::string& folder)
{
    if (!folder.empty() && !SetCurrentDirectoryA(folder.c_str())) {
        // Gone meanwhile: the current directory stays.
    }
}

}  // namespace platform
