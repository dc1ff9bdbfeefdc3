// The connections on which a copy sends records to the copies 1..4. Send writes on the calling thread (any
// thread) and never waits: a copy that is not running gets nothing, and no connection is tried while its
// socket file is missing. Records to the copy's own instance go to the own listener without a socket; the
// own group message, which only queues events for the controller, is handed on at once on the sending
// thread, so that it costs the listener no wake-up (several a second otherwise).
// What a busy copy's socket does not take at once waits in order behind it, and a thread of the sender's
// (started the first time it is needed, asleep while nothing waits) writes it as the socket drains. A copy
// that stops reading loses its connection once kMaxBacklog bytes wait; the next record connects anew. A
// connection found lost by a record (its copy ended, and may have started again under the same number) is
// made anew once for that record.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/core/PeerTransport.h"

class CPeerListener;

class CPeerSender : public CPeerTransport {
public:
    static constexpr size_t kMaxBacklog = 1024 * 1024;

    // `socketPaths[n]` is the socket file of instance n (1..4).
    explicit CPeerSender(const std::array<std::string, 5>& socketPaths);
    ~CPeerSender() override;
    CPeerSender(const CPeerSender&) = delete;
    CPeerSender& operator=(const CPeerSender&) = delete;

    void Send(int8_t instance, const CWireRecord& record) override;
    // Records to `instance` go to `own` from now on, and group messages to `groupMessage` (set before any
    // Send). Both read the bytes as from a socket, so a record the listener would drop is dropped here too.
    void SetOwn(int8_t instance, CPeerListener* own, std::function<void(const CWireRecord&)> groupMessage);

private:
    struct CLink {
        int fd = -1;
        std::vector<uint8_t> backlog;  // bytes the socket did not take yet
    };

    enum class WriteResult : uint8_t { TAKEN, LOST, OVERFLOWED };

    bool Connect(CLink& link, const std::string& path);
    // Under the lock: the bytes are sent or wait in the backlog; or the connection is lost; or the backlog
    // has grown past kMaxBacklog.
    WriteResult Write(CLink& link, const uint8_t* bytes, size_t count);
    void Flush();
    bool AnyBacklog() const;
    static void Drop(CLink& link);

    std::array<std::string, 5> m_socketPaths;
    int8_t m_ownInstance = 0;
    CPeerListener* m_own = nullptr;
    std::function<void(const CWireRecord&)> m_ownGroupMessage;
    std::mutex m_mutex;
    std::array<CLink, 5> m_links;  // by instance 1..4
    std::condition_variable m_backlogged;
    std::thread m_flusher;
    bool m_stop = false;
};
