/*
 * Runs the controller copies as forked children and carries their records between them. Step sends
 * every live copy its clicks and due records, lets them tick side by side, then reads each answer
 * and queues the records sent onto links, one per pair of sender and receiver. Time is m_ticks
 * alone, so delays are counted in steps, not in real time. Every request on a channel must have
 * its answer read before the next one goes out.
 */
#include "testsupport/GroupHarness.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

CGroupHarness::CGroupHarness(const CGroupOptions& options)
    : m_options(options), m_delayRandom(options.delaySeed), m_copies(static_cast<size_t>(options.copies)) {
    for (int n = 1; n <= Copies(); ++n) Start(n);
}

void CGroupHarness::Start(int n) {
    // Output still in the buffers would be copied into the child and could then be printed twice.
    std::fflush(nullptr);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        std::perror("socketpair");
        std::abort();
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The ends of the other copies belong to the parent.
        for (const CCopyProcess& other : m_copies) {
            // Holding another copy's parent end would keep that socket open after the parent
            // closes it, and that copy would not see the end of its stream.
            if (other.pid > 0) close(other.channel.Fd());
        }
        GroupCopy_serve(static_cast<int8_t>(n), CGroupChannel(fds[1]));
    }
    // With only the child holding its end, a child that dies shows up as a failed read instead of
    // an endless wait.
    close(fds[1]);
    CCopyProcess& copy = m_copies[static_cast<size_t>(n - 1)];
    copy = CCopyProcess{};
    copy.pid = pid;
    copy.channel = CGroupChannel(fds[0]);
    // One queue per sender; a restarted copy begins with all of them empty.
    copy.links.resize(static_cast<size_t>(Copies()));
}

CGroupHarness::~CGroupHarness() {
    for (CCopyProcess& copy : m_copies) {
        if (copy.pid <= 0) continue;
        copy.channel.Send({group_copy::kQuit});
        // Waits for the empty frame that follows the controller's teardown, so the socket is not
        // closed under a copy still at work.
        copy.channel.Receive();
        close(copy.channel.Fd());
        waitpid(copy.pid, nullptr, 0);
    }
}

void CGroupHarness::Freeze(int copy, uint64_t until) { m_copies[static_cast<size_t>(copy - 1)].frozenUntil = until; }

// SIGKILL gives the copy no chance to tear down or say goodbye. waitpid clears away the dead
// process, and resetting the entry drops its clicks and the records still on their way to it.
void CGroupHarness::Kill(int n) {
    CCopyProcess& copy = m_copies[static_cast<size_t>(n - 1)];
    if (copy.pid <= 0) return;
    kill(copy.pid, SIGKILL);
    waitpid(copy.pid, nullptr, 0);
    close(copy.channel.Fd());
    copy = CCopyProcess{};
}

void CGroupHarness::Restart(int n) {
    if (!Up(n)) Start(n);
}

void CGroupHarness::Click(int copy, uint32_t point, uint32_t value) {
    if (!Up(copy)) return;  // nobody sees a click at a dead copy's window
    m_copies[static_cast<size_t>(copy - 1)].clicks.emplace_back(point, value);
}

// Empties the clicks and takes the records due by now, sender by sender. Due ticks never fall
// along a link, so the loop can stop at the first record not yet due.
std::vector<uint8_t> CGroupHarness::Request(CCopyProcess& copy) {
    CFrameWriter request;
    request.Put(group_copy::kStep);
    request.Put(static_cast<uint32_t>(copy.clicks.size()));
    for (const auto& [point, value] : copy.clicks) {
        request.Put(point);
        request.Put(value);
    }
    copy.clicks.clear();
    std::vector<uint8_t> records;
    for (std::deque<CPending>& link : copy.links) {
        while (!link.empty() && link.front().due <= m_ticks) {
            const std::vector<uint8_t> bytes = EncodeRecord(link.front().record);
            records.insert(records.end(), bytes.begin(), bytes.end());
            link.pop_front();
        }
    }
    request.PutBytes(records);
    return std::move(request.Bytes());
}

void CGroupHarness::Step() {
    // All running copies tick at once; their answers are read in copy order.
    std::vector<bool> ticking(m_copies.size());
    for (size_t i = 0; i < m_copies.size(); ++i) {
        // A copy that is passed over keeps its clicks and queued records for its next request. The
        // flag is kept so that the second loop reads only from copies that were sent one.
        ticking[i] = Live(static_cast<int>(i + 1));
        if (ticking[i]) m_copies[i].channel.Send(Request(m_copies[i]));
    }
    std::vector<std::vector<CGroupSent>> sent(m_copies.size());
    for (size_t i = 0; i < m_copies.size(); ++i) {
        if (!ticking[i]) continue;
        const std::vector<uint8_t> reply = m_copies[i].channel.Receive();
        CFrameCursor cursor(reply);
        m_copies[i].view = cursor.Take<CGroupCopyView>();
        const std::vector<uint8_t> targets = cursor.TakeBytes();
        const std::vector<uint8_t> records = cursor.TakeBytes();
        size_t next = 0;
        CFrameReader reader;
        reader.Feed(
            records.data(), records.size(),
            [&](const CWireRecord& record) {
                // The reply lists one target per record in the same order, so position alone pairs
                // them.
                sent[i].push_back({static_cast<int8_t>(targets[next++]), record});
            },
            [](const std::string& problem) { std::fprintf(stderr, "group harness: %s\n", problem.c_str()); });
    }
    // Advanced before queueing, so even without delay a record arrives in the next step at the
    // earliest. One sent in the step begun at tick 41 with a fixed delay of 2 is due at 42 + 2 =
    // 44.
    ++m_ticks;
    // Queued in copy order once all answers are in, so the random delays are drawn in the same
    // order in every run, whichever copy finished first.
    for (size_t i = 0; i < sent.size(); ++i) {
        for (const CGroupSent& record : sent[i]) Queue(static_cast<int>(i + 1), record);
    }
}

void CGroupHarness::Queue(int sender, const CGroupSent& sent) {
    if (sent.target < 1 || sent.target > Copies() || !Up(sent.target)) return;  // no such copy runs
    std::deque<CPending>& link = m_copies[static_cast<size_t>(sent.target - 1)].links[static_cast<size_t>(sender - 1)];
    uint64_t due = m_ticks + static_cast<uint64_t>(m_options.fixedDelay);
    if (m_options.randomDelay > 0) {
        due += std::uniform_int_distribution<uint64_t>(0, static_cast<uint64_t>(m_options.randomDelay))(m_delayRandom);
    }
    // A link keeps its order: a record never overtakes the one before it.
    if (!link.empty()) due = std::max(due, link.back().due);
    link.push_back({due, sent.record});
}

// Uses the same channel as Step, so it belongs between steps; the copy answers without ticking.
std::string CGroupHarness::Describe(int copy) {
    if (!Up(copy)) return "copy " + std::to_string(copy) + ": not running\n";
    CGroupChannel& channel = m_copies[static_cast<size_t>(copy - 1)].channel;
    channel.Send({group_copy::kDescribe});
    const std::vector<uint8_t> text = channel.Receive();
    return "copy " + std::to_string(copy) + ": " + std::string(text.begin(), text.end());
}
