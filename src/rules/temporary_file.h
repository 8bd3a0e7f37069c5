#pragma once
// Where the packer writes a file's result before it puts it in place of the file: beside
// the file, under the file's name with its extension replaced, so that a run cut short
// can be tidied up after it.

#include <string>

#include "rules/file_path.h"

namespace rules {

// How many names the packer tries for a file's result: the first that does not exist is
// taken, and with none free the file is not packed.
inline constexpr int kTemporaryNameAttempts = 1000;

// The packer's name for a file's result at that attempt (0 .. kTemporaryNameAttempts-1):
// the file's extension (from the last "." of its last part, which may be its first
// character) replaced by ".upx", or ".upx" added where it has none; attempt n after the
// first replaces it by ".000", ".001" ... instead.
std::string TemporaryFileName(const std::string& file, int attempt, const PathSyntax& syntax);

// The name the packer takes for a file's result as it comes to the file: the first of its
// names that `taken` finds free; empty where none is.
template <class Taken>
std::string FirstFreeTemporaryName(const std::string& file, const PathSyntax& syntax, Taken&& taken)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryFileName(file, attempt, syntax);
        if (!taken(name)) return name;
    }
    return {};
}

// Whether `name` is one of the packer's names for a file's result (any attempt), the
// two taken as they are written.
bool IsTemporaryFileName(const std::string& file, const std::string& name, const PathSyntax& syntax);

}  // namespace rules
