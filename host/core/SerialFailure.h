// Why a serial device could not be opened, told as the system told it. A port library may pass on only the
// system's text for an error: the number is found again from that text. A device that another program holds
// is told so: a lock file of the UUCP convention names its holder ("LCK..ttyS0"; "LCK..pts_3" for
// /dev/pts/3), and a device opened for one program alone refuses others with EBUSY.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "host/core/SerialLine.h"

namespace SerialFailure {

// The folders where programs put the lock files of serial devices.
const std::vector<std::string>& LockFolders();

// The error number whose system text is `text` ("Is a directory": EISDIR); 0 when no number has it.
int ErrorOfText(const std::string& text);
// The running process that holds `device` by a lock file in one of `folders`; 0 when none does.
pid_t LockHolder(const std::string& device, const std::vector<std::string>& folders = LockFolders());
// A failure of which the port library said `text`, and `error` is its number when the text is none of the
// system's.
CSerialException Failure(const std::string& text, int error);
// The failure to open `device`, of which the port library said `text` and `error` is its number when the
// text is none of the system's.
CSerialException OpenFailure(const std::string& device, const std::string& text, int error,
                             const std::vector<std::string>& folders = LockFolders());

}  // namespace SerialFailure
