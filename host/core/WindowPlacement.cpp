/*
 * Turns a window's position and show state into a line of ten comma-separated numbers and back,
 * and works out where a window can go. Capture builds the record from a live window's state,
 * Format writes it, Parse reads it back and refuses anything malformed, and Mode reduces its show
 * command to one of four modes. IsOnScreen and CentredOn work on rectangles alone. Sums on
 * coordinates are done in 64 bits, since the difference of two 32-bit values may not fit in 32.
 */
#include "host/core/WindowPlacement.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace {

using namespace WindowPlacement;

constexpr std::string_view kBlanks = " \t";
// The further show commands that leave a window minimised.
constexpr uint32_t kShowMinimize = 6;
constexpr uint32_t kShowMinNoActive = 7;
constexpr uint32_t kForceMinimize = 11;

// Text of nothing but blanks gives an empty view, which ParseField then refuses.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// One field: a decimal number, blanks around it allowed, within [low, high].
bool ParseField(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    text = Trimmed(text);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so "12x" is caught by comparing
    // `stop` with the end. A number too large even for 64 bits comes back as an error and not as a
    // wrapped value.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

CWindowPlacement CWindowPlacement::Capture(const CScreenRect& normal, bool visible, bool minimized, bool maximized) {
    CWindowPlacement placement;
    placement.normal = normal;
    // The show command can hold only one state, so the flag keeps the fact that a minimised window
    // was maximised before.
    placement.flags = minimized && maximized ? kRestoreToMaximized : 0;
    // Hidden wins over the other two states, and minimised over maximised.
    if (!visible) {
        placement.showCmd = kShowHidden;
    } else if (minimized) {
        placement.showCmd = kShowMinimized;
    } else if (maximized) {
        placement.showCmd = kShowMaximized;
    } else {
        placement.showCmd = kShowNormal;
    }
    return placement;
}

// Several show commands fall into one mode, so a record that is read and captured again may carry
// another command than before.
ShowMode CWindowPlacement::Mode() const {
    switch (showCmd) {
    case kShowHidden:
        return ShowMode::Hidden;
    case kShowMinimized:
    case kShowMinimize:
    case kShowMinNoActive:
    case kForceMinimize:
        return ShowMode::Minimized;
    case kShowMaximized:
        return ShowMode::Maximized;
    default:  // the kinds of showing and restoring a normal window
        return ShowMode::Normal;
    }
}

namespace WindowPlacement {

std::string Format(const CWindowPlacement& p) {
    // The order is the one Parse takes the fields in by index; a change here needs the same change
    // there. 64 bits hold both the unsigned flags and the signed coordinates.
    const std::array<int64_t, kFieldCount> fields = {p.flags,        p.showCmd,      p.minX,        p.minY,
                                                     p.maxX,         p.maxY,         p.normal.left, p.normal.top,
                                                     p.normal.right, p.normal.bottom};
    std::string text;
    for (const int64_t field : fields) {
        if (!text.empty()) text += ',';
        text += std::to_string(field);
    }
    return text;
}

// On failure `problem` says why and no placement is returned; on success `problem` is left as it
// was.
std::optional<CWindowPlacement> Parse(std::string_view value, std::string& problem) {
    if (value.size() > kMaxValueLength) {
        problem = "longer than " + std::to_string(kMaxValueLength) + " characters";
        return std::nullopt;
    }
    constexpr int64_t kUnsignedMax = std::numeric_limits<uint32_t>::max();
    constexpr int64_t kSignedMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kSignedMax = std::numeric_limits<int32_t>::max();
    std::array<int64_t, kFieldCount> fields{};
    size_t start = 0;
    for (int index = 0; index < kFieldCount; ++index) {
        const size_t comma = value.find(',', start);
        const bool last = index == kFieldCount - 1;
        // Each of the first nine fields must be followed by a comma and the tenth must not be, so
        // too few numbers, too many and a trailing comma all fail here.
        if (last != (comma == std::string_view::npos)) {
            problem = "not ten numbers separated by commas";
            return std::nullopt;
        }
        const std::string_view field = value.substr(start, last ? std::string_view::npos : comma - start);
        // The first two fields, flags and show command, are unsigned; the eight coordinates may be
        // negative, as on a screen left of the main one.
        const bool isUnsigned = index < 2;
        if (!ParseField(field, isUnsigned ? 0 : kSignedMin, isUnsigned ? kUnsignedMax : kSignedMax,
                        fields[static_cast<size_t>(index)])) {
            problem = "number " + std::to_string(index + 1) + " is not a number in range";
            return std::nullopt;
        }
        // After the last field `comma` is npos and this wraps to 0, but the loop ends before
        // `start` is used again.
        start = comma + 1;
    }
    CWindowPlacement p;
    p.flags = static_cast<uint32_t>(fields[0]);
    p.showCmd = static_cast<uint32_t>(fields[1]);
    p.minX = static_cast<int32_t>(fields[2]);
    p.minY = static_cast<int32_t>(fields[3]);
    p.maxX = static_cast<int32_t>(fields[4]);
    p.maxY = static_cast<int32_t>(fields[5]);
    p.normal = {static_cast<int32_t>(fields[6]), static_cast<int32_t>(fields[7]), static_cast<int32_t>(fields[8]),
                static_cast<int32_t>(fields[9])};
    if (p.showCmd > kLastShowCommand) {
        problem = "unknown show command " + std::to_string(p.showCmd);
        return std::nullopt;
    }
    // With left at -2147483648 and right at 2147483647 the width is 4294967295, which the limit
    // below can refuse only because it did not overflow.
    const int64_t width = int64_t{p.normal.right} - p.normal.left;
    const int64_t height = int64_t{p.normal.bottom} - p.normal.top;
    if (width <= 0 || height <= 0 || width > kMaxExtent || height > kMaxExtent) {
        problem = "the window's rectangle is empty or larger than " + std::to_string(kMaxExtent) + " pixels";
        return std::nullopt;
    }
    return p;
}

bool IsOnScreen(const CScreenRect& rect, const std::vector<CScreenRect>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&rect](const CScreenRect& screen) {
        // Width of the overlap, negative when the two lie apart: a window from 1900 to 2300 on a
        // screen from 0 to 1920 shows 20 pixels. One screen must show enough in both directions;
        // parts on several screens are not added up.
        const int64_t width = int64_t{std::min(rect.right, screen.right)} - std::max(rect.left, screen.left);
        const int64_t height = int64_t{std::min(rect.bottom, screen.bottom)} - std::max(rect.top, screen.top);
        return width >= kMinVisible && height >= kMinVisible;
    });
}

// A window larger than the area starts at the area's left or top edge and reaches out on the far
// side, so its upper left corner stays inside. Width 1000 in an area from 0 to 800 gives 400 - 500
// = -100, raised to 0, and a right edge of 1000.
CScreenRect CentredOn(const CScreenRect& area, int32_t width, int32_t height) {
    // Half the area less half the window, as the window system centres a new dialog.
    const int64_t left = std::max<int64_t>(area.left, area.left + (int64_t{area.right} - area.left) / 2 - width / 2);
    const int64_t top = std::max<int64_t>(area.top, area.top + (int64_t{area.bottom} - area.top) / 2 - height / 2);
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
            static_cast<int32_t>(top + height)};
}

}  // namespace WindowPlacement
