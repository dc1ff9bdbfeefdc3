#include "host/core/PeerListener.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "host/core/HostCore.h"

namespace {

constexpr int kBacklog = 16;
constexpr size_t kReadChunk = 4096;
constexpr timespec kNoWait{0, 0};

std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

int64_t ToNs(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ToNs(now);
}

// A socket at `path` that only this user can connect to: bound in a private directory, restricted there,
// then moved into place, so that no one connects before it is restricted.
int BindUserOnly(const std::string& path, std::string& error) {
    sockaddr_un address{};
    const std::string directory = path.substr(0, path.rfind('/') + 1);
    std::string privateDir = directory + ".vellomarin-XXXXXX";
    if (mkdtemp(privateDir.data()) == nullptr) {
        error = Failure("cannot make a directory beside " + path);
        return -1;
    }
    const std::string bound = privateDir + "/socket";
    if (bound.size() >= sizeof address.sun_path || path.size() >= sizeof address.sun_path) {
        rmdir(privateDir.c_str());
        error = "the socket path " + path + " is too long";
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bound.c_str(), bound.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0;
    if (!ok) error = Failure("cannot make a socket");
    if (ok && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = Failure("cannot bind " + path);
        ok = false;
    }
    if (ok && chmod(bound.c_str(), S_IRUSR | S_IWUSR) != 0) {
        error = Failure("cannot restrict " + path);
        ok = false;
    }
    if (ok && listen(fd, kBacklog) != 0) {
        error = Failure("cannot listen on " + path);
        ok = false;
    }
    if (ok && rename(bound.c_str(), path.c_str()) != 0) {
        error = Failure("cannot place the socket at " + path);
        ok = false;
    }
    unlink(bound.c_str());
    rmdir(privateDir.c_str());
    if (!ok && fd >= 0) close(fd);
    return ok ? fd : -1;
}

}  // namespace

void CPeerListener::LogDrop(const std::string& why) { HostLog("dropped a record: " + why); }

CPeerListener::CPeerListener(RecordHandler onRecord, std::function<void()> afterWake, int idleMs)
    : m_onRecord(std::move(onRecord)),
      m_afterWake(std::move(afterWake)),
      m_idleMs(idleMs),
      m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CPeerListener::~CPeerListener() {
    Close();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

bool CPeerListener::Listen(const std::string& path, std::string& error) {
    if (m_wakeFd < 0) {
        error = "cannot make an event descriptor";
        return false;
    }
    // Called holding the number whose socket this is: a socket file found now is one an ended copy left.
    unlink(path.c_str());
    m_listenFd = BindUserOnly(path, error);
    if (m_listenFd < 0) return false;
    m_path = path;
    NoteSocketFile();
    return true;
}

void CPeerListener::NoteSocketFile() {
    struct stat status {};
    if (stat(m_path.c_str(), &status) != 0) return;
    m_socketDevice = status.st_dev;
    m_socketInode = status.st_ino;
}

CPeerListener::SocketCheck CPeerListener::CheckSocket(std::string& report) {
    if (m_path.empty() || m_listenFd < 0) return SocketCheck::Intact;
    struct stat status {};
    const bool present = stat(m_path.c_str(), &status) == 0;
    if (present && S_ISSOCK(status.st_mode) && status.st_dev == m_socketDevice && status.st_ino == m_socketInode) {
        return SocketCheck::Intact;
    }
    const std::string what = present ? "was replaced" : "was removed";
    std::string error;
    const int fd = BindUserOnly(m_path, error);
    if (fd < 0) {
        // Said once; the next checks try again.
        if (m_socketLost) return SocketCheck::Intact;
        m_socketLost = true;
        report = "the socket " + m_path + " " + what + " and cannot be made again (" + error +
                 "): the other copies cannot reach this one";
        return SocketCheck::Failed;
    }
    m_socketLost = false;
    // Connections made before go on, those waiting to be taken as well; new ones come to the new socket.
    Accept();
    close(m_listenFd);
    m_listenFd = fd;
    NoteSocketFile();
    report = "the socket " + m_path + " " + what + " by another process: made again";
    return SocketCheck::Remade;
}

void CPeerListener::Start() {
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_started || m_stop) return;
        m_started = true;
    }
    // A hosting loop polls the sockets from its next wake-up on.
    if (m_hosted) return Wake();
    if (m_listenFd >= 0) m_thread = std::thread([this] { Run(); });
}

void CPeerListener::Deliver(const uint8_t* bytes, size_t count) {
    bool first = false;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_stop) return;
        first = m_own.empty();
        m_own.insert(m_own.end(), bytes, bytes + count);
    }
    if (first) Wake();
}

void CPeerListener::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CPeerListener::Close() {
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
        m_own.clear();
    }
    if (m_hosted) {
        // The descriptors are the hosting loop's: it drops them at its next wake-up.
        Wake();
    } else {
        if (m_thread.joinable()) {
            Wake();
            m_thread.join();
        }
        DropConnections();
    }
    if (!m_path.empty()) {
        unlink(m_path.c_str());
        m_path.clear();
    }
}

void CPeerListener::DropConnections() {
    for (const CConnection& connection : m_connections) close(connection.fd);
    m_connections.clear();
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
    }
}

