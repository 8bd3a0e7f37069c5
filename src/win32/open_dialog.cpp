#include "win32/open_dialog.h"

#include <commdlg.h>

#include "core/Main.h"
#include "win32/text.h"

bool ExecuteOpenDialog(HWND owner, const core::TOpenDialogSetup& setup,
                       std::vector<std::string>& files)
{
    // Pairs of name and patterns, each ending in a zero, and one more zero at the end.
    std::wstring filter;
    for (const auto& entry : setup.Filter) {
        filter += Wide(entry.Name) + L'\0';
        for (size_t i = 0; i < entry.Patterns.size(); ++i)
            filter += (i ? L";" : L"") + Wide(entry.Patterns[i]);
        filter += L'\0';
    }
    // The names come back wide, so that a name the code page cannot hold is known as such.
    std::wstring names(core::TOpenDialog::NamesLimit, L'\0');
    Wide(setup.FileName).copy(names.data(), names.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST |
                   OFN_ENABLESIZING | OFN_EXPLORER;
    // Cancelled, or the chosen names did not fit.
    if (!GetOpenFileNameW(&dialog)) return false;

    // One full path; or the folder, then each name, each ending in a zero.
    std::vector<std::wstring> chosen;
    const wchar_t* p = names.c_str();
    std::wstring first = p;
    p += first.size() + 1;
    if (!*p) {
        chosen.push_back(first);
    } else {
        // A root folder ends in a separator already.
        if (first.empty() || first.back() != L'\\') first += L'\\';
        for (; *p; p += std::char_traits<wchar_t>::length(p) + 1) chosen.push_back(first + p);
    }
    // A name the code page cannot hold is marked as not taken.
    for (const auto& name : chosen) files.push_back(PackerText(name).value_or(""));
    return true;
}
