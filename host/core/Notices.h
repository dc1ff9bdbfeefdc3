// Failures that last, told in the main window's status bar for as long as they last, whether the debug log
// is on or not: the newest of those that last is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CNotices {
public:
    enum Kind : uint8_t { kAlarmRecordLost, kTerminalLinesDropped, kKinds };

    // The failure of that kind, "" once it has ended.
    void Set(Kind kind, const std::string& text);
    // "" when none lasts.
    const std::string& Current() const;

private:
    std::array<std::string, kKinds> m_texts;
    std::array<uint64_t, kKinds> m_since{};  // when each was set, counted in Set calls
    uint64_t m_sets = 0;
};
