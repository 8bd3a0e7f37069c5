#include "win32/OpenDialog.h"

#include <commdlg.h>

#include "core/Main.h"
#include "win32/text.h"

bool ExecuteOpenDialog(HWND owner, const core::TOpenDialogSetup& setup,
                       std::vector<std::string>& files)
{
    // Pairs of name and patterns, each ending in a zero, and one more zero at the end.
    std::string filter;
    for (const auto& entry : setup.Filter) {
        filter += Ansi(ProgramText(entry.Name)) + '\0';
        for (size_t i = 0; i < entry.Patterns.size(); ++i)
            filter += (i ? ";" : "") + entry.Patterns[i];
        filter += '\0';
    }
    std::string names(TOpenDialog::NamesLimit, '\0');
    setup.FileName.copy(names.data(), names.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST |
                   OFN_ENABLESIZING | OFN_EXPLORER;
    // Cancelled, or the chosen names did not fit.
    if (!GetOpenFileNameA(&dialog)) return false;

    // One full path; or the folder, then each name, each ending in a zero.
    const char* p = names.c_str();
    std::string first = p;
    p += first.size() + 1;
    if (!*p) {
        files.push_back(first);
        return true;
    }
    // A root folder ends in a separator already; a trail byte 0x5C of a double-byte
    // character is no separator.
    const char* last = CharPrevA(first.c_str(), first.c_str() + first.size());
    if (!(last + 1 == first.c_str() + first.size() && *last == '\\')) first += '\\';
    for (; *p; p += std::char_traits<char>::length(p) + 1) files.push_back(first + p);
    return true;
}
