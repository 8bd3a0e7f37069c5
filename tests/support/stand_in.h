#pragma once
// The stand-in packer (tests/fixtures/fake-upx and its Windows twin) acts on environment
// variables named FAKE_UPX_*; a test clears them all before it sets its own.

#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <cwchar>
#include <windows.h>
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
