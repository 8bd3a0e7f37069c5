// The system's words for an error as the program holds its texts, in UTF-8: every
// language's words as they stand, never a look-alike or a '?'.

#include "platform/windows/system_error.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"

namespace platform {
namespace {

// The system's message in that language as it stands, without its line end; empty when
// it has none.
std::wstring Message(DWORD code, LANGID language)
{
    wchar_t buffer[1024];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, language, buffer, 1024, nullptr);
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' ')) --n;
    return std::wstring(buffer, n);
}

TEST(SystemErrorTextTest, GivesEachLanguagesWordsAsTheyStand)
{
    const struct {
        const char* what;
        LANGID language;
    } cases[] = {
        {"English", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
        {"Japanese", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)},
        {"Russian", MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)},
        {"Korean: in neither code page 932 nor 1252", MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring message = Message(ERROR_FILE_NOT_FOUND, c.language);
        if (message.empty()) continue;  // no message in that language on this system
        EXPECT_EQ(Wide(SystemErrorText(ERROR_FILE_NOT_FOUND, "", c.language)), message);
    }
}

TEST(SystemErrorTextTest, NamesTheProgramAndFallsBackToTheCode)
{
    // "%1" stands for the program, as named on the command line.
    const std::wstring message = Message(ERROR_BAD_EXE_FORMAT, 0);
    const std::string text = SystemErrorText(ERROR_BAD_EXE_FORMAT, "C:\\プログラム 한국\\upx");
    EXPECT_EQ(text.find("%1"), std::string::npos) << text;
    if (message.find(L"%1") != std::wstring::npos) {
        EXPECT_NE(text.find("C:\\プログラム 한국\\upx"), std::string::npos) << text;
    }
    // A code the system has no words for.
    EXPECT_EQ(SystemErrorText(0x2000DEAD, "upx"), "Error " + std::to_string(0x2000DEAD));
}

}  // namespace
}  // namespace platform
