// The socket "VellomarinGUI - n" in the runtime folder (UserOnly.h) on which copy n receives the records of the
// other copies (and its own), and the names of the sockets of all four. The records are read on the
// listener's own thread or in the controller's loop, never on the window's.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

#include "host/core/PeerListener.h"

class CPeerServer {
public:
    // The socket name of instance n, the copy's window title as well.
    static QString Title(int instance);
    // The socket files of the instances 1..4, by instance.
    static std::array<std::string, 5> SocketPaths();

    // See CPeerListener: both run on the reading thread.
    CPeerServer(CPeerListener::RecordHandler onRecord, std::function<void()> afterWake, int idleMs);

    // Listens as `instance`, replacing a socket left behind by a copy that has ended; records wait until
    // Start().
    bool Listen(int instance, QString& error);
    void Start() { m_listener.Start(); }
    void Close() { m_listener.Close(); }
    CPeerListener& Listener() { return m_listener; }

private:
    CPeerListener m_listener;
};
