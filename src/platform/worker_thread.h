#pragma once
// The thread a packer run goes on, beside the UI thread.

#include <functional>

namespace platform {

// Runs `run` on a thread of its own and returns at once; throws std::system_error when no
// thread can be had. Runs never wait for one another. On Windows a thread whose run is
// over waits for the next run rather than ending: under Wine starting one costs about
// 5 ms, a tenth of a whole short packer command. On Linux, where it costs some 0.05 to
// 0.2 ms, each run has a new thread that ends with it.
void StartWorkerThread(std::function<void()> run);

}  // namespace platform
