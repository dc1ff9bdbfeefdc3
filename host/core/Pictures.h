// Picture numbers of the main window's picture table, and the numbers of its buttons and lamps.
#pragma once

#include <cstdint>

namespace Picture {
// Keys of the operating panel, each released / pressed (released + 1).
constexpr uint8_t kKey1 = 0;
constexpr uint8_t kKey2 = 2;
constexpr uint8_t kKey3 = 4;
constexpr uint8_t kKey4 = 6;
constexpr uint8_t kKey6 = 8;
constexpr uint8_t kKey5 = 10;
constexpr uint8_t kKey7 = 12;
constexpr uint8_t kStopSwitch = 14;  // + 1 operated
constexpr uint8_t kKeySwitch = 16;   // + 1 second position
constexpr uint8_t kZoneLampLit = 18;
constexpr uint8_t kZoneLampUnlit = 19;
// Buttons with four forms: + 0 released, + 1 released lit, + 2 pressed, + 3 pressed lit.
constexpr uint8_t kLandingUp = 20;
constexpr uint8_t kLandingDown = 24;
constexpr uint8_t kCarCall = 28;  // + 4 (floor - 1)
constexpr uint8_t kCarStop = 60;  // + 1 pressed
constexpr uint8_t kSquareOff = 62;
constexpr uint8_t kSquareRed = 63;
constexpr uint8_t kCarAlarm = 64;   // four forms
constexpr uint8_t kDoorOpen = 68;   // + 1 pressed
constexpr uint8_t kDoorClose = 70;  // + 1 pressed
constexpr uint8_t kArrivalOn = 72;
constexpr uint8_t kArrivalOff = 73;
constexpr uint8_t kExtraOn = 74;
constexpr uint8_t kExtraOff = 75;
constexpr uint8_t kUpOn = 76;
constexpr uint8_t kUpOff = 77;
constexpr uint8_t kDownOn = 78;
constexpr uint8_t kDownOff = 79;
constexpr uint8_t kDigit1 = 80;  // seven-segment digits 1..8: 80..87
constexpr uint8_t kCar = 88;
constexpr uint8_t kDoorLeaf = 89;
constexpr int kCount = 90;

constexpr uint8_t kPressed = 2;  // offset of the pressed forms of a four-form button
constexpr uint8_t kCarCallStep = 4;
}  // namespace Picture

namespace PanelButton {
constexpr int kCount = 65;  // buttons 1..65
constexpr uint8_t kStopSwitch = 8;
constexpr uint8_t kKeySwitch = 9;
constexpr uint8_t kRightDown = 9;     // + floor
constexpr uint8_t kLeftDown = 17;     // + floor
constexpr uint8_t kRightUp = 25;      // + floor
constexpr uint8_t kLeftUp = 33;       // + floor
constexpr uint8_t kLeftCarCall = 41;  // + floor
constexpr uint8_t kLeftStop = 50;
constexpr uint8_t kLeftAlarm = 51;
constexpr uint8_t kLeftDoorOpen = 52;
constexpr uint8_t kLeftDoorClose = 53;
constexpr uint8_t kRightCarCall = 53;  // + floor
constexpr uint8_t kRightStop = 62;
constexpr uint8_t kRightAlarm = 63;
constexpr uint8_t kRightDoorOpen = 64;
constexpr uint8_t kRightDoorClose = 65;
}  // namespace PanelButton

namespace PanelLamp {
constexpr int kCount = 74;  // lamps 1..74
constexpr uint8_t kZone = 1;
constexpr uint8_t kLeftExtra = 1;      // + floor position 1..8: lamps 2..9
constexpr uint8_t kRightExtra = 9;     // + 1..8: lamps 10..17
constexpr uint8_t kRightArrival = 17;  // + floor
constexpr uint8_t kLeftArrival = 25;   // + floor
constexpr uint8_t kRightDirUp = 33;    // + floor
constexpr uint8_t kLeftDirUp = 41;     // + floor
constexpr uint8_t kRightDirDown = 49;  // + floor
constexpr uint8_t kLeftDirDown = 57;   // + floor
constexpr uint8_t kLeftCarFirst = 66;  // 66..69
constexpr uint8_t kFloorIndicator = 70;
constexpr uint8_t kRightCarFirst = 71;  // 71..74
}  // namespace PanelLamp
