#include "platform/ini_file.h"

#include <string_view>
#include <utility>

#include "platform/settings_file.h"
#include "rules/profile_number.h"

namespace platform {

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

const std::optional<rules::ProfileFile>& TIniFile::Content()
{
    if (!loaded_) {
        if (std::optional<std::string> bytes = ReadSettingsFile(path_, &tooLarge_))
            content_ = rules::DecodeProfileFile(std::move(*bytes));
        loaded_ = true;
    }
    return content_;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def)
{
    const std::optional<rules::ProfileFile>& content = Content();
    if (tooLarge_) throw IniTooLargeError(path_);
    if (!content) return def;
    const std::string_view text = content->text;
    if (!readSectionAt_ || readSection_ != section) {
        readSection_ = section;
        readSectionAt_ = rules::FindProfileSection(text, section);
    }
    if (*readSectionAt_ == std::string::npos) return def;
    const std::optional<std::string> value =
        rules::ReadProfileString(text.substr(*readSectionAt_), section, key);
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
        content_->text = rules::WriteProfileString(std::move(content_->text), section, key,
                                                   std::to_string(value), kSettingsLineEnd);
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
    if (!changed_ || tooLarge_) return;  // said when it was read; left as it is
    // An 8-bit file's text is its bytes: written as it is, without a copy.
    std::string reason;
    const bool ok =
        content_ && (content_->encoding == rules::ProfileEncoding::Bytes
                         ? ReplaceSettingsFile(path_, content_->text, &reason)
                         : ReplaceSettingsFile(path_, rules::EncodeProfileFile(*content_), &reason));
    // A file there that could not be read is left as it is; the system told no reason then.
    if (!ok) {
        // The error report ends the text with its own full stop.
        for (const std::string_view stop : {".", "。"})
            if (reason.ends_with(stop)) reason.resize(reason.size() - stop.size());
        throw IniWriteError(path_, reason);
    }
    changed_ = false;
}

}  // namespace platform
