#pragma once
// One run of the packer through PackerProcess, as the worker makes it, for the process
// tests of every system.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
