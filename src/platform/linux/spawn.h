#pragma once
// Starting the packer as a child process, without a shell.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts args[0] in `folder` (where not empty) with its standard input on `inFd`, its
// standard output on `outFd` and its standard error on `errFd` (all above the standard
// streams), in the environment `env`;
// the pid, or -1 with the reason in `error` and `inFolder` set where the folder could not
// be entered. No PATH search and no retry through /bin/sh
// for a file that is not a program. The child's stack limit is raised where the kernel
// would not take so long an argument list under the current one.
//
// The packer starts as from a terminal, whatever this process blocks, but with SIGPIPE
// ignored: a packer whose reader has gone (the window closed during a run) then sees its
// writes fail with EPIPE and carries on, as on Windows, instead of dying halfway through
// a file. posix_spawn can only reset a signal to its default, so the child sets itself up
// the way posix_spawn does it inside: vfork, which copies nothing of this process (a
// fork of the whole program costs milliseconds and stalls the window meanwhile).
pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, char* const* env, int inFd, int outFd,
            int errFd, int& error, bool& inFolder);

}  // namespace platform
