/*
 * Keeps the newest line at the front of a deque, so row numbers count back in time and the oldest
 * line leaves from the back.
 */
#include "host/core/DebugLog.h"

#include <cstdio>
#include <utility>

void CDebugLog::Insert(const std::tm& now, std::string text) {
    if (Full()) DropOldest();
    m_lines.push_front({TimeOfDay(now), std::move(text)});
}

void CDebugLog::DropOldest() {
    if (!m_lines.empty()) m_lines.pop_back();
}

std::string TimeOfDay(const std::tm& time) {
    char text[40];  // room for any int, so the format never truncates
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}
