// Records between copies over their local sockets: CPeerSender on one side, CPeerListener on the other.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <sys/eventfd.h>
#include <unistd.h>

#include "host/core/IoPoints.h"
#include "host/core/PeerListener.h"
#include "host/core/PeerSender.h"
#include "host/core/PeerSocket.h"

namespace {

// What a listener handed on, and on which thread.
class CReceived {
public:
    void Add(const CWireRecord& record) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_records.push_back(record);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    // The records once `count` have come (or what came within a few seconds).
    std::vector<CWireRecord> WaitFor(size_t count) {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_changed.wait_for(hold, std::chrono::seconds(5), [&] { return m_records.size() >= count; });
        return m_records;
    }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CWireRecord> m_records;
    std::vector<std::thread::id> m_threads;
};

class PeerLink : public ::testing::Test {
protected:
    PeerLink() {
        char pattern[] = "/tmp/peerlink-XXXXXX";
        m_directory = mkdtemp(pattern);
        for (int n = HostIo::kFirstInstance; n <= HostIo::kLastInstance; ++n) {
            paths[static_cast<size_t>(n)] = m_directory + "/copy " + std::to_string(n);
        }
    }
    ~PeerLink() override { std::filesystem::remove_all(m_directory); }

    // A listener as copy `instance`, started.
    std::unique_ptr<CPeerListener> Listen(int instance, CReceived& into) {
        auto listener = std::make_unique<CPeerListener>([&into](const CWireRecord& r) { into.Add(r); }, nullptr, 1000);
        std::string error;
        EXPECT_TRUE(listener->Listen(paths[static_cast<size_t>(instance)], error)) << error;
        listener->Start();
        return listener;
    }

    // A listener as copy `instance` that a loop hosts, not started.
    std::unique_ptr<CPeerListener> ListenHosted(int instance, CReceived& into, int lingerMs, int idleMs = 1000) {
        auto listener =
            std::make_unique<CPeerListener>([&into](const CWireRecord& r) { into.Add(r); }, nullptr, idleMs);
        std::string error;
        EXPECT_TRUE(listener->Listen(paths[static_cast<size_t>(instance)], error)) << error;
        listener->Host(lingerMs);
        return listener;
    }

    std::array<std::string, 5> paths;

private:
    std::string m_directory;
};

// True when a copy listens at `path`; a full backlog is a copy that listens, and is busy.
bool Answers(const std::string& path) {
    const int fd = PeerSocket::Connect(path);
    if (fd < 0) return errno == EAGAIN;
    close(fd);
    return true;
}

CWireRecord Posted(uint32_t point, int32_t value) { return {HostWire::WM_PEER_SET_INPUT, point, value, {}}; }

}  // namespace

