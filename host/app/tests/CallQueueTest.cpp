/*
 * Checks that calls posted from another thread run in posting order on the target's thread after a
 * single wake-up, and that a call posted by a running call runs too.
 */
#include "host/app/CallQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "host/app/tests/AppTestSupport.h"

namespace {

// Counts the queued calls delivered to the object it watches.
class CQueuedCallCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt delivers a queued invocation as a MetaCall event; the base filter returns false, so
        // the target still receives it.
        if (event->type() == QEvent::MetaCall) ++count;
        return QObject::eventFilter(watched, event);
    }
};

TEST(CallQueue, ABurstFromAnotherThreadRunsInOrderOnTheTargetsThreadAfterOneWakeUp) {
    TestApplication();
    QObject target;
    CQueuedCallCounter counter;
    target.installEventFilter(&counter);
    CCallQueue queue(&target);
    std::vector<int> ran;
    bool allOnTargetThread = true;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {
            queue.Post([&, i] {
                ran.push_back(i);
                allOnTargetThread = allOnTargetThread && QThread::currentThread() == target.thread();
            });
        }
    });
    // Joined before events are processed, so all 100 calls are waiting when the first wake-up is
    // delivered.
    producer.join();
    ProcessEvents();
    ASSERT_EQ(100u, ran.size());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(i, ran[static_cast<size_t>(i)]);
    EXPECT_TRUE(allOnTargetThread);
    EXPECT_EQ(1, counter.count);
    // A call that posts while the queue runs is run too, after the calls before it.
    queue.Post([&] {
        queue.Post([&] { ran.push_back(101); });
        ran.push_back(100);
    });
    // Two passes, so the check holds whether the inner call runs in the first or needs another.
    ProcessEvents();
    ProcessEvents();
    EXPECT_EQ((std::vector<int>{100, 101}), std::vector<int>(ran.end() - 2, ran.end()));
}

}  // namespace
