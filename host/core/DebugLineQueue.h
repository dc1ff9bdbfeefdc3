// Trace lines on their way from the controller's thread to the debug list, each stamped with the local time
// of day it came. While the list is shown, the first line of a burst wakes the window's thread (`wake`),
// which takes the lines. While it is hidden no one is woken: the lines wait (the newest
// CDebugLog::kMaxLines of them, as many as the list keeps) until the window shows the list and takes them.
// Lines that come while the log is off are not kept.
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CDebugLineQueue {
public:
    struct CLine {
        std::tm time;
        std::string text;
    };

    explicit CDebugLineQueue(std::function<void()> wake) : m_wake(std::move(wake)) {}

    // Any thread.
    void Add(const std::string& text);
    // The settings taken over: whether lines go into the list at all.
    void SetLogging(bool on);
    // Whether the list is on the screen; lines that wait are taken when it shows.
    void SetShown(bool shown);
    // The lines that came, oldest first.
    std::vector<CLine> Take();

private:
    std::function<void()> m_wake;
    std::mutex m_mutex;
    std::deque<CLine> m_lines;
    bool m_logging = true;
    bool m_shown = false;
    bool m_woken = false;  // a wake is on its way and has not taken the lines yet
};
