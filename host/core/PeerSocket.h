// The local stream sockets between the copies of a group: connecting to a copy's socket file.
#pragma once

#include <string>

namespace PeerSocket {

// A non-blocking connection to the socket at `path`; -1 when no copy listens there.
int Connect(const std::string& path);

}  // namespace PeerSocket
