// Inputs entered from a second thread while the main task dispatches on its own thread, and the task's
// objects calling the host services back: under ThreadSanitizer this must run without a report. The first
// test uses a small object of its own, the second the whole controller.
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "controller/system/HostServices.h"
#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "controller/system/ElevatorSystem.h"
#include "host/core/HeadlessHost.h"
#include "host/core/IoPoints.h"
#include "host/core/PeerListener.h"
#include "host/core/PeerSender.h"
#include "host/core/SystemEntry.h"
#include "testsupport/ManualFramework.h"

namespace {

constexpr int16_t kInputEvent = 101;
constexpr int16_t kDoneEvent = 102;
constexpr uint32_t kEchoed = 50;  // inputs 1..50 are echoed to input + 150
constexpr uint32_t kEchoOffset = 150;
constexpr int kRounds = 2000;

struct CInputEvent {
    RiCEvent header;
    uint32_t point;
    uint32_t value;
};

void DeleteInputEvent(RiCEvent* event) { delete reinterpret_cast<CInputEvent*>(event); }

// A reactive object standing in for the controller: every input is shown as an output, on the display
// and, once, echoed as another input, all through the host services on the main task's thread.
struct CEcho {
    RiCReactive reactive;
    std::promise<void> done;
    uint32_t handled = 0;
};

int EchoDispatch(void* owner, int16_t id) {
    auto* me = static_cast<CEcho*>(owner);
    if (id == kDoneEvent) {
        me->done.set_value();
        return RiCReactive_CONSUMED;
    }
    const auto* event = reinterpret_cast<const CInputEvent*>(me->reactive.currentEvent);
    ++me->handled;
    GuiSetOutput(event->point, static_cast<int32_t>(event->value));
    GuiDisplayText(1, 1, event->value ? "on" : "off");
    GuiSetStatus(static_cast<uint8_t>(event->point % 8 + 1), 3, 1);
    if (event->point <= kEchoed) GuiSetInput(event->point + kEchoOffset, static_cast<int32_t>(event->value));
    (void)GuiGetInput(event->point);
    return RiCReactive_CONSUMED;
}

const RiCReactiveOps kEchoOps = {EchoDispatch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// The entry into the echo object, holding the main task's lock as the real entry does.
class CEchoEntry : public CControllerEntry {
public:
    explicit CEchoEntry(CEcho& echo) : m_echo(echo) { RiCTask_setGuarded(RiCTask_getMainTask(), 1); }
    void Lock() override { RiCTask_lock(RiCTask_getMainTask()); }
    void Unlock() override { RiCTask_unlock(RiCTask_getMainTask()); }
    void GuiInput(uint8_t, uint32_t point, uint32_t value) override {
        const CEntryLock lock(*this);
        auto* event = new CInputEvent{};
        RiCEvent_init(&event->header, kInputEvent, &m_echo.reactive);
        event->header.deleteFn = DeleteInputEvent;
        event->point = point;
        event->value = value;
        RiCReactive_sendEvent(&m_echo.reactive, &event->header, 0);
    }
    void ReceiveGroupMessage(const CGroupMessage&) override {}
    void SetElevatorNumber(uint8_t) override {}
    bool SetParameter(const char*, const char*) override { return false; }
    bool ForwardsExtraInputs() override { return false; }
    CFloorNodeTable FloorNodes() override { return {}; }

private:
    CEcho& m_echo;
};

}  // namespace

TEST(HostThreads, InputsFromAnotherThreadWhileTheMainTaskDispatches) {
    ManualFramework framework;
    CEcho echo;
    RiCReactive_init(&echo.reactive, &echo, RiCTask_getMainTask(), &kEchoOps);
    RiCReactive_startBehavior(&echo.reactive);
    CEchoEntry entry(echo);
    CHeadlessHost host(entry, 1);
    RiCOxf_start(1);  // the main task's loop now runs on its own thread

    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) (void)GuiGetInput(1);
    });
    for (int i = 0; i < kRounds; ++i) {
        const auto point = static_cast<uint32_t>(1 + i % kEchoed);
        host.Click(point, static_cast<uint32_t>(i / kEchoed % 2));
        host.SetInput(point + 200, i % 2);
        host.InjectPeerInput(2, 117 + static_cast<uint32_t>(i % 32), static_cast<uint32_t>(i % 2));
        if (i % 100 == 0) (void)host.Display();
    }
    {
        const CEntryLock lock(entry);
        auto* done = RiCEvent_create(kDoneEvent, &echo.reactive);
        RiCReactive_sendEvent(&echo.reactive, done, 0);
    }
    echo.done.get_future().wait();
    stop.store(true);
    reader.join();
    RiCTask_stop(RiCTask_getMainTask());

    // The last value of every input reached the object, and so did its echo.
    const CEntryLock lock(entry);
    EXPECT_GT(echo.handled, 0u);
    for (uint32_t point = 1; point <= kEchoed; ++point) {
        EXPECT_EQ(host.Output(point), host.Input(point)) << point;
        EXPECT_EQ(host.Input(point + kEchoOffset), host.Input(point)) << point;
    }
}

