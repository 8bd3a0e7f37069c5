/*
 * Turns a packer command into the runs it needs. Patterns are expanded against the entries of the
 * working folder. Each typed name that is not an option becomes its long name, and every resulting
 * name is checked that the packer can take it. The arguments are then split into batches that fit
 * the command line. Refusals come in a fixed order: names the packer cannot take, then unmatched
 * patterns, then names too long for any line.
 */
#include "platform/packer_arguments.h"

#include "platform/system.h"
#include "rules/argument_batches.h"
#include "rules/file_path.h"

namespace platform {

PackerRuns PackerRunsFor(const rules::PackerCommand& command, const std::string& folder)
{
    // A pattern's folder as the packer would read it, in the working folder.
    const rules::FolderListing list = [&folder](const std::string& patternFolder) {
        // An empty pattern folder lists the working folder itself; any other folder is joined to
        // it as the packer would read the path.
        return FolderEntries(patternFolder.empty() ? folder
                                                   : rules::PathInFolder(folder, patternFolder, PackerPathSyntax()));
    };
    std::vector<rules::ExpandedArgument> arguments =
        rules::ExpandArguments(command.arguments, list, NativePatternSyntax());
    PackerRuns result;
    std::vector<std::string> unmatched;
    for (rules::ExpandedArgument& arg : arguments) {
        // Only a name that is neither a pattern nor an option gets its long name; the name of a
        // pattern match is left as the expansion gave it.
        if (!arg.pattern && !arg.typed.text.starts_with('-'))
            arg.names.front() = LongFileName(folder, arg.typed.text);
        if (arg.pattern && !arg.matched && !UnmatchedPatternGoesAsTyped())
            unmatched.push_back(arg.typed.text);
        for (const std::string& name : arg.names)
            if (!PackerTakes(name)) result.refused.push_back(name);
    }
    if (!result.refused.empty()) {
        result.refusal = PackerRuns::Refusal::NotGivable;
        return result;
    }
    // Unmatched patterns are reported only when every name could be given, so `refused` never
    // mixes both kinds.
    if (!unmatched.empty()) {
        result.refusal = PackerRuns::Refusal::NoMatch;
        result.refused = std::move(unmatched);
        return result;
    }
    rules::ArgumentBatches batches =
        rules::SplitIntoBatches(arguments, ArgumentRoom(command.program), ArgumentCost);
    if (!batches.tooLong.empty()) {
        result.refusal = PackerRuns::Refusal::NotGivable;
        result.refused = std::move(batches.tooLong);
        return result;
    }
    for (std::vector<rules::ExpandedArgument>& batch : batches.batches)
        result.runs.push_back({command.program, std::move(batch), command.onTerminal, folder});
    return result;
}

}  // namespace platform
