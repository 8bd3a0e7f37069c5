#pragma once
// What a run of the packer gives back while it goes, the same on every system: each output
// stream's first bytes kept and every byte counted, and when the run tells what is new.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/packer_process.h"

namespace platform {

// One of the packer's output streams: its first `limit` bytes kept in `kept`, every byte
// counted, so that a flood neither fills the memory nor hides how much came.
class KeptStream {
public:
    KeptStream(std::string& kept, std::size_t limit) : kept_(kept), limit_(limit) {}

    void Take(std::string_view bytes)
    {
        total_ += bytes.size();
        if (kept_.size() < limit_) kept_.append(bytes.substr(0, limit_ - kept_.size()));
    }
    const std::string& Kept() const { return kept_; }
    std::size_t Total() const { return total_; }

private:
    std::string& kept_;
    std::size_t limit_;
    std::size_t total_ = 0;
};

// When a run tells its caller what is new (PackerProcess::WaitForEnd): the standard output
// kept since the last report, or a changed progress, at most once every kReportBatchMs; that
// the time goes, every kReportIntervalMs; the run's first progress frame at once, so that a
// file packed in a tenth of a second shows its progress too.
class PackerReporter {
public:
    // output: standard output's kept bytes as they grow. Where they are not the program's
    // text until the run's end (Windows: the packer's code page), `asItComes` is false and
    // the reports carry none of them.
    PackerReporter(const std::string& output, const PackerReport& report, bool asItComes);

    // After each wake of the wait: tells what is new once its batch is over, or that the
    // time went by. `progress`: the packer's latest, none where it draws none.
    void Tell(const std::optional<rules::PackerProgress>& progress);
    // How long the wait may last before a report is due, in milliseconds: at most `longest`
    // (-1: no bound of its own); -1 where nothing is ever due.
    int Wait(const std::optional<rules::PackerProgress>& progress, int longest) const;
    // The first bytes of the output handed over already.
    std::size_t Reported() const { return reportedBytes_; }

private:
    using Clock = std::chrono::steady_clock;
    bool Changed(const std::optional<rules::PackerProgress>& progress) const;

    const std::string& output_;
    const PackerReport& report_;
    bool asItComes_;
    Clock::time_point reported_ = Clock::now();
    std::size_t reportedBytes_ = 0;
    std::optional<rules::PackerProgress> reportedProgress_;
    bool framed_ = false;  // a progress frame came
};

}  // namespace platform
