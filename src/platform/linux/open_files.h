#pragma once
// What a stop asks its check with: the files a held packer has open.

#include <sys/types.h>
#include <vector>

#include "rules/stop_tidy.h"

namespace platform {

// The plain files a process has open, each with whether it may write to it, from /proc.
std::vector<rules::HeldFile> HeldFiles(pid_t pid);

}  // namespace platform
