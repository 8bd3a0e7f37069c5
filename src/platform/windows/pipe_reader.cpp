/*
 * Keeps at most one overlapped read per pipe into a single 64 KiB buffer; Read collects finished
 * reads and starts the next, while the caller waits on Signal.
 */
#include "platform/windows/pipe_reader.h"

namespace platform {

namespace {

constexpr DWORD kReadChunk = 64 * 1024;

}  // namespace

PipeReader::PipeReader(HANDLE pipe, KeptStream& stream) : pipe(pipe), stream(stream), buffer(kReadChunk)
{
    // A manual-reset event that starts unsignalled; if it cannot be made, Signal falls back to the
    // pipe handle.
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

PipeReader::~PipeReader()
{
    // A pending read still writes into buffer and overlapped, so it must end before they are
    // freed.
    if (reading) Finish(true);
    if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
}

bool PipeReader::Finish(bool cancel)
{
    if (cancel) CancelIoEx(pipe, &overlapped);
    DWORD n = 0;
    // Waits even after a cancel, so the buffer is free again once this returns; a cancelled read
    // reports failure.
    const bool got = GetOverlappedResult(pipe, &overlapped, &n, TRUE);
    reading = false;
    if (got) stream.Take({buffer.data(), n});
    return got;
}

void PipeReader::Read()
{
    while (open) {
        if (reading) {
            DWORD n = 0;
            if (!GetOverlappedResult(pipe, &overlapped, &n, FALSE)) {
                // Still pending; any other failure, such as a broken pipe, ends the pipe.
                if (GetLastError() == ERROR_IO_INCOMPLETE) return;
                reading = false;
                open = false;
                return;
            }
            reading = false;
            stream.Take({buffer.data(), n});
        }
        // A read that completes at once also comes back through GetOverlappedResult on the next
        // pass of the loop.
        if (!ReadFile(pipe, buffer.data(), kReadChunk, nullptr, &overlapped) && GetLastError() != ERROR_IO_PENDING) {
            open = false;
            return;
        }
        reading = true;
    }
}

void PipeReader::TakeHeld()
{
    for (;;) {
        Read();
        if (!reading) return;
        DWORD held = 0;
        const bool empty = !PeekNamedPipe(pipe, nullptr, 0, nullptr, &held, nullptr) || held == 0;
        // An empty pipe cancels the read; a pipe holding data waits for it.
        if (!Finish(empty)) return;
    }
}

}  // namespace platform
