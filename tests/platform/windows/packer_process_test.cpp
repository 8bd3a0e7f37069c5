// The packer started by CreateProcessW with its arguments written on one command line,
// against the stand-in upx.exe, whose C runtime splits the line (in the ANSI code page) and
// expands its wildcards.

#include "platform/packer_process.h"
#include "platform/packer_arguments.h"
#include "rules/packer_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>
#include <windows.h>
#include <sddl.h>

#include "packer_fixture.h"

namespace platform {
namespace {

using testing_support::FileExists;
using testing_support::InFolder;
using testing_support::Invocation;
using testing_support::ReadFileBytes;
using testing_support::RunPacker;

// A missing packer's reason names the file the system looked for, so that it is not
// taken for a missing file argument.
TEST_F(PackerProcessTest, TheReasonNamesTheFileItTriedToStart)
{
    PackerProcess process;
    EXPECT_FALSE(process.Start(Invocation(scratch_.Path() + "\\upx", "-l ls")));
    const std::string reason = process.StartErrorText();
    EXPECT_EQ(reason.rfind(scratch_.Path() + "\\upx.exe: ", 0), 0u) << reason;
    EXPECT_GT(reason.size(), scratch_.Path().size() + 10) << reason;
}

// A packer that an unhandled exception ends says which, after all it wrote before.
TEST_F(PackerProcessTest, APackerEndedByAnExceptionSaysWhich)
{
    for (const unsigned long code : {0xC0000005ul, 0xC00000FDul, 0x80000003ul}) {
        SCOPED_TRACE(code);
        ClearStandInVariables();
        SetVariable("FAKE_UPX_FLOOD", "5000");
        SetVariable("FAKE_UPX_EXCEPTION", std::to_string(code));
        PackerEnd end;
        Run(" a.exe", &end);
        EXPECT_EQ(end.way, PackerEnd::Way::Exception);
        EXPECT_EQ(end.code, code);
        EXPECT_EQ(end.outputBytes, 5000u);
    }
}

TEST_F(PackerProcessTest, TheLineReachesThePackersRuntimeAsComposedInOurDirectory)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    scratch_.File("作業 dir\\B.exe");
    scratch_.File("作業 dir\\a.exe");
    scratch_.File("作業 dir\\表.exe");
    InFolder inWork(workFolder_);

    // No shell: '&', '|' and '>' are plain characters; the runtime splits at blanks,
    // honours quotes and expands the wildcard.
    EXPECT_TRUE(Run(R"( -9 "my file.exe" 日本語.exe "say \"hi\"" & echo hacked > hacked | x)"
                    R"( "" *.exe)")
                    .gotOutput);

    const std::vector<std::string> lines = AwaitLines(record, 1);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], workFolder_);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 11),
              (std::vector<std::string>{"-9", "my file.exe", "日本語.exe", R"(say "hi")", "&",
                                        "echo", "hacked", ">", "hacked", "|"}));
    EXPECT_EQ(lines[11], "x");
    EXPECT_EQ(lines[12], "");
    // The matches, in the order the file system lists them.
    std::vector<std::string> matches(lines.begin() + 13, lines.end());
    std::sort(matches.begin(), matches.end());
    EXPECT_EQ(matches, (std::vector<std::string>{"B.exe", "a.exe", "表.exe"}));
    EXPECT_FALSE(FileExists(workFolder_ + "\\hacked"));
}

// A program folder named outside the ANSI code page (Hangul is in neither 932 nor 1252):
// the system is given the packer's path apart, so it starts, and its runtime reads the
// arguments as composed. A packer missing there is named in the reason as it is.
TEST_F(PackerProcessTest, StartsFromAFolderTheAnsiCodePageCannotName)
{
    const std::string folder = scratch_.Folder("한국 ソ");
    ASSERT_TRUE(CopyFileW(Wide(folder_ + "\\upx.exe").c_str(), Wide(folder + "\\upx.exe").c_str(), TRUE));
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    scratch_.File("作業 dir\\a b.exe");
    InFolder inWork(workFolder_);

    EXPECT_TRUE(RunPacker(Invocation(folder + "\\upx", "-9 \"a b.exe\" *.exe")).gotOutput);
    EXPECT_EQ(AwaitLines(record, 4),
              (std::vector<std::string>{workFolder_, "-9", "a b.exe", "a b.exe"}));

    PackerProcess missing;
    EXPECT_FALSE(missing.Start(Invocation(folder + "\\none", "-V")));
    EXPECT_EQ(missing.StartError(), ERROR_FILE_NOT_FOUND);
}

