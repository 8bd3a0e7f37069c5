#pragma once
#include <string>

namespace platform {

// Makes `folder` the process's current directory, which the packer inherits. A folder
// that cannot be entered (gone meanwhile) leaves the current directory as it was.
void ChangeCurrentDirectory(const std::string& folder);

}  // namespace platform
