// The socket on which a copy receives the records of the other copies, read on a thread of its own: a record
// that arrives wakes that thread only, and it hands the record on at once (the host's entry lock makes the
// handler safe there). Records the copy sends itself are handed in through Deliver() and read the same way.
// Each connection, and the own records, keep their order; a record is handed on only when it is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/core/WireRecord.h"

class CPeerListener {
public:
    using RecordHandler = std::function<void(const CWireRecord&)>;

    // `onRecord` and `afterWake` run on the listener's thread: `afterWake` after every wake-up, and after
    // `idleMs` without one.
    CPeerListener(RecordHandler onRecord, std::function<void()> afterWake, int idleMs);
    // The report of a record that is not handed on.
    static void LogDrop(const std::string& why);
    ~CPeerListener();
    CPeerListener(const CPeerListener&) = delete;
    CPeerListener& operator=(const CPeerListener&) = delete;

    // Listens at `path`, accessible to this user only, replacing a socket file left behind by a copy that
    // has ended. Connections wait in the backlog until Start().
    bool Listen(const std::string& path, std::string& error);
    // The thread begins to read (once).
    void Start();
    // Bytes of records this copy sends itself; any thread. A burst wakes the listener once.
    void Deliver(const uint8_t* bytes, size_t count);
    // Stops the thread, drops every connection and removes the socket file.
    void Close();

private:
    struct CConnection {
        int fd;
        CFrameReader reader;
    };

    void Run();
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
    int m_wakeFd = -1;  // an eventfd: own records, or the stop
    std::thread m_thread;
    std::vector<CConnection> m_connections;  // the listener thread's

    std::mutex m_mutex;
    std::vector<uint8_t> m_own;  // own records not read yet
    bool m_stop = false;
    CFrameReader m_ownReader;  // the listener thread's
};