TEST_F(PeerLink, RecordsFromSeveralSendersArriveWholeAndEachSendersInOrder) {
    CReceived received;
    const auto listener = Listen(3, received);
    EXPECT_TRUE(Answers(paths[3]));
    EXPECT_FALSE(Answers(paths[2]));
    // Only this user may connect.
    EXPECT_EQ(std::filesystem::status(paths[3]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    constexpr int kEach = 3000;  // more than a socket buffer holds, so reads end inside records
    CPeerSender first(paths);
    CPeerSender second(paths);
    std::thread one([&] {
        for (int i = 0; i < kEach; ++i) first.Send(3, Posted(1, i));
    });
    std::thread two([&] {
        CWireRecord message{HostWire::WM_COPYDATA, 2, HostWire::kGroupMessageKind, {}};
        for (int i = 0; i < kEach; ++i) {
            message.data.assign(HostWire::kGroupMessageSize, static_cast<uint8_t>(i));
            second.Send(3, message);
        }
    });
    one.join();
    two.join();
    const std::vector<CWireRecord> records = received.WaitFor(2 * kEach);
    ASSERT_EQ(records.size(), 2u * kEach);
    int nextPosted = 0;
    int nextMessage = 0;
    for (const CWireRecord& record : records) {
        if (record.message == HostWire::WM_PEER_SET_INPUT) {
            ASSERT_EQ(record.lParam, nextPosted++);
        } else {
            const auto expected = static_cast<uint8_t>(nextMessage++);
            ASSERT_EQ(record.data, std::vector<uint8_t>(HostWire::kGroupMessageSize, expected));
        }
    }
    // Handed on by the listener's own thread, never the senders'.
    for (const std::thread::id thread : received.Threads()) EXPECT_EQ(thread, received.Threads().front());
}

TEST_F(PeerLink, OwnRecordsGoThroughTheListenerInOrderAndTheGroupMessageAtOnce) {
    CReceived received;
    const auto listener = Listen(2, received);
    CPeerSender sender(paths);
    std::vector<CWireRecord> atOnce;
    sender.SetOwn(2, listener.get(), [&](const CWireRecord& record) { atOnce.push_back(record); });
    CWireRecord message{HostWire::WM_COPYDATA, 2, HostWire::kGroupMessageKind,
                        std::vector<uint8_t>(HostWire::kGroupMessageSize, 9)};
    CWireRecord oversized = message;
    oversized.data.assign(HostWire::kMaxData + 1, 1);
    CWireRecord oversizedPosted = Posted(12, 1);
    oversizedPosted.data.assign(HostWire::kMaxData + 1, 1);
    sender.Send(2, Posted(10, 1));
    sender.Send(2, message);
    sender.Send(2, oversized);  // dropped, as the listener drops it
    sender.Send(2, oversizedPosted);
    sender.Send(2, Posted(11, 0));
    ASSERT_EQ(atOnce.size(), 1u);
    EXPECT_EQ(atOnce[0].data, message.data);
    const std::vector<CWireRecord> records = received.WaitFor(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].wParam, 10u);
    EXPECT_EQ(records[1].wParam, 11u);
    EXPECT_NE(received.Threads().front(), std::this_thread::get_id());
}

TEST_F(PeerLink, ACopyThatIsNotRunningGetsNothingAndOneStartedLaterIsReached) {
    CPeerSender sender(paths);
    // A copy 4 started now gets the one record sent to it next.
    const auto reached = [&](uint32_t value) {
        CReceived received;
        const auto listener = Listen(4, received);
        sender.Send(4, Posted(value, 1));
        const std::vector<CWireRecord> records = received.WaitFor(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].wParam, value);
    };
    sender.Send(4, Posted(1, 1));  // no socket file: dropped
    reached(2);
    EXPECT_FALSE(std::filesystem::exists(paths[4]));  // removed on close
    sender.Send(4, Posted(3, 1));                     // the copy ended: found out here
    reached(4);
    // Ended and started again between two records: the second one reaches the new copy.
    reached(5);
}

TEST_F(PeerLink, RecordsSentBeforeTheListenerStartsWaitForIt) {
    CReceived received;
    CPeerListener listener([&](const CWireRecord& r) { received.Add(r); }, nullptr, 1000);
    std::string error;
    ASSERT_TRUE(listener.Listen(paths[1], error)) << error;
    CPeerSender sender(paths);
    sender.Send(1, Posted(5, 1));
    const std::vector<uint8_t> own = EncodeRecord(Posted(6, 1));
    listener.Deliver(own.data(), own.size());
    listener.Start();
    const std::vector<CWireRecord> records = received.WaitFor(2);
    ASSERT_EQ(records.size(), 2u);
}

namespace {

// A listener hosted by a loop; the test's thread plays the loop and calls the hook as the framework does.
class HostedLoop {
public:
    explicit HostedLoop(CPeerListener& listener) : m_listener(listener), m_queueFd(eventfd(0, EFD_NONBLOCK)) {}
    ~HostedLoop() { close(m_queueFd); }
    HostedLoop(const HostedLoop&) = delete;
    HostedLoop& operator=(const HostedLoop&) = delete;

