#pragma once
// What the pane shows under the echo when the packer cannot be started: the platform's
// reason for the same program, taken by starting it here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/invocation.h"
#include "platform/packer_process.h"

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#endif

// The program with these arguments: as the window hands them over when the program is the
// packer beside it without ".exe".
inline rules::PackerInvocation PackerCommand(const std::filesystem::path& program,
                                             const std::string& arguments)
{
#ifdef _WIN32
    return testing_support::Invocation(platform::Utf8(program.wstring()), arguments);
#else
    return testing_support::Invocation(program.string(), arguments);
#endif
}

inline std::string StartFailureReason(const rules::PackerInvocation& command)
{
    platform::PackerProcess process;
    if (process.Start(command)) {
        ADD_FAILURE() << "it started: " << command.program;
        return {};
    }
    EXPECT_NE(process.StartErrorText(), "");
    return process.StartErrorText();
}