uint8_t CPeerListener::HostedWait(void* listener, int queueFd, const timespec* deadline) {
    auto* me = static_cast<CPeerListener*>(listener);
    me->Poll(queueFd, deadline);
    return !me->m_polled.empty() && me->m_polled[0].fd == queueFd && (me->m_polled[0].revents & POLLIN) != 0 ? 1 : 0;
}

void CPeerListener::HostedReady(void* listener) { static_cast<CPeerListener*>(listener)->Handle(); }

void CPeerListener::Run() {
    pthread_setname_np(pthread_self(), "peer-listener");
    while (Poll(-1, nullptr)) Handle();
}

bool CPeerListener::Poll(int extraFd, const timespec* deadline) {
    bool stop = false;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        stop = m_stop;
        m_reading = m_started && !stop;
    }
    if (stop && m_hosted) DropConnections();
    m_polled.clear();
    if (extraFd >= 0) m_polled.push_back({extraFd, POLLIN, 0});
    m_firstSocket = m_polled.size();
    if (!stop) m_polled.push_back({m_wakeFd, POLLIN, 0});
    if (m_reading) {
        // A listen descriptor of -1 (not listening) is passed over by poll.
        m_polled.push_back({m_listenFd, POLLIN, 0});
        for (const CConnection& connection : m_connections) m_polled.push_back({connection.fd, POLLIN, 0});
    }
    if (m_polled.empty()) return false;
    const int64_t now = NowNs();
    int64_t waitNs = m_reading ? static_cast<int64_t>(m_idleMs) * 1000000 : -1;
    if (deadline != nullptr) {
        const int64_t left = std::max<int64_t>(0, ToNs(*deadline) - now);
        if (waitNs < 0 || left < waitNs) waitNs = left;
    }
    // The sockets are left out of a sleep that ends within the linger anyway (a near deadline of the loop),
    // and of one within the linger after a look that found records (which come again soon): records wait
    // for the end of that sleep, no longer. The sockets follow the wake-up descriptor in m_polled.
    bool lingering = false;
    if (m_reading && m_lingerNs > 0) {
        if (waitNs >= 0 && waitNs <= m_lingerNs) {
            lingering = true;
        } else if (m_foundAt >= 0 && now < m_foundAt + m_lingerNs) {
            lingering = true;
            waitNs = m_foundAt + m_lingerNs - now;
        }
    }
    const size_t sockets = m_firstSocket + 1;
    const timespec timeout{static_cast<time_t>(waitNs / 1000000000LL), static_cast<long>(waitNs % 1000000000LL)};
    const bool ok = PollSome(0, lingering ? sockets : m_polled.size(), waitNs < 0 ? nullptr : &timeout) &&
                    (!lingering || PollSome(sockets, m_polled.size(), &kNoWait));
    return ok && !stop;
}

bool CPeerListener::PollSome(size_t from, size_t to, const timespec* timeout) {
    const int ready = ppoll(m_polled.data() + from, to - from, timeout, nullptr);
    if (ready <= 0) {
        for (size_t i = from; i < to; ++i) m_polled[i].revents = 0;
    }
    if (ready < 0 && errno != EINTR) {
        HostLog(Failure("the records of the other copies cannot be read"));
        return false;
    }
    return true;
}

void CPeerListener::Handle() {
    if (m_polled.size() <= m_firstSocket) return;
    const pollfd* polled = &m_polled[m_firstSocket];
    if (polled[0].revents != 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_stop) return;
    }
    // Own records delivered before the start wait for the first round that reads.
    if (!m_reading) return;
    TakeOwnRecords();
    // The connections in the order they were polled; one that ended goes after its last bytes.
    bool found = false;
    size_t kept = 0;
    for (size_t i = 0; i < m_connections.size(); ++i) {
        found = found || polled[i + 2].revents != 0;
        const bool alive = polled[i + 2].revents == 0 || Read(m_connections[i]);
        if (alive) {
            if (kept != i) m_connections[kept] = std::move(m_connections[i]);
            ++kept;
        } else {
            close(m_connections[i].fd);
        }
    }
    m_connections.resize(kept);
    m_foundAt = found ? NowNs() : -1;
    if (polled[1].revents != 0) Accept();
    if (m_afterWake) m_afterWake();
}

void CPeerListener::Accept() {
    for (;;) {
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        m_connections.push_back({fd, {}});
    }
}

bool CPeerListener::Read(CConnection& connection) {
    uint8_t bytes[kReadChunk];
    for (;;) {
        const ssize_t got = read(connection.fd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        Feed(connection.reader, bytes, static_cast<size_t>(got));
        // A read that did not fill the buffer took all there was; what comes later wakes the poll again.
        if (static_cast<size_t>(got) < sizeof bytes) return true;
    }
}

void CPeerListener::TakeOwnRecords() {
    std::vector<uint8_t> own;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        own.swap(m_own);
    }
    Feed(m_ownReader, own.data(), own.size());
}

void CPeerListener::Feed(CFrameReader& reader, const uint8_t* bytes, size_t count) {
    reader.Feed(bytes, count, m_onRecord, LogDrop);
}
