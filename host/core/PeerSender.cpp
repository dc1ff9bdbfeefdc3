#include "host/core/PeerSender.h"

#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/core/IoPoints.h"
#include "host/core/PeerListener.h"
#include "host/core/PeerSocket.h"

namespace {

// The flusher looks at the stop request at least this often while it waits for a socket.
constexpr int kFlushPollMs = 100;

// What the socket takes of `count` bytes without waiting; -1 when the connection is lost.
ssize_t SendSome(int fd, const uint8_t* bytes, size_t count) {
    size_t sent = 0;
    while (sent < count) {
        const ssize_t n = send(fd, bytes + sent, count - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else if (n == 0 || errno != EINTR) {
            return -1;
        }
    }
    return static_cast<ssize_t>(sent);
}

}  // namespace

CPeerSender::CPeerSender(const std::array<std::string, 5>& socketPaths) : m_socketPaths(socketPaths) {}

CPeerSender::~CPeerSender() {
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
    }
    m_backlogged.notify_all();
    if (m_flusher.joinable()) m_flusher.join();
    for (CLink& link : m_links) Drop(link);
}

void CPeerSender::SetOwn(int8_t instance, CPeerListener* own, std::function<void(const CWireRecord&)> groupMessage) {
    m_ownInstance = instance;
    m_own = own;
    m_ownGroupMessage = std::move(groupMessage);
}

void CPeerSender::Send(int8_t instance, const CWireRecord& record) {
    if (!HostIo::IsInstance(instance)) return;
    const std::vector<uint8_t> bytes = EncodeRecord(record);
    if (instance == m_ownInstance && record.message == HostWire::WM_COPYDATA && m_ownGroupMessage) {
        CFrameReader().Feed(bytes.data(), bytes.size(), m_ownGroupMessage, CPeerListener::LogDrop);
        return;
    }
    if (instance == m_ownInstance && m_own != nullptr) return m_own->Deliver(bytes.data(), bytes.size());
    const auto n = static_cast<size_t>(instance);
    const std::lock_guard<std::mutex> hold(m_mutex);
    CLink& link = m_links[n];
    const bool kept = link.fd >= 0;
    if (!kept && !Connect(link, m_socketPaths[n])) return;
    WriteResult written = Write(link, bytes.data(), bytes.size());
    // A copy that ended since the last record is found out here: the record goes to the copy that may have
    // started since under the same number, on a new connection.
    if (written == WriteResult::LOST && kept) {
        Drop(link);
        if (!Connect(link, m_socketPaths[n])) return;
        written = Write(link, bytes.data(), bytes.size());
    }
    if (written != WriteResult::TAKEN) return Drop(link);
    if (link.backlog.empty()) return;
    if (!m_flusher.joinable()) m_flusher = std::thread([this] { Flush(); });
    m_backlogged.notify_one();
}

bool CPeerSender::Connect(CLink& link, const std::string& path) {
    // No socket file, no copy: a cheap look instead of a connection attempt on every record.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    link.fd = PeerSocket::Connect(path);
    link.backlog.clear();
    return link.fd >= 0;
}

CPeerSender::WriteResult CPeerSender::Write(CLink& link, const uint8_t* bytes, size_t count) {
    // Bytes that wait go first; a record is copied only when the socket does not take it all.
    if (link.backlog.empty()) {
        const ssize_t sent = SendSome(link.fd, bytes, count);
        if (sent < 0) return WriteResult::LOST;
        link.backlog.assign(bytes + sent, bytes + count);
        return WriteResult::TAKEN;
    }
    link.backlog.insert(link.backlog.end(), bytes, bytes + count);
    const ssize_t sent = SendSome(link.fd, link.backlog.data(), link.backlog.size());
    if (sent < 0) return WriteResult::LOST;
    link.backlog.erase(link.backlog.begin(), link.backlog.begin() + sent);
    return link.backlog.size() <= kMaxBacklog ? WriteResult::TAKEN : WriteResult::OVERFLOWED;
}

bool CPeerSender::AnyBacklog() const {
    for (const CLink& link : m_links) {
        if (!link.backlog.empty()) return true;
    }
    return false;
}

// The flusher's thread: asleep until bytes wait, then writes them as the sockets take them.
void CPeerSender::Flush() {
    pthread_setname_np(pthread_self(), "peer-flusher");
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_backlogged.wait(hold, [this] { return m_stop || AnyBacklog(); });
        if (m_stop) return;
        std::vector<pollfd> waiting;
        for (const CLink& link : m_links) {
            if (!link.backlog.empty()) waiting.push_back({link.fd, POLLOUT, 0});
        }
        hold.unlock();
        poll(waiting.data(), waiting.size(), kFlushPollMs);
        hold.lock();
        for (CLink& link : m_links) {
            if (!link.backlog.empty() && Write(link, nullptr, 0) != WriteResult::TAKEN) Drop(link);
        }
    }
}

void CPeerSender::Drop(CLink& link) {
    if (link.fd >= 0) close(link.fd);
    link.fd = -1;
    link.backlog.clear();
}
