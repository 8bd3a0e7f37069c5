#pragma once
// The wait for a started packer's end on Linux: both output streams drained as data comes,
// so that a child that fills either never blocks; the stop carried out; the run's reports
// told; then the child reaped.

#include <sys/types.h>
#include <vector>

#include "platform/linux/output_pipe.h"
#include "platform/linux/process_group.h"
#include "platform/packer_capture.h"
#include "platform/stop_request.h"
#include "rules/terminal_output.h"

namespace platform {

// The started child as the wait sees it.
struct RunningChild {
    pid_t pid = -1;   // -1 once reaped
    int pidfd = -1;   // -1 on an old kernel: its end is then looked for now and then
    int wakeFd = -1;  // an eventfd that wakes the wait for a stop
};

class PackerWait {
public:
    // terminal: where standard output is a terminal, what it draws (its progress).
    PackerWait(RunningChild& child, StopRequest& stop, ProcessGroup& group, OutputPipe& out, OutputPipe& err,
               PackerReporter& reporter, const rules::TerminalOutput& terminal);

    // Waits until the child has ended by itself or by the stop, and reaps it: how it ended,
    // and whether a stop ended it. Wakes as soon as the child ends; what a grandchild still
    // holding a pipe writes later is not waited for.
    PackerEnd Run();

private:
    // True once the child is gone, with how it ended in end_; with block false it only
    // looks.
    bool Reap(bool block);
    // How long a poll may wait: until the packer's end, a held packer's next look or a
    // stopped packer's time is up (-1: no bound).
    int PollTimeout();
    // Takes the wake of a stop.
    void Woken();

    RunningChild& child_;
    StopRequest& stop_;
    ProcessGroup& group_;
    OutputPipe& out_;
    OutputPipe& err_;
    PackerReporter& reporter_;
    const rules::TerminalOutput& terminal_;
    std::vector<char> buffer_;
    PackerEnd end_;
    bool stopAsked_ = false;  // as it was when the child was reaped
};

}  // namespace platform
