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
    // The system's dialog may move the current directory as the user browses, also when
    // the choice is cancelled: the folder runs go in is kept apart from it.
    if (folder_.empty()) folder_ = platform::CurrentDirectory();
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
    // Relative names and "*.*" are read there from now on, and the packer runs there. The
    // current directory follows, as a desktop program's does; a folder gone meanwhile
    // leaves both as they were.
    const std::string folder = rules::ExtractFilePath(Setup.FileName, platform::NativePathSyntax());
    if (platform::ChangeCurrentDirectory(folder)) folder_ = platform::CurrentDirectory();
    return Result::Chosen;
}

std::string TOpenDialog::WorkingFolder() const
{
    return folder_.empty() ? platform::CurrentDirectory() : folder_;
}

}  // namespace core