// Names too many for one command line go over several runs, each line within the limit,
// every name once, the command's option in each; a line too long is never started.
TEST_F(PackerProcessTest, NamesTooManyForOneLineGoOverSeveralRuns)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_RECORD", record);
    const std::string many = scratch_.Folder("many");
    std::vector<std::string> names;
    for (int i = 0; i < 250; ++i) {
        names.push_back(std::to_string(1000 + i) + std::string(146, 'n') + ".exe");
        scratch_.File("many\\" + names.back());
    }
    InFolder inMany(many);
    const PackerRuns runs = PackerRunsFor(rules::ComposeCommand("-t", "*.exe \"a b\"", 7, folder_ + "\\"), many);
    ASSERT_EQ(runs.refusal, PackerRuns::Refusal::None);
    ASSERT_EQ(runs.runs.size(), 2u);
    std::vector<std::string> got;
    std::size_t recorded = 0;
    for (const rules::PackerInvocation& run : runs.runs) {
        PackerProcess process;
        ASSERT_TRUE(process.Start(run)) << process.StartErrorText();
        std::string output, errors;
        process.WaitForEnd(output, errors, kLimit);
        const std::size_t count = rules::PackerArguments(run.arguments).size();
        std::vector<std::string> lines = AwaitLines(record, recorded + 1 + count);
        ASSERT_EQ(lines.size(), recorded + 1 + count);
        EXPECT_EQ(lines[recorded + 1], "-t");
        got.insert(got.end(), lines.begin() + static_cast<long>(recorded) + 2, lines.end());
        recorded = lines.size();
    }
    std::vector<std::string> all = names;
    all.push_back("a b");
    EXPECT_EQ(got, all);

    // One start with all of them: the line is too long, and nothing starts.
    PackerProcess refused;
    EXPECT_FALSE(refused.Start(Command("-t *.exe")));
    EXPECT_EQ(refused.StartError(), ERROR_FILENAME_EXCED_RANGE);
}

// --- what the packer gets of this program: its pipes and its input, nothing else ------------

// Another handle left inheritable here (a pipe's write end): the packer must not hold it,
// or the pipe's reader would wait for the packer's end.
TEST_F(PackerProcessTest, AnInheritableHandleOfOursDoesNotReachThePacker)
{
    const std::string record = scratch_.Path() + "\\record.txt";
    SetVariable("FAKE_UPX_SLEEP", "3");
    SetVariable("FAKE_UPX_RECORD", record);
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inheritable, 0));
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);

    PackerProcess process;
    ASSERT_TRUE(process.Start(Command("a.exe")));
    CloseHandle(write);
    // With every write end closed the read ends at once; the packer is still asleep.
    char byte;
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(read, &byte, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    EXPECT_FALSE(FileExists(record)) << "the pipe ended only with the packer, which held it";
    CloseHandle(read);
    std::string output, errors;
    EXPECT_GT(process.WaitForEnd(output, errors, kLimit).outputBytes, 0u);
}

// Started by a launcher's spawn: this program's start-up record then holds the C
// runtime's table of the launcher's files (standard output and error to the launcher's
// file here), which a packer started with a copy of that record would write its report
// to. The test program starts itself that way, to run one packer.
constexpr char kSpawnedResult[] = "KELPRA_TEST_SPAWNED_RESULT";

