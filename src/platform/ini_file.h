#pragma once
// A settings file with the semantics of the Windows profile functions: read and written
// one key at a time, section and key names matched without regard to case, every line
// that is not the written key kept byte for byte. Each call reads the file anew.

#include <stdexcept>
#include <string>

namespace platform {

// Raised when a key cannot be written; what() is "<path> に書き込めません".
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    // Creating the object does not touch the file.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }

    // A missing file, section or key, or a value that is not a number, gives `def`.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // Read as an integer with default 0/1; any non-zero value is true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Written as signed decimal. The file is replaced as a whole (new file, then rename),
    // so a failed write leaves the previous file as it was. Throws IniWriteError.
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Written as "1" or "0".
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string path_;
};

}  // namespace platform
