#include "win32/open_dialog.h"

#include <commdlg.h>

#include <string_view>

#include "core/Main.h"
#include "rules/file_names.h"
#include "win32/text.h"

namespace {

// Room past the characters the dialog is told of. Wine's dialog writes a choice that does
// not fit beyond them (the folder and every name its file-name box holds), where the
// system's reports the buffer too small: this takes some 16,000 names of 60 characters.
constexpr std::size_t kSpareRoom = 1 << 20;

}  // namespace

core::OpenDialogResult ExecuteOpenDialog(HWND owner, const core::OpenDialogSetup& setup,
                                          std::vector<std::string>& files)
{
    using Result = core::OpenDialogResult;
    // Pairs of name and patterns, each ending in a zero, and one more zero at the end.
    std::wstring filter;
    for (const auto& entry : setup.Filter) {
        filter += Wide(entry.Name) + L'\0';
        for (size_t i = 0; i < entry.Patterns.size(); ++i)
            filter += (i ? L";" : L"") + Wide(entry.Patterns[i]);
        filter += L'\0';
    }
    // The names come back wide, so that a name the code page cannot hold is known as such.
    constexpr std::size_t told = rules::kOpenDialogNamesLimit;
    std::wstring names(told + kSpareRoom, L'\0');
    Wide(setup.FileName).copy(names.data(), told - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(told);
    dialog.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST |
                   OFN_ENABLESIZING | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog))
        return CommDlgExtendedError() == FNERR_BUFFERTOOSMALL ? Result::TooMany : Result::Cancelled;

    // One full path; or, where the names begin after a zero, the folder, then each name,
    // each ending in a zero, and an empty one.
    const std::wstring_view written(names);
    const auto upToZero = [&written](std::size_t from) {
        const std::size_t end = written.find(L'\0', from);
        return written.substr(from, end == std::wstring_view::npos ? 0 : end - from);
    };
    std::vector<std::wstring> chosen;
    std::size_t end;  // past the last character the dialog wrote
    const std::size_t offset = dialog.nFileOffset;
    if (offset == 0 || offset >= written.size() || written[offset - 1] != L'\0') {
        chosen.emplace_back(upToZero(0));
        end = chosen.back().size() + 1;
    } else {
        std::wstring folder(upToZero(0));
        // A root folder ends in a separator already.
        if (folder.empty() || folder.back() != L'\\') folder += L'\\';
        end = offset;
        for (std::wstring_view name; !(name = upToZero(end)).empty(); end += name.size() + 1)
            chosen.push_back(folder + std::wstring(name));
        ++end;
    }
    // A choice the dialog took past what it was told is refused, as the system's refuses it.
    if (end > told) return Result::TooMany;
    // A name the code page cannot hold is marked as not taken.
    for (const auto& name : chosen) files.push_back(PackerText(name).value_or(""));
    return Result::Chosen;
}
