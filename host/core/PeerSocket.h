// The local stream sockets between the copies of a group: connecting to a copy's socket file, and asking
// whether a copy answers on it.
#pragma once

#include <string>

namespace PeerSocket {

// A non-blocking connection to the socket at `path`; -1 when no copy listens there.
int Connect(const std::string& path);
// True when a copy listens at `path`.
bool Answers(const std::string& path);

}  // namespace PeerSocket
