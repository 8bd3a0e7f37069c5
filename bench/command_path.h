#pragma once
// What the command path benchmarks share: a stand-in packer that prints 1 KB, the
// yardstick (that packer spawned, read to its end and reaped with plain POSIX calls), and
// the figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double Quantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * (v.size() - 1))];
}

// A program folder of its own with `upx` in it: a script that prints 16 lines of 64 bytes
// with the shell's built-in printf, so no second program starts. Removed at the end.
class StandInFolder {
public:
    StandInFolder()
    {
        dir_ = std::filesystem::temp_directory_path() / ("kelpra-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::string text;
        for (int i = 0; i < 16; ++i) text += std::string(62, static_cast<char>('a' + i)) + "\r\n";
        std::ofstream(Packer()) << "#!/bin/sh\nprintf '%s' '" << text << "'\n";
        std::filesystem::permissions(Packer(), std::filesystem::perms::owner_all);
    }
    ~StandInFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string ProgramFile() const { return (dir_ / "kelpra").string(); }
    std::string Packer() const { return (dir_ / "upx").string(); }

private:
    std::filesystem::path dir_;
};

// The yardstick: spawn, read to the end, reap. Milliseconds, or a negative number when
// the packer could not be started.
inline double BareSpawn(const std::string& packer)
{
    const auto start = Clock::now();
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(packer.c_str()), const_cast<char*>("-V"), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, packer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    char buffer[4096];
    while (::read(fds[0], buffer, sizeof buffer) > 0) {
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return MsBetween(start, Clock::now());
}

inline void PrintSpread(const char* label, const std::vector<double>& ms)
{
    std::printf("  %-34s median %7.3f ms  min %7.3f  p90 %7.3f  max %7.3f\n", label, Median(ms),
                Quantile(ms, 0), Quantile(ms, 0.9), Quantile(ms, 1));
}

// The two sides, taken in turns in one run so that both meet the same machine.
inline void PrintComparison(const char* what, const std::vector<double>& path,
                            const std::vector<double>& bare)
{
    const double p = Median(path), b = Median(bare);
    std::printf("%s: %zu runs each, in turns\n", what, path.size());
    PrintSpread("command path", path);
    PrintSpread("bare spawn, read, reap", bare);
    std::printf("  ratio %.2f, %.3f ms above the bare spawn (medians)\n", p / b, p - b);
}

}  // namespace bench
