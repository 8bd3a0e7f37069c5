// What a packing run costs before the packer starts, for the stop's sake: the facts of each
// file and of the first free name of the packer's beside it, for a run of many files.
// Usage: run_files_bench [files]   (default 1000). Prints figures only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/run_files.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path dir = fs::temp_directory_path() / ("kelpra-run-files-bench-" + std::to_string(stamp));
    fs::create_directories(dir);
    fs::current_path(dir);
    std::vector<std::string> args{"-7"};
    for (int i = 0; i < files; ++i) {
        const std::string name = "file" + std::to_string(i) + ".exe";
        std::ofstream(name) << "MZ";
        args.push_back(name);
    }
    using Clock = std::chrono::steady_clock;
    for (int round = 0; round < 3; ++round) {
        std::vector<double> ms;
        for (int i = 0; i < 21; ++i) {
            const auto begin = Clock::now();
            // Read in the run's working folder, as the window hands it over.
            const core::RunFiles run(args, dir.string() + "/");
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%d files: %.3f ms (median of 21)\n", files, ms[10]);
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
}
