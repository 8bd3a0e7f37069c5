#include "platform/file_dialog.h"

namespace platform {

// Programs here are told by their extension: the program's own filter is all there is.
std::vector<std::pair<std::string, std::vector<std::string>>> ProgramFilterExtras() { return {}; }

}  // namespace platform
