// Where a window stood when the program last ended, kept in the ini file as one value of ten numbers:
// "flags,show,minX,minY,maxX,maxY,left,top,right,bottom". The rectangle is the window's normal (neither
// minimised nor maximised) client area in screen coordinates, right and bottom exclusive; the minimised and
// maximised positions are kept for the format's sake and not used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WindowPlacement {

constexpr const char* kIniFile = "VelloMarinGui.ini";
constexpr const char* kSection = "Window";
constexpr const char* kMainKey = "VelloMarinGui";
constexpr const char* kDebugKey = "VelloMarinDebug";
constexpr const char* kIoKey = "VelloMarinSwitch";

constexpr size_t kMaxValueLength = 63;
constexpr int kFieldCount = 10;
constexpr int64_t kMaxExtent = 32767;  // widest and highest rectangle taken from the file
constexpr int kMinVisible = 16;        // pixels of the rectangle that must lie on one screen, each way

// Show commands as the file keeps them.
constexpr uint32_t kShowHidden = 0;
constexpr uint32_t kShowNormal = 1;
constexpr uint32_t kShowMinimized = 2;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kLastShowCommand = 11;
constexpr uint32_t kRestoreToMaximized = 2;  // flag: a minimised window comes back maximised
constexpr int32_t kNoPosition = -1;

}  // namespace WindowPlacement

struct CScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0;
    bool operator==(const CScreenRect&) const = default;
};

enum class ShowMode : uint8_t { Hidden, Normal, Minimized, Maximized };

struct CWindowPlacement {
    uint32_t flags = 0;
    uint32_t showCmd = WindowPlacement::kShowNormal;
    int32_t minX = WindowPlacement::kNoPosition;
    int32_t minY = WindowPlacement::kNoPosition;
    int32_t maxX = WindowPlacement::kNoPosition;
    int32_t maxY = WindowPlacement::kNoPosition;
    CScreenRect normal;
    bool operator==(const CWindowPlacement&) const = default;

    // The placement of a window as it stands now; `normal` is its rectangle when neither minimised nor
    // maximised.
    static CWindowPlacement Capture(const CScreenRect& normal, bool visible, bool minimized, bool maximized);

    ShowMode Mode() const;
    bool RestoresMaximized() const { return (flags & WindowPlacement::kRestoreToMaximized) != 0; }
};

namespace WindowPlacement {

// The ten numbers in the file's format.
std::string Format(const CWindowPlacement& placement);
// The placement a value holds. Empty when the value is not ten numbers in range, longer than
// kMaxValueLength, or holds an unknown show command or an empty or oversized rectangle; `problem` then
// says why.
std::optional<CWindowPlacement> Parse(std::string_view value, std::string& problem);
// True when enough of the rectangle lies on one of the screens for the user to reach the window.
bool IsOnScreen(const CScreenRect& rect, const std::vector<CScreenRect>& screens);
// Where a window of that size opens when nothing placed it: centred on the screen's free area, its upper
// left corner kept on the area when the window is larger.
CScreenRect CentredOn(const CScreenRect& area, int32_t width, int32_t height);

}  // namespace WindowPlacement
