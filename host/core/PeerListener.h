// The socket on which a copy receives the records of the other copies. Either on a thread of its own, or
// hosted by the controller's loop (the copy's main task): then the loop sleeps in one poll on its queue, its
// tick and these sockets, and a record costs one wake-up of one thread. A record is handed on at once (the
// host's entry lock makes the handler safe on either thread). Records the copy sends itself are handed in
// through Deliver() and read the same way. Each connection, and the own records, keep their order; a record
// is handed on only when it is whole.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "host/core/WireRecord.h"

class CPeerListener {
public:
    using RecordHandler = std::function<void(const CWireRecord&)>;

    // `onRecord` and `afterWake` run on the listener's thread (or the hosting loop's): `afterWake` after every
    // wake-up once reading has started, and after `idleMs` without one.
    CPeerListener(RecordHandler onRecord, std::function<void()> afterWake, int idleMs);
    // The report of a record that is not handed on.
    static void LogDrop(const std::string& why);
    ~CPeerListener();
    CPeerListener(const CPeerListener&) = delete;
    CPeerListener& operator=(const CPeerListener&) = delete;

    // Listens at `path`, accessible to this user only, replacing a socket file left behind by a copy that
    // has ended. Connections wait in the backlog until Start().
    bool Listen(const std::string& path, std::string& error);
    // Reading begins (once): on a thread of the listener's own, or in the hosting loop.
    void Start();
    // On the reading thread (in `afterWake`): whether the socket file is still the one this listener made.
    // One that was removed (or replaced) is made again; `report` says what happened.
    enum class SocketCheck { Intact, Remade, Failed };
    SocketCheck CheckSocket(std::string& report);
    // Bytes of records this copy sends itself; any thread. A burst wakes the listener once.
    void Deliver(const uint8_t* bytes, size_t count);
    // Stops the reading and removes the socket file; the listener's own thread is joined and every
    // connection dropped. A hosting loop drops them itself at its next wake-up.
    void Close();

    // The reading happens in a hosting loop from Start() on (see HostedWait); before the loop runs. While the
    // loop's deadline is at most `lingerMs` away, and for `lingerMs` after a look that found records, records
    // wait in their sockets and are read when the loop wakes: they cost no wake-up of their own then (one per
    // `lingerMs` at most), and wait `lingerMs` at most.
    void Host(int lingerMs) {
        m_hosted = true;
        m_lingerNs = static_cast<int64_t>(lingerMs) * 1000000;
    }
    // The wait hook of a hosting loop (the framework's wait and ready functions, `listener` this object):
    // its queue's descriptor `queueFd` is polled with the sockets, to `deadline` at most. Set it before the
    // loop runs and before Start(); the listener then outlives the loop.
    static uint8_t HostedWait(void* listener, int queueFd, const timespec* deadline);
    static void HostedReady(void* listener);

private:
    struct CConnection {
        int fd;
        CFrameReader reader;
    };

    void Run();
    // Notes which file the socket at m_path is.
    void NoteSocketFile();
    // Polls the wake-up descriptor, the sockets once reading has started, and `extraFd` (-1: none) until one
    // is ready, `deadline` (CLOCK_MONOTONIC, null: none) or the idle time passes; false once stopped.
    bool Poll(int extraFd, const timespec* deadline);
    // One ppoll of m_polled[from, to); false when poll fails.
    bool PollSome(size_t from, size_t to, const timespec* timeout);
    // Handles what Poll found ready.
    void Handle();
    void DropConnections();
    void Wake();
    void Accept();
    // False when the connection has ended.
    bool Read(CConnection& connection);
    void TakeOwnRecords();
    void Feed(CFrameReader& reader, const uint8_t* bytes, size_t count);

    RecordHandler m_onRecord;
    std::function<void()> m_afterWake;
    int m_idleMs;
    std::string m_path;
    int m_listenFd = -1;
    dev_t m_socketDevice = 0;  // the socket file made at m_path
    ino_t m_socketInode = 0;
    bool m_socketLost = false;  // it could not be made again, and that was reported
    int m_wakeFd = -1;          // an eventfd: own records, or the stop
    std::thread m_thread;
    // The reading thread's (the listener's own or the hosting loop's):
    std::vector<CConnection> m_connections;
    CFrameReader m_ownReader;
    std::vector<pollfd> m_polled;  // the last poll: [extra,] wake-up, then listen and connections when reading
    size_t m_firstSocket = 0;      // the wake-up descriptor's index in m_polled
    bool m_reading = false;        // m_polled holds the sockets
    bool m_hosted = false;
    int64_t m_lingerNs = 0;
    int64_t m_foundAt = -1;  // when the last look found a connection ready (CLOCK_MONOTONIC, ns), else -1

    std::mutex m_mutex;
    std::vector<uint8_t> m_own;  // own records not read yet
    bool m_stop = false;
    bool m_started = false;
};
