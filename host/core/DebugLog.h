// The debug window's list: every trace text with the local time of day, the newest line at the top.
// The list keeps at most kMaxLines lines; beyond that the oldest goes.
#pragma once

#include <cstddef>
#include <ctime>
#include <deque>
#include <string>

class CDebugLog {
public:
    static constexpr size_t kMaxLines = 10000;

    struct CLine {
        std::string time;  // "hh:mm:ss"
        std::string text;  // as the controller wrote it (Windows-1252)
    };

    // A new line at the top (row 0); when the list is full the oldest goes first.
    void Insert(const std::tm& now, std::string text);
    bool Full() const { return m_lines.size() >= kMaxLines; }
    void DropOldest();

    size_t Count() const { return m_lines.size(); }
    const CLine& Line(size_t row) const { return m_lines.at(row); }

private:
    std::deque<CLine> m_lines;
};

// "%02d:%02d:%02d" of hours, minutes and seconds.
std::string TimeOfDay(const std::tm& time);
