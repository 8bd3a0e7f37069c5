#pragma once
// This process's file descriptors around the packer's start.

namespace platform {

// Closes a descriptor that is open and marks it closed (-1). Never retried: on Linux the
// descriptor is gone even on EINTR.
void CloseFd(int& fd);

// Moves a descriptor above standard input, output and error (keeping close-on-exec), so
// that setting up the child's standard output cannot overwrite its standard error or the
// other way round. -1 when that fails; the descriptor given is closed then.
int AboveStandardStreams(int fd);

// The highest descriptor this process can hold.
int HighestDescriptor();

// Closes every descriptor from 3 up but `keep`, in a child between vfork and exec: only
// plain system calls, nothing that allocates or takes a lock. Descriptors this process
// inherited without close-on-exec (from a shell or a launcher) would otherwise reach the
// packer. `highest` is the last descriptor there can be, for kernels without close_range.
void CloseInheritedDescriptors(int keep, int highest);

}  // namespace platform
