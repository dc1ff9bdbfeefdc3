// What only the user running a copy can reach: the check that a file, folder or shared-memory object belongs
// to this user and grants nobody else access, and the folder of the copies' lock file and sockets.
#pragma once

#include <string>
#include <sys/stat.h>

// Empty when `status` belongs to this user and gives group and others no access; else what is wrong.
std::string UserOnlyProblem(const struct stat& status);

// The folder of the lock file and of the sockets "VellomarinGUI - n": $XDG_RUNTIME_DIR when it is set, else
// the folder "VellomarinGUI-<uid>" in $TMPDIR (else /tmp).
std::string RuntimeFolder();
// Makes the folder when it is missing (mode 0700) and checks that it is a folder of this user's own that no
// one else can reach; false with `error` set otherwise.
bool PrepareRuntimeFolder(std::string& error);
