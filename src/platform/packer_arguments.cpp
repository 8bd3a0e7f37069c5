#include "platform/packer_arguments.h"

namespace platform {

std::optional<rules::PackerInvocation> PackerInvocationFor(const rules::PackerCommand& command)
{
    rules::PackerInvocation invocation{
        command.program,
        rules::ExpandArguments(command.arguments, FolderEntries, NativePatternSyntax()),
        command.onTerminal};
    for (const std::string& name : rules::PackerArguments(invocation.arguments)) {
        if (!PackerTakes(name)) return std::nullopt;
    }
    return invocation;
}

}  // namespace platform