    // One sleep and its handling; true when the queue's descriptor was readable.
    bool Round(const timespec* deadline) {
        const bool queue = CPeerListener::HostedWait(&m_listener, m_queueFd, deadline) != 0;
        CPeerListener::HostedReady(&m_listener);
        uint64_t count = 0;
        if (queue) {
            EXPECT_EQ(read(m_queueFd, &count, sizeof count), static_cast<ssize_t>(sizeof count));
        }
        return queue;
    }
    // Sends a first record to `instance` and takes rounds until it has come: the connection is accepted.
    void Connect(CPeerSender& sender, int8_t instance, CReceived& received) {
        sender.Send(instance, {HostWire::WM_PEER_SET_INPUT, 1, 1, {}});
        RoundsUntil(received, received.WaitFor(0).size() + 1);
    }
    // Rounds until `received` holds `count` records (a few seconds at most).
    void RoundsUntil(CReceived& received, size_t count) {
        for (int i = 0; i < 100 && received.WaitFor(0).size() < count; ++i) {
            const timespec deadline = In(50);
            Round(&deadline);
        }
    }
    void SignalQueue() {
        const uint64_t one = 1;
        EXPECT_EQ(write(m_queueFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    static timespec In(int ms) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const int64_t ns = t.tv_nsec + static_cast<int64_t>(ms) * 1000000;
        t.tv_sec += static_cast<time_t>(ns / 1000000000);
        t.tv_nsec = static_cast<long>(ns % 1000000000);
        return t;
    }
    static bool Reached(const timespec& t) {
        const timespec now = In(0);
        return now.tv_sec != t.tv_sec ? now.tv_sec > t.tv_sec : now.tv_nsec >= t.tv_nsec;
    }

private:
    CPeerListener& m_listener;
    int m_queueFd;
};

}  // namespace

TEST_F(PeerLink, AHostedListenerReadsOnlyFromItsStartOnAndOnTheLoopsThread) {
    CReceived received;
    const auto hosted = ListenHosted(1, received, 100);
    CPeerListener& listener = *hosted;
    HostedLoop loop(listener);
    CPeerSender sender(paths);
    sender.Send(1, Posted(5, 1));
    const std::vector<uint8_t> own = EncodeRecord(Posted(6, 1));
    listener.Deliver(own.data(), own.size());
    for (int i = 0; i < 3; ++i) {
        const timespec deadline = HostedLoop::In(10);
        loop.Round(&deadline);
    }
    EXPECT_TRUE(received.WaitFor(0).empty());
    // The queue still wakes the loop before the start.
    loop.SignalQueue();
    EXPECT_TRUE(loop.Round(nullptr));
    listener.Start();
    loop.RoundsUntil(received, 2);
    const std::vector<CWireRecord> records = received.WaitFor(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].wParam, 6u);  // the own record first: it came without a connection to accept
    EXPECT_EQ(records[1].wParam, 5u);
    for (const std::thread::id thread : received.Threads()) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(PeerLink, RecordsWaitForANearDeadlineOfTheLoopAndForTheLingerAfterALookThatFoundSome) {
    CReceived received;
    const auto hosted = ListenHosted(2, received, 1000, 10000);
    CPeerListener& listener = *hosted;
    HostedLoop loop(listener);
    listener.Start();
    CPeerSender sender(paths);
    loop.Connect(sender, 2, received);
    ASSERT_EQ(received.WaitFor(1).size(), 1u);

    // Due within the linger: the loop sleeps to its deadline and reads the record then.
    sender.Send(2, Posted(2, 1));
    const timespec near = HostedLoop::In(50);
    EXPECT_FALSE(loop.Round(&near));
    EXPECT_TRUE(HostedLoop::Reached(near));
    EXPECT_EQ(received.WaitFor(2).size(), 2u);
    // That look found a record: for the linger after it, a record waits even when the deadline is far.
    sender.Send(2, Posted(3, 1));
    const timespec far = HostedLoop::In(5000);
    const timespec mostOfTheLinger = HostedLoop::In(800);
    EXPECT_FALSE(loop.Round(&far));
    EXPECT_TRUE(HostedLoop::Reached(mostOfTheLinger));
    EXPECT_FALSE(HostedLoop::Reached(far));
    EXPECT_EQ(received.WaitFor(3).size(), 3u);
    // The queue ends such a sleep at once all the same.
    loop.SignalQueue();
    const timespec alsoNear = HostedLoop::In(900);
    EXPECT_TRUE(loop.Round(&alsoNear));
    EXPECT_FALSE(HostedLoop::Reached(alsoNear));
    // A look that finds nothing ends the linger: the next record wakes the loop at once.
    const timespec brief = HostedLoop::In(10);
    loop.Round(&brief);
    sender.Send(2, Posted(4, 1));
    const timespec soon = HostedLoop::In(500);
    EXPECT_FALSE(loop.Round(&far));
    EXPECT_FALSE(HostedLoop::Reached(soon));
    const std::vector<CWireRecord> records = received.WaitFor(4);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].wParam, 4u);
}

TEST_F(PeerLink, AHostedListenerClosedFromAnotherThreadIsDroppedByTheLoop) {
    CReceived received;
    const auto hosted = ListenHosted(3, received, 100);
    CPeerListener& listener = *hosted;
    HostedLoop loop(listener);
    listener.Start();
    CPeerSender sender(paths);
    loop.Connect(sender, 3, received);
    std::thread([&] { listener.Close(); }).join();
    EXPECT_FALSE(std::filesystem::exists(paths[3]));
    sender.Send(3, Posted(2, 1));
    loop.SignalQueue();
    EXPECT_TRUE(loop.Round(nullptr));  // the loop still sleeps on its queue
    const timespec soon = HostedLoop::In(20);
    EXPECT_FALSE(loop.Round(&soon));
    EXPECT_EQ(received.WaitFor(1).size(), 1u);
}
