// The SIGBUS guard of the mapped shared images: an access behind the end of an object that another process
// shrank is repaired by growing the object back to its size, and the access goes on. A fault outside every
// registered image goes to the handler that was installed before (by default it ends the process).
#pragma once

#include <cstddef>

namespace SharedImageGuard {

// `base` is a mapping of `size` bytes of the object open as `fd`; at most a few images are registered.
// False when no slot is free (the image then runs unguarded).
bool Register(const void* base, size_t size, int fd);
void Unregister(const void* base);
// The faults repaired in the image at `base` since the last call.
int TakeRepairs(const void* base);

}  // namespace SharedImageGuard
