// Where the main window places its frames, buttons, lamps, car and door pictures and status panes, with
// the first picture of each; positions are client pixels. Also the hit test of the buttons.
#pragma once

#include <array>
#include <cstdint>

#include "host/core/Pictures.h"

struct CPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint8_t picture = 0;  // first picture
};

struct CFramePlace {
    int id;
    const char* title;
    int x;
    int y;
    int width;
    int height;
};

namespace PanelLayout {

constexpr int kClientWidth = 716;
constexpr int kClientHeight = 470;
constexpr int kButtonSize = 32;
constexpr int kSmallLamp = 11;

// Frames 1010, 1015, 1049, 1032, 1058.
constexpr std::array<CFramePlace, 5> kFrames = {{
    {1010, "Display", 5, 35, 264, 120},
    {1015, "Floor Secondary Side", 5, 160, 264, 140},
    {1049, "Car Secondary Side", 5, 305, 264, 120},
    {1032, "Floor Main Side", 449, 160, 264, 140},
    {1058, "Car Main Side", 449, 305, 264, 120},
}};

// Indexed by button 1..65 and lamp 1..74; entry 0 is not used.
const std::array<CPlace, PanelButton::kCount + 1>& Buttons();
const std::array<CPlace, PanelLamp::kCount + 1>& Lamps();

// The car at height `height` (0 the lowest landing .. 315 the top of the shaft).
CPlace CarPlace(int height);
// Leaf 0 (upper) or 1 (lower) of the door of side 0 (secondary) or 1 (main) at `opening` 0 .. 18.
CPlace DoorLeafPlace(int side, int leaf, int opening);

// The display bitmap in the "Display" frame.
constexpr int kDisplayX = 54;
constexpr int kDisplayY = 53;
constexpr int kDisplayWidth = 165;
constexpr int kDisplayHeight = 56;

// Status panes 1067..1071 along the bottom edge of a client area of the given size.
constexpr int kStatusPanes = 5;
CPlace StatusPane(int index, int clientWidth, int clientHeight);

// The button whose hit area holds (px, py), edges excluded; 0 when none.
int HitTest(int px, int py);

}  // namespace PanelLayout
