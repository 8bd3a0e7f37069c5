// How long the stand-in packer takes to pour a flood of output through PackerProcess,
// and whether memory stays flat while only the first bytes up to the worker's limit are kept.
// Usage: packer_flood_bench [bytes]   (default 100000000). Prints figures only.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include "core/UPXThrd.h"
#include "platform/packer_process.h"

namespace {

long PeakKiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string bytes = argc > 1 ? argv[1] : "100000000";
    setenv("FAKE_UPX_FLOOD", bytes.c_str(), 1);
    const long peakBefore = PeakKiB(RUSAGE_SELF);

    const auto start = std::chrono::steady_clock::now();
    platform::PackerProcess process;
    if (!process.Start({KELPRA_FIXTURES "/fake-upx", {{{"-d", false, {}}, {"-d"}}, {{"flood.exe", false, {}}, {"flood.exe"}}}})) {
        std::fprintf(stderr, "the stand-in packer could not be started\n");
        return 1;
    }
    std::string output;
    std::string errors;
    const bool gotOutput = process.WaitForEnd(output, errors, core::TUPXThread::OutputLimit).outputBytes > 0;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double megabytes = std::strtod(bytes.c_str(), nullptr) / 1e6;
    std::printf("flood of %s bytes: %.3f s (%.0f MB/s), output %s, kept %zu bytes\n",
                bytes.c_str(), seconds, megabytes / seconds, gotOutput ? "read" : "none",
                output.size());
    std::printf("peak RSS: %ld KiB before the run, %ld KiB after (packer side: %ld KiB)\n",
                peakBefore, PeakKiB(RUSAGE_SELF), PeakKiB(RUSAGE_CHILDREN));
    return 0;
}