TEST_F(PackerProcessTest, DISABLED_RunAsSpawnedByALauncher)
{
    wchar_t resultFile[MAX_PATH];
    if (!GetEnvironmentVariableW(Wide(kSpawnedResult).c_str(), resultFile, MAX_PATH)) {
        GTEST_SKIP() << "started by the launcher test only";
    }
    const Result result = Run(" -V");
    HANDLE file = CreateFileW(resultFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string text = (result.gotOutput ? "1\n" : "0\n") + result.output;
    DWORD n = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(file);
}

TEST_F(PackerProcessTest, ThePackersReportComesToUsWhenALauncherStartedUs)
{
    const std::string launcherOutput = scratch_.Path() + "\\launcher-output.txt";
    const std::string result = scratch_.Path() + "\\result.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE launcherFile = CreateFileW(Wide(launcherOutput).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      &inheritable, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(launcherFile, INVALID_HANDLE_VALUE);
    // The runtime's table: a count, a flag byte for each file (open), then each handle;
    // standard input none, standard output and error the launcher's file.
    constexpr int kFiles = 3;
    constexpr unsigned char kOpen = 0x01;
    std::vector<unsigned char> table(sizeof(int) + kFiles + kFiles * sizeof(HANDLE));
    const int count = kFiles;
    const unsigned char flags[kFiles] = {0, kOpen, kOpen};
    const HANDLE handles[kFiles] = {INVALID_HANDLE_VALUE, launcherFile, launcherFile};
    std::memcpy(table.data(), &count, sizeof count);
    std::memcpy(table.data() + sizeof count, flags, sizeof flags);
    std::memcpy(table.data() + sizeof count + kFiles, handles, sizeof handles);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.cbReserved2 = static_cast<WORD>(table.size());
    startup.lpReserved2 = table.data();
    std::wstring commandLine = L"\"" + Wide(platform::ProgramFileName()) +
                               L"\" --gtest_also_run_disabled_tests"
                               L" --gtest_filter=PackerProcessTest.DISABLED_RunAsSpawnedByALauncher";
    SetEnvironmentVariableW(Wide(kSpawnedResult).c_str(), Wide(result).c_str());
    PROCESS_INFORMATION started{};
    const bool spawned = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &started);
    SetEnvironmentVariableW(Wide(kSpawnedResult).c_str(), nullptr);
    CloseHandle(launcherFile);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    EXPECT_EQ(code, 0u) << ReadFileBytes(launcherOutput);

    EXPECT_EQ(ReadFileBytes(result), "1\nUltimate Packer stand-in\narguments: -V\n");
    // The launched test program's own report goes there; the packer's does not.
    EXPECT_EQ(ReadFileBytes(launcherOutput).find("Ultimate Packer"), std::string::npos)
        << ReadFileBytes(launcherOutput);
}

// --- the pipes: names nobody can take first, open to this user alone -----------------------

// Another program of this machine making pipes of names a run might use: every run fails
// where the names follow a count.
TEST_F(PackerProcessTest, PipesMadeFirstUnderLikelyNamesDoNotStopARun)
{
    std::vector<HANDLE> taken;
    const std::wstring prefix = L"\\\\.\\pipe\\kelpra-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int serial = 0; serial < 2048; ++serial) {
        HANDLE pipe = CreateNamedPipeW((prefix + std::to_wstring(serial)).c_str(), PIPE_ACCESS_INBOUND,
                                       PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) taken.push_back(pipe);
    }
    EXPECT_EQ(taken.size(), 2048u);
    EXPECT_EQ(Run(" -V"), (Result{true, "Ultimate Packer stand-in\narguments: -V\n", ""}));
    for (HANDLE pipe : taken) CloseHandle(pipe);
}

// What the packer's standard output is: a pipe of a name with 128 random bits, whose access
// list lets the user this program runs as open it, and nobody else.
TEST_F(PackerProcessTest, ThePackersPipeIsOfAnUnguessableNameAndOpenToThisUserAlone)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    std::vector<BYTE> user(256);
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size));
    CloseHandle(token);
    char* sidText = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sidText));
    const std::string sid = sidText;
    LocalFree(sidText);

    const std::string described = scratch_.Path() + "\\pipe.txt";
    SetVariable("FAKE_UPX_PIPE", described);
    std::set<std::string> names;
    std::size_t named = 0;
    for (int run = 0; run < 3; ++run) {
        EXPECT_TRUE(Run(" -V").gotOutput);
        const std::vector<std::string> lines = Lines(ReadFileBytes(described));
        ASSERT_EQ(lines.size(), 2u);
        // The system's string form: one entry that allows (A) every access (GA, or all of a
        // file's, FA) to this user's SID.
        EXPECT_TRUE(lines[1] == "D:(A;;GA;;;" + sid + ")" || lines[1] == "D:(A;;FA;;;" + sid + ")")
            << lines[1];
        // Where the system names the pipe (Windows does; Wine may not).
        if (!lines[0].empty()) {
            const std::regex name(R"(\\kelpra-)" + std::to_string(GetCurrentProcessId()) + "-[0-9a-f]{32}");
            EXPECT_TRUE(std::regex_match(lines[0], name)) << lines[0];
            names.insert(lines[0]);
            ++named;
        }
    }
    EXPECT_EQ(names.size(), named) << "two runs' pipes had the same name";
}

}  // namespace
}  // namespace platform
