#pragma once
// The stand-in packer (tests/fixtures/fake-upx and its Windows twin) acts on environment
// variables named FAKE_UPX_*; a test clears them all before it sets its own.

#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <cwchar>
#include <windows.h>

#include "platform/windows/wide_text.h"
#else
#include <cstdlib>
#include <unistd.h>
#endif

inline void ClearStandInVariables()
{
#ifdef _WIN32
    // The system's block, which the packer inherits (the C runtime keeps a copy of its own);
    // its names are matched regardless of case, as Windows reads them.
    std::vector<std::wstring> names;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view variable(entry);
        if (_wcsnicmp(entry, L"FAKE_UPX_", 9) == 0)
            names.emplace_back(variable.substr(0, variable.find(L'=')));
    }
    FreeEnvironmentStringsW(block);
    for (const auto& name : names)
        SetEnvironmentVariableW(name.c_str(), nullptr);
#else
    // Collected first: unsetenv() changes environ.
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("FAKE_UPX_")) names.emplace_back(variable.substr(0, variable.find('=')));
    }
    for (const auto& name : names)
        ::unsetenv(name.c_str());
#endif
}

// The stand-in, like the packer, takes and gives bytes in the ANSI code page on Windows,
// and the program's own bytes on Linux: the bytes it writes for a text of the program's,
// and the program's text for bytes it wrote (its output, its record of its arguments).
inline std::string StandInBytes(const std::string& text)
{
#ifdef _WIN32
    const std::wstring wide = platform::Wide(text);
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), n, nullptr, nullptr);
    return bytes;
#else
    return text;
#endif
}

inline std::string FromStandIn(const std::string& bytes)
{
#ifdef _WIN32
    return platform::Utf8FromAnsi(bytes);
#else
    return bytes;
#endif
}
