#include "platform/current_directory.h"

#include <unistd.h>

namespace platform {

void ChangeCurrentDirectory(const std::string& folder)
{
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // Gone meanwhile: the current directory stays.
    }
}

}  // namespace platform
