#pragma once
#include <string>

namespace platform {

// Full path of the running program file: GetModuleFileNameA on Windows (bytes in the
// ANSI code page), /proc/self/exe resolved on Linux; empty if unknown.
std::string ProgramFileName();

}  // namespace platform
