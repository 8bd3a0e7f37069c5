#include "platform/ini_file.h"

#include <string_view>
#include <utility>

#include "platform/settings_file.h"
#include "rules/profile_number.h"
#include "rules/profile_text.h"

namespace platform {

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

const std::optional<std::string>& TIniFile::Content()
{
    if (!loaded_) {
        content_ = ReadSettingsFile(path_);
        loaded_ = true;
    }
    return content_;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def)
{
    const std::optional<std::string>& content = Content();
    if (!content) return def;
    if (!readSectionAt_ || readSection_ != section) {
        readSection_ = section;
        readSectionAt_ = rules::FindProfileSection(*content, section);
    }
    if (*readSectionAt_ == std::string::npos) return def;
    const std::optional<std::string> value = rules::ReadProfileString(
        std::string_view(*content).substr(*readSectionAt_), section, key);
    return value ? rules::ParseProfileInteger(*value, def) : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def)
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    // A file that is there but cannot be read cannot be edited either; UpdateFile says so.
    if (Content()) {
        content_ = rules::WriteProfileString(std::move(*content_), section, key, std::to_string(value));
    }
    readSectionAt_.reset();
    changed_ = true;
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

void TIniFile::UpdateFile()
{
    if (!changed_) return;
    if (!content_ || !ReplaceSettingsFile(path_, *content_))
        throw IniWriteError(path_ + " に書き込めません");
    changed_ = false;
}

}  // namespace platform
