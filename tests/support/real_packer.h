#pragma once
// The real packer (UPX 4.2.3 for Linux): from $KELPRA_PACKER_DIR, else ../shared/packer
// beside the sources. Tests that need it skip where it is absent.

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path RealPacker()
{
    const char* dir = std::getenv("KELPRA_PACKER_DIR");
    return (dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(KELPRA_FIXTURES) / "../../../shared/packer") /
           "upx";
}