TEST(HostThreads, TheControllerTakesClicksAndPeerRecordsWhileItRuns) {
    ManualFramework framework;
    CSystemEntry entry(framework.mainTask());
    CHeadlessHost host(entry, 1);
    entry.CreateSystem();
    entry.SetElevatorNumber(1);
    host.SetInitialInputs();
    RiCOxf_start(1);

    // The tick arrives on a thread of its own, as the framework's timer does.
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop.load()) RiCTimer_tick(RiCTimer_getManager());
    });
    constexpr uint32_t kCarCallMain = 56;
    constexpr uint32_t kFirstLandingCall = 117;
    for (int i = 0; i < kRounds; ++i) {
        const auto value = static_cast<uint32_t>(i / 8 % 2);
        host.Click(kCarCallMain + static_cast<uint32_t>(i % 8), value);
        host.Click(HostIo::IN_KEY_OK, value);
        host.InjectPeerInput(2, kFirstLandingCall + static_cast<uint32_t>(i % 16), value);
        host.InjectGroupMessage({2, static_cast<uint8_t>(i), 1, 2, 3});
        if (i % 100 == 0) {
            (void)host.Display();
            (void)host.OutputWrites();
        }
    }
    stop.store(true);
    ticker.join();
    RiCTask_stop(framework.mainTask());
    ElevatorSystem_destroy(entry.System());
    EXPECT_EQ(host.Input(HostIo::IN_CAR_NODE_ACTIVE), 1);
}

// As in the window: the main task's loop serves the real-time tick and reads the records of the other copies
// in one poll; clicks come from another thread meanwhile.
TEST(HostThreads, TheLoopReadsPeerRecordsWhileClicksComeFromAnotherThread) {
    char pattern[] = "/tmp/hostthreads-XXXXXX";
    const std::string directory = mkdtemp(pattern);
    std::array<std::string, 5> paths;
    for (int n = 1; n <= 4; ++n) paths[static_cast<size_t>(n)] = directory + "/copy " + std::to_string(n);

    RiCOxf_init(0, nullptr, 6423, "", 0, 0, 1);
    RiCTask* task = RiCTask_getMainTask();
    {
        CEcho echo;
        RiCReactive_init(&echo.reactive, &echo, task, &kEchoOps);
        RiCReactive_startBehavior(&echo.reactive);
        CEchoEntry entry(echo);
        CHeadlessHost host(entry, 1);
        CPeerListener listener([&host](const CWireRecord& record) { host.InjectRecord(record); }, nullptr, 1000);
        std::string error;
        ASSERT_TRUE(listener.Listen(paths[1], error)) << error;
        ASSERT_TRUE(RiCTask_hostTick(task));
        ASSERT_TRUE(RiCTask_setWaitHook(task, &CPeerListener::HostedWait, &CPeerListener::HostedReady, &listener));
        listener.Host(100);
        listener.Start();
        RiCOxf_start(1);

        constexpr uint32_t kLast = kEchoed + 1;  // not echoed
        CPeerSender sender(paths);
        std::thread gui([&] {
            for (int i = 0; i < kRounds; ++i)
                host.Click(kEchoed + 2 + static_cast<uint32_t>(i % 8), static_cast<uint32_t>(i / 8 % 2));
        });
        for (int i = 0; i < kRounds; ++i) {
            const auto point = static_cast<uint32_t>(1 + i % kEchoed);
            sender.Send(1, {HostWire::WM_PEER_INPUT_CHANGED,
                            point << HostWire::kSenderShift | 2,
                            static_cast<int32_t>(static_cast<uint32_t>(i) / kEchoed % 2),
                            {}});
        }
        sender.Send(1, {HostWire::WM_PEER_INPUT_CHANGED, kLast << HostWire::kSenderShift | 2, 1, {}});
        gui.join();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            {
                const CEntryLock lock(entry);
                if (host.Output(kLast) == 1) break;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::yield();
        }
        RiCTask_stop(task);
        const CEntryLock lock(entry);
        for (uint32_t point = 1; point <= kEchoed; ++point) {
            EXPECT_EQ(host.Input(point), (kRounds - 1) / static_cast<int>(kEchoed) % 2) << point;
            EXPECT_EQ(host.Output(point), host.Input(point)) << point;
        }
    }
    RiCOxf_cleanup();
    std::filesystem::remove_all(directory);
}
