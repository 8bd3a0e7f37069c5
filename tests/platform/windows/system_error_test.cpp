// The system's words for an error in the ANSI code page (932 here): kept where the code
// page holds them, the English words where it does not, never a look-alike or a '?'.

#include "platform/windows/system_error.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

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

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

TEST(SystemErrorTextTest, KeepsWhatTheCodePageHoldsAndElseSaysItInEnglish)
{
    if (GetACP() != 932) GTEST_SKIP() << "the cases are chosen for code page 932";
    const std::string english = SystemErrorText(ERROR_FILE_NOT_FOUND, "", kEnglish);
    ASSERT_NE(english, "");
    EXPECT_EQ(WideOf(english), Message(ERROR_FILE_NOT_FOUND, kEnglish));

    const struct {
        const char* what;
        LANGID language;
        bool held;  // code page 932 holds every character of the message
    } cases[] = {
        {"Japanese", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), true},
        {"Russian: Cyrillic is in code page 932", MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), true},
        {"Korean: Hangul is not", MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring message = Message(ERROR_FILE_NOT_FOUND, c.language);
        if (message.empty()) continue;  // no message in that language on this system
        const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND, "", c.language);
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        if (c.held) {
            EXPECT_EQ(WideOf(text), message);
        } else {
            EXPECT_EQ(text, english);
        }
    }
}

TEST(SystemErrorTextTest, NamesTheProgramAndFallsBackToTheCode)
{
    // "%1" stands for the program, as named on the command line.
    const std::wstring message = Message(ERROR_BAD_EXE_FORMAT, 0);
    const std::string text = SystemErrorText(ERROR_BAD_EXE_FORMAT, "C:\\プログラム\\upx");
    EXPECT_EQ(text.find("%1"), std::string::npos) << text;
    if (message.find(L"%1") != std::wstring::npos) {
        EXPECT_NE(text.find("C:\\プログラム\\upx"), std::string::npos) << text;
    }
    // A code the system has no words for.
    EXPECT_EQ(SystemErrorText(0x2000DEAD, "upx"), "Error " + std::to_string(0x2000DEAD));
}

}  // namespace
}  // namespace platform
