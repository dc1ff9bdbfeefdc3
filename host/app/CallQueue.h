// Calls queued from any thread to run on one object's thread, in their order. A burst of calls costs that
// thread one wake-up: only a call that finds the queue empty posts to its event loop.
#pragma once

#include <QObject>
#include <functional>
#include <mutex>
#include <vector>

class CCallQueue {
public:
    // The calls run on `target`'s thread; the queue lives no longer than the target.
    explicit CCallQueue(QObject* target) : m_target(target) {}
    CCallQueue(const CCallQueue&) = delete;
    CCallQueue& operator=(const CCallQueue&) = delete;

    void Post(std::function<void()> call);

private:
    void RunAll();

    QObject* m_target;
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;  // posted and not run yet
};
