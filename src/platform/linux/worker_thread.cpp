/*
 * Runs the given function on a new thread that is detached at once and never joined.
 */
#include "platform/worker_thread.h"

#include <thread>

namespace platform {

void StartWorkerThread(std::function<void()> run) { std::thread(std::move(run)).detach(); }

}  // namespace platform
