// How soon a run is over once the packer has ended: starts a packer that ends at once
// (/bin/true, then the stand-in) many times and prints the spread of Start..WaitForEnd.
// Usage: packer_end_latency_bench [runs]   (default 200). Prints figures only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/packer_process.h"

namespace {

void Measure(const char* label, const rules::PackerInvocation& command, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        platform::PackerProcess process;
        if (!process.Start(command)) {
            std::fprintf(stderr, "%s: could not be started\n", label);
            return;
        }
        std::string output;
        std::string errors;
        process.WaitForEnd(output, errors, 4000);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    std::printf("%-22s runs %d  median %.2f ms  p95 %.2f ms  max %.2f ms\n", label, runs, at(0.5),
                at(0.95), ms.back());
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    Measure("/bin/true", {"/bin/true", {}}, runs);
    Measure("stand-in packer -V", {KELPRA_FIXTURES "/fake-upx", {{{"-V", false, {}}, {"-V"}}}}, runs);
    return 0;
}
