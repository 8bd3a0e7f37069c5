#pragma once
// A settings file with the semantics of the Windows profile functions: section and key
// names matched without regard to case, every line that is not a written key kept byte
// for byte. The file is read once, on the first read or write, and written once, by
// UpdateFile, however many keys were read or written in between.
//
// An 8-bit file (with or without a UTF-8 mark) is kept in its bytes, a UTF-16 one (with
// its mark) is written back as UTF-16 in its byte order. Section and key names are ASCII,
// as all of the program's are, and values are read as numbers and written as them: ASCII
// in every encoding, so no code page takes part.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "rules/profile_text.h"

namespace platform {

// Raised when the file cannot be written: its path, and the system's words for why where
// it told them (without their closing full stop). The window words the error.
class IniWriteError : public std::runtime_error {
public:
    IniWriteError(std::string path, std::string reason)
        : std::runtime_error("cannot write " + path), FPath(std::move(path)), reason_(std::move(reason))
    {
    }
    const std::string& path() const { return FPath; }
    const std::string& reason() const { return reason_; }

private:
    std::string FPath;
    std::string reason_;
};

// Raised on reading a file too large to be a settings file (a sparse file can claim
// terabytes). Such a file is neither read nor written: the program says so once, when it
// reads, and leaves it be.
class IniTooLargeError : public std::runtime_error {
public:
    explicit IniTooLargeError(std::string path)
        : std::runtime_error("too large for a settings file: " + path), FPath(std::move(path))
    {
    }
    const std::string& path() const { return FPath; }

private:
    std::string FPath;
};

class TIniFile {
public:
    // Creating the object does not touch the file.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return FPath; }

    // A missing file, section or key, or a value that is not a number, gives `def`.
    // Throws IniTooLargeError for a file too large to be a settings file.
    int ReadInteger(const std::string& section, const std::string& key, int def);
    // Read as an integer with default 0/1; any non-zero value is true.
    bool ReadBool(const std::string& section, const std::string& key, bool def);

    // Written as signed decimal, into the object's copy of the file.
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Written as "1" or "0".
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Puts the written keys into the file, replacing it as a whole (new file, then
    // rename), so a failure leaves the previous file as it was. Does nothing when no key
    // was written. Throws IniWriteError.
    void UpdateFile();

private:
    // The file's text as read; nullopt when it exists but cannot be read.
    const std::optional<rules::ProfileFile>& Content();

    std::string FPath;
    bool FLoaded = false;
    bool FChanged = false;
    bool FTooLarge = false;
    std::optional<rules::ProfileFile> FContent;
    // The section last read from and where it starts in the text, until the next write:
    // reading several keys of a large file looks for their section once.
    std::string FReadSection;
    std::optional<std::size_t> FReadSectionAt;
};

}  // namespace platform
