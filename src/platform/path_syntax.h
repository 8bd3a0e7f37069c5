#pragma once
#include "rules/file_path.h"

namespace platform {

// How paths are written here: the separators of the system and the lead-byte test of its
// code page (the ANSI code page on Windows; none for UTF-8 on Linux).
rules::PathSyntax NativePathSyntax();

}  // namespace platform
