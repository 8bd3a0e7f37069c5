#pragma once
#include <string>

namespace platform {

// Full path of the running program file (/proc/self/exe resolved); empty if unknown.
std::string ProgramFileName();

}  // namespace platform
