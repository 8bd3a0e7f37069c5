#pragma once
// Parts of a file path; only "/" separates folders.

#include <string>

namespace rules {

// The folder part of a path, up to and including its last "/" (empty if there is none).
std::string ExtractFilePath(const std::string& path);

// The application's title: the file name up to its first ".", the letters after the
// first in lower case; the first stays as it is ("KELPRA.EXE" -> "Kelpra",
// "kelpra" -> "kelpra").
std::string ApplicationTitle(const std::string& programFile);

}  // namespace rules
