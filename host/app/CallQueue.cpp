#include "host/app/CallQueue.h"

void CCallQueue::Post(std::function<void()> call) {
    bool first = false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        first = m_calls.empty();
        m_calls.push_back(std::move(call));
    }
    if (first)
        QMetaObject::invokeMethod(
            m_target, [this] { RunAll(); }, Qt::QueuedConnection);
}

void CCallQueue::RunAll() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        calls.swap(m_calls);
    }
    // A call that posts again finds the queue empty and posts anew: it runs after these.
    for (const std::function<void()>& call : calls) call();
}
