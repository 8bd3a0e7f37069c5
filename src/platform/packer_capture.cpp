/*
 * Decides when a running packer's caller hears what is new. Tell is called on each wake and
 * reports when due; Wait gives how long the next wait may last. Both judge from the time of the
 * last report and from what has changed since then, sharing the last reported progress and byte
 * count.
 */
#include "platform/packer_capture.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::chrono::milliseconds kInterval{PackerProcess::kReportIntervalMs};
constexpr std::chrono::milliseconds kBatch{PackerProcess::kReportBatchMs};

}  // namespace

PackerReporter::PackerReporter(const std::string& output, const PackerReport& report, bool asItComes)
    : output_(output), report_(report), asItComes_(asItComes)
{
}

bool PackerReporter::Changed(const std::optional<rules::PackerProgress>& progress) const
{
    return (asItComes_ && output_.size() != reportedBytes_) || progress != reportedProgress_;
}

void PackerReporter::Tell(const std::optional<rules::PackerProgress>& progress)
{
    // Only the first progress frame skips the timing; framed_ stays set after that, even where no
    // report is given.
    const bool firstFrame = !framed_ && progress.has_value();
    framed_ = framed_ || firstFrame;
    if (!report_) return;
    const auto now = Clock::now();
    const bool due = firstFrame || now - reported_ >= kInterval;
    // Not due yet: report only when something changed and at least the batch time has passed since
    // the last report.
    if (!due && (!Changed(progress) || now - reported_ < kBatch)) return;
    reported_ = now;
    reportedProgress_ = progress;
    std::string_view fresh;
    if (asItComes_) {
        fresh = std::string_view(output_).substr(reportedBytes_);
        reportedBytes_ = output_.size();
    }
    report_(fresh, reportedProgress_);
}

int PackerReporter::Wait(const std::optional<rules::PackerProgress>& progress, int longest) const
{
    if (!report_) return longest;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        reported_ + (Changed(progress) ? kBatch : kInterval) - Clock::now());
    // One more millisecond: a wait cut to whole milliseconds would wake just before.
    const int ms = static_cast<int>(std::max<long long>(0, left.count()) + 1);
    // With 30 ms left, the wait is 31 ms; a `longest` of 10 makes it 10, and -1 keeps 31.
    return longest < 0 ? ms : std::min(longest, ms);
}

}  // namespace platform
