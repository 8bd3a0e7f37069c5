#pragma once
// One of the packer's output pipes read on Windows without a thread of its own.

#include <vector>
#include <windows.h>

#include "platform/packer_capture.h"

namespace platform {

// One overlapped read at a time, whose event is waited for beside the packer's end, so that
// a packer filling either pipe never blocks. What comes goes to a kept stream.
struct PipeReader {
    PipeReader(HANDLE pipe, KeptStream& stream);
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    HANDLE pipe;
    KeptStream& stream;
    OVERLAPPED overlapped{};
    bool reading = false;  // a read is under way
    bool open = true;      // the pipe has not ended
    std::vector<char> buffer;

    // What signals the read's end: its event, or the pipe itself without one.
    HANDLE Signal() const { return overlapped.hEvent != nullptr ? overlapped.hEvent : pipe; }
    // Ends the read under way, cancelled or waited for; false once nothing came.
    bool Finish(bool cancel);
    // Takes the reads that are done and starts the next, until one has to wait or the pipe
    // has ended (every write end closed).
    void Read();
    // Once the packer has ended: takes what the pipe holds now and no more, so that a
    // grandchild still holding the write end cannot keep the reader waiting.
    void TakeHeld();
};

}  // namespace platform
