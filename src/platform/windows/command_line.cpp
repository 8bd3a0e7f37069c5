#include "platform/windows/command_line.h"

#include "platform/windows/wide_text.h"
#include "rules/file_path.h"
#include "rules/packer_arguments.h"
#include "rules/windows_command_line.h"

namespace platform {

namespace {

// The program as the line's first word, and the path given apart where it must be. The
// packer reads its command line in the ANSI code page. Where that cannot hold the
// program's own path (its folder named outside the code page), the packer would read a
// look-alike of it, or '?' that its runtime expands, as its first argument: the system is
// then given the path apart, and the line names the program by its file name alone.
Launch ProgramOf(const std::string& path)
{
    Launch launch;
    std::wstring program = Wide(path);
    launch.commandLine = Wide(rules::QuoteProgram(path));
    if (!AnsiHolds(program)) {
        program = ProgramFile(std::move(program));
        launch.commandLine = L"\"" + program.substr(rules::LastPartAt(program, rules::kWindowsPathSyntax)) + L"\"";
        launch.application = program;
    }
    return launch;
}

}  // namespace

std::wstring ProgramFile(std::wstring program)
{
    const std::size_t name = rules::LastPartAt(program, rules::kWindowsPathSyntax);
    if (program.find(L'.', name) == std::wstring::npos) program += L".exe";
    return program;
}

// Every name quoted where the packer's runtime would split or expand it.
Launch LaunchOf(const rules::PackerInvocation& invocation)
{
    Launch launch = ProgramOf(invocation.program);
    for (const std::string& name : rules::PackerArguments(invocation.arguments))
        launch.commandLine += L" " + Wide(rules::QuoteArgument(name));
    return launch;
}

std::size_t ArgumentRoomOnLine(const std::string& program)
{
    const std::size_t used = ProgramOf(program).commandLine.size();
    return used < kCommandLineLimit - 1 ? kCommandLineLimit - 1 - used : 0;
}

std::size_t ArgumentCostOnLine(const std::string& argument)
{
    return 1 + Wide(rules::QuoteArgument(argument)).size();
}

}  // namespace platform
