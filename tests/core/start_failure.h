#pragma once
// What the pane shows under the echo when the packer cannot be started: the platform's
// reason for the same command line, taken by starting it here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/packer_process.h"

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#endif

// The quoted program, then the arguments: as the window composes the command line when
// the program is the packer beside it without ".exe".
inline std::string QuotedCommand(const std::filesystem::path& program, const std::string& arguments)
{
#ifdef _WIN32
    return "\"" + platform::Utf8(program.wstring()) + "\"" + arguments;
#else
    return "\"" + program.string() + "\"" + arguments;
#endif
}

inline std::string StartFailureReason(const std::string& commandLine)
{
    platform::PackerProcess process;
    if (process.Start(commandLine)) {
        ADD_FAILURE() << "it started: " << commandLine;
        return {};
    }
    EXPECT_NE(process.StartErrorText(), "");
    return process.StartErrorText();
}
