#pragma once
// One run of the packer through PackerProcess, as the worker makes it, for the process
// tests of every system.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/invocation.h"
#include "../support/stand_in.h"
#include "platform/packer_process.h"

namespace testing_support {

constexpr std::size_t kOutputLimit = 4000;

struct PackerResult {
    bool gotOutput = false;
    std::string output;
    std::string errors;  // what came on standard error
    bool operator==(const PackerResult&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const PackerResult& r)
    {
        return os << (r.gotOutput ? "output " : "no output ") << ::testing::PrintToString(r.output)
                  << ", errors " << ::testing::PrintToString(r.errors);
    }
};

// Starts the packer and waits for its end, telling how it ended in `end` where given; a
// start that fails is a test failure.
inline PackerResult RunPacker(const rules::PackerInvocation& command,
                              platform::PackerEnd* end = nullptr)
{
    PackerResult result;
    platform::PackerProcess process;
    if (!process.Start(command)) {
        ADD_FAILURE() << "the packer did not start: " << command.program;
        return result;
    }
    const platform::PackerEnd ended = process.WaitForEnd(result.output, result.errors, kOutputLimit);
    result.gotOutput = ended.outputBytes > 0;
    if (end != nullptr) *end = ended;
    return result;
}

// What the process tests' fixture is on every system; each system's packer_fixture.h adds
// the stand-in packer, the environment and a scratch folder.
class PackerTestBase : public ::testing::Test {
protected:
    using Result = PackerResult;
    static constexpr std::size_t kLimit = kOutputLimit;

    // The packer's path as the window composes it.
    virtual std::string PackerPath() const = 0;
    // The packer with these arguments, written as in the file-name field.
    rules::PackerInvocation Command(const std::string& arguments = "") const
    {
        return Invocation(PackerPath(), arguments);
    }
    // The environment the stand-in inherits.
    virtual void SetVariable(const char* name, const std::string& value) const = 0;
    // Writes a file in the test's folder and returns its full path.
    virtual std::string ScratchFile(const std::string& name, const std::string& bytes) const = 0;
    // A file's bytes; none where there is no file.
    virtual std::string ReadBytes(const std::string& path) const = 0;
    // Whether the process of that id ends within 2 s; one that does not is ended then.
    virtual bool EndsSoon(unsigned long pid) const = 0;
    // Whether the process of that id still runs (has not ended).
    virtual bool Runs(unsigned long pid) const = 0;
    // Ends the process of that id.
    virtual void EndProcess(unsigned long pid) const = 0;
    // The full path of a name in the test's folder, where nothing is written.
    virtual std::string ScratchPath(const std::string& name) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // What this program holds open: its descriptors, its handles.
    virtual std::size_t OpenCount() const = 0;

    // A packer that cannot be started, and why.
    struct Unstartable {
        const char* what;
        std::string program;
        std::string arguments;
        int error;           // the system's error number; 0: any but 0
        std::string reason;  // the text exactly; empty: any of the system's own words
    };
    // This system's refusals, with what they need made in the test's folder.
    virtual std::vector<Unstartable> UnstartableCases() const = 0;
    // Arguments that the packer takes at the edge of what a start allows.
    virtual std::string LongestStartableArguments() const = 0;

    // Waits up to ten seconds for a file the stand-in writes to hold at least `lines` lines;
    // gives them as the program's text.
    std::vector<std::string> AwaitLines(const std::string& path, std::size_t lines) const
    {
        for (int i = 0; i < 200 && Lines(ReadBytes(path)).size() < lines; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Lines(FromStandIn(ReadBytes(path)));
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Runs the packer with these arguments after its path and waits for its end.
    Result Run(const std::string& arguments, platform::PackerEnd* end = nullptr) const
    {
        return RunPacker(Command(arguments), end);
    }

    // Makes the stand-in print exactly these bytes.
    void PrintBytes(const std::string& bytes) const
    {
        SetVariable("FAKE_UPX_STDOUT", ScratchFile("stdout.bin", bytes));
    }
};

}  // namespace testing_support
