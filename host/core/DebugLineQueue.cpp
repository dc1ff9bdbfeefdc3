/*
 * Hands lines from one thread to another under a single mutex, with m_woken limiting the wakes to
 * one between two calls of Take.
 */
#include "host/core/DebugLineQueue.h"

#include "host/core/DebugLog.h"

void CDebugLineQueue::Add(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    CLine line{{}, text};
    localtime_r(&now, &line.time);
    bool wake = false;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_logging) return;
        if (m_lines.size() >= CDebugLog::kMaxLines) m_lines.pop_front();
        m_lines.push_back(std::move(line));
        wake = m_shown && !m_woken;
        m_woken = m_woken || wake;
    }
    // Called with the mutex released, so a wake that runs Take directly does not deadlock.
    if (wake) m_wake();
}

void CDebugLineQueue::SetLogging(bool on) {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_logging = on;
}

void CDebugLineQueue::SetShown(bool shown) {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_shown = shown;
}

std::vector<CDebugLineQueue::CLine> CDebugLineQueue::Take() {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Cleared under the lock that also empties the list, so the next line added while shown wakes
    // again.
    m_woken = false;
    std::vector<CLine> lines(std::make_move_iterator(m_lines.begin()), std::make_move_iterator(m_lines.end()));
    m_lines.clear();
    return lines;
}
