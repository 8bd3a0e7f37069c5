#include "core/open_dialog.h"

#include <algorithm>

#include "platform/system.h"
#include "rules/file_names.h"
#include "rules/file_path.h"

namespace core {

core::OpenDialogResult TOpenDialog::Execute(core::TKelpraView& view)
{
    using Result = core::OpenDialogResult;
    std::vector<std::string> chosen;
    // The dialog itself refuses a choice its name buffer cannot hold, as the system's
    // does: counted once, before anything moved.
    const Result result = view.ExecuteOpenDialog(Setup, chosen);
    if (result != Result::Chosen) return result;
    if (chosen.empty()) return Result::Cancelled;
    Files = std::move(chosen);
    // A name the front-end could not take (empty) names no folder.
    const auto first = std::find_if(Files.begin(), Files.end(),
                                    [](const std::string& name) { return !name.empty(); });
    if (first == Files.end()) return Result::Chosen;
    Setup.FileName = *first;
    // The packer inherits this folder: relative names and "*.*" resolve there.
    platform::ChangeCurrentDirectory(
        rules::ExtractFilePath(Setup.FileName, platform::NativePathSyntax()));
    return Result::Chosen;
}

}  // namespace core
