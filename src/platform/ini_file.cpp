#include "platform/ini_file.h"

#include <string_view>
#include <utility>

#include "platform/settings_file.h"
#include "rules/profile_number.h"

namespace platform {

TIniFile::TIniFile(std::string path) : FPath(std::move(path)) {}

const std::optional<rules::ProfileFile>& TIniFile::Content()
{
    if (!FLoaded) {
        if (std::optional<std::string> bytes = ReadSettingsFile(FPath, &FTooLarge))
            FContent = rules::DecodeProfileFile(std::move(*bytes));
        FLoaded = true;
    }
    return FContent;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def)
{
    const std::optional<rules::ProfileFile>& content = Content();
    if (FTooLarge) throw IniTooLargeError(FPath);
    if (!content) return def;
    const std::string_view text = content->text;
    if (!FReadSectionAt || FReadSection != section) {
        FReadSection = section;
        FReadSectionAt = rules::FindProfileSection(text, section);
    }
    if (*FReadSectionAt == std::string::npos) return def;
    const std::optional<std::string> value =
        rules::ReadProfileString(text.substr(*FReadSectionAt), section, key);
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
        FContent->text = rules::WriteProfileString(std::move(FContent->text), section, key,
                                                   std::to_string(value), kSettingsLineEnd);
    }
    FReadSectionAt.reset();
    FChanged = true;
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

void TIniFile::UpdateFile()
{
    if (!FChanged || FTooLarge) return;  // said when it was read; left as it is
    // An 8-bit file's text is its bytes: written as it is, without a copy.
    std::string reason;
    const bool ok =
        FContent && (FContent->encoding == rules::ProfileEncoding::Bytes
                         ? ReplaceSettingsFile(FPath, FContent->text, &reason)
                         : ReplaceSettingsFile(FPath, rules::EncodeProfileFile(*FContent), &reason));
    // A file there that could not be read is left as it is; the system told no reason then.
    if (!ok) {
        // The error report ends the text with its own full stop.
        for (const std::string_view stop : {".", "。"})
            if (reason.ends_with(stop)) reason.resize(reason.size() - stop.size());
        throw IniWriteError(FPath, reason);
    }
    FChanged = false;
}

}  // namespace platform
