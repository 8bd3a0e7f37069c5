#pragma once
// What the window hands the worker: the packer's path, and its arguments written as in
// the file-name field (split the Windows way, patterns expanded here).

#include <string>

#include "platform/packer_arguments.h"
#include "rules/packer_command.h"

namespace testing_support {

inline rules::PackerInvocation Invocation(const std::string& program,
                                          const std::string& arguments = "")
{
    return {program, rules::ExpandArguments(rules::SplitArguments(arguments),
                                            platform::FolderEntries,
                                            platform::NativePatternSyntax())};
}

}  // namespace testing_support
