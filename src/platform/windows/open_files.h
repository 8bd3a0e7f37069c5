#pragma once
// What a stop asks its check with: the files a held packer has open.

#include <vector>
#include <windows.h>

#include "rules/stop_tidy.h"

namespace platform {

// The plain files a process has open, each with whether it may write to it, from the
// system's list of every open handle.
std::vector<rules::HeldFile> HeldFiles(HANDLE process);

}  // namespace platform
