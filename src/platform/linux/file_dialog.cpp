#include "platform/file_dialog.h"

namespace platform {

// Programs here are files with the execute permission, under any name.
std::vector<std::pair<std::string, std::vector<std::string>>> ProgramFilterExtras()
{
    return {{"すべてのファイル", {"*"}}};
}

}  // namespace platform
