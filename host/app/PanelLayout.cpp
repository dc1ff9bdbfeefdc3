/*
 * Computes where the window's buttons, lamps, car, door leaves and status panes lie, and which
 * button is under a point. The button and lamp tables are built at compile time and handed out by
 * reference. HitTest searches that same button table, so a button moved there takes its click area
 * with it. The car, door and pane places depend on changing values and are computed on each call.
 */
#include "host/app/PanelLayout.h"

#include <cstddef>

namespace {

namespace B = PanelButton;
namespace L = PanelLamp;

constexpr int kFloors = 8;
// Two pixels less than a button's width, so the boxes of neighbouring floors overlap slightly;
// HitTest settles who gets the shared pixels.
constexpr int kPitch = 30;    // between neighbouring floors of a panel
constexpr int kLeftX = 15;    // first button column of the left panels
constexpr int kRightX = 460;  // first button column of the right panels

constexpr CPlace Button(int x, int y, uint8_t picture) { return {x, y, 32, 32, picture}; }
constexpr CPlace Small(int x, int y, uint8_t picture) { return {x, y, 11, 11, picture}; }

constexpr std::array<CPlace, B::kCount + 1> BuildButtons() {
    std::array<CPlace, B::kCount + 1> b{};
    b[1] = Button(72, 115, Picture::kKey1);
    // From left to right the keys are 1, 3, 2, 4, so the numbers do not follow the positions.
    b[3] = Button(104, 115, Picture::kKey3);
    b[2] = Button(136, 115, Picture::kKey2);
    b[4] = Button(168, 115, Picture::kKey4);
    b[5] = Button(228, 50, Picture::kKey5);
    b[6] = Button(228, 82, Picture::kKey6);
    b[7] = Button(228, 114, Picture::kKey7);
    b[B::kStopSwitch] = Button(15, 50, Picture::kStopSwitch);
    b[B::kKeySwitch] = Button(15, 82, Picture::kKeySwitch);
    for (int f = 1; f <= kFloors; ++f) {
        // Floors run from left to right: floor 1 is at x 15 and floor 8 at 15 + 30 * 7 = 225, on
        // the right panels at 460 and 670.
        const int left = kLeftX + kPitch * (f - 1);
        const int right = kRightX + kPitch * (f - 1);
        const auto carCall = static_cast<uint8_t>(Picture::kCarCall + Picture::kCarCallStep * (f - 1));
        b[B::kLeftUp + f] = Button(left, 223, Picture::kLandingUp);
        b[B::kLeftDown + f] = Button(left, 253, Picture::kLandingDown);
        b[B::kRightUp + f] = Button(right, 223, Picture::kLandingUp);
        b[B::kRightDown + f] = Button(right, 253, Picture::kLandingDown);
        b[B::kLeftCarCall + f] = Button(left, 380, carCall);
        b[B::kRightCarCall + f] = Button(right, 380, carCall);
    }
    b[B::kLeftStop] = Button(15, 350, Picture::kCarStop);
    b[B::kLeftAlarm] = Button(45, 350, Picture::kCarAlarm);
    b[B::kLeftDoorOpen] = Button(196, 350, Picture::kDoorOpen);
    b[B::kLeftDoorClose] = Button(226, 350, Picture::kDoorClose);
    b[B::kRightStop] = Button(460, 350, Picture::kCarStop);
    b[B::kRightAlarm] = Button(490, 350, Picture::kCarAlarm);
    b[B::kRightDoorOpen] = Button(641, 350, Picture::kDoorOpen);
    b[B::kRightDoorClose] = Button(671, 350, Picture::kDoorClose);
    return b;
}

constexpr std::array<CPlace, PanelLamp::kCount + 1> BuildLamps() {
    std::array<CPlace, PanelLamp::kCount + 1> l{};
    l[L::kZone] = {23, 122, 16, 16, Picture::kZoneLampUnlit};
    l[L::kFloorIndicator] = {460, 40, 32, 32, Picture::kDigit1};
    for (int f = 1; f <= kFloors; ++f) {
        // The four small lamps of a floor form a block 22 pixels wide, with arrival and up above
        // extra and down. Starting 5 pixels right of the button column centres it over the
        // 32-pixel button.
        const int left = 20 + kPitch * (f - 1);
        const int right = 465 + kPitch * (f - 1);
        l[L::kLeftArrival + f] = Small(left, 199, Picture::kArrivalOff);
        l[L::kLeftDirUp + f] = Small(left + 11, 199, Picture::kUpOff);
        l[L::kLeftExtra + f] = Small(left, 210, Picture::kExtraOff);
        l[L::kLeftDirDown + f] = Small(left + 11, 210, Picture::kDownOff);
        l[L::kRightArrival + f] = Small(right, 199, Picture::kArrivalOff);
        l[L::kRightDirUp + f] = Small(right + 11, 199, Picture::kUpOff);
        l[L::kRightExtra + f] = Small(right, 210, Picture::kExtraOff);
        l[L::kRightDirDown + f] = Small(right + 11, 210, Picture::kDownOff);
    }
    // The car lamps are numbered down the first column, then down the second. The right panel
    // repeats them 445 pixels further on, the same distance as between kLeftX and kRightX.
    constexpr int kCarLampX[] = {171, 171, 182, 182};
    constexpr int kCarLampY[] = {355, 367, 355, 367};
    for (int i = 0; i < 4; ++i) {
        l[L::kLeftCarFirst + i] = Small(kCarLampX[i], kCarLampY[i], Picture::kSquareOff);
        l[L::kRightCarFirst + i] = Small(kCarLampX[i] + 445, kCarLampY[i], Picture::kSquareOff);
    }
    return l;
}

constexpr std::array<CPlace, B::kCount + 1> kButtons = BuildButtons();
constexpr std::array<CPlace, PanelLamp::kCount + 1> kLamps = BuildLamps();

constexpr int kCarX = 348;
constexpr int kCarBottomY = 363;
constexpr int kDoorX[] = {530, 621};
constexpr int kUpperLeafY = 75;
constexpr int kLowerLeafY = 94;

}  // namespace

const std::array<CPlace, PanelButton::kCount + 1>& PanelLayout::Buttons() { return kButtons; }

const std::array<CPlace, PanelLamp::kCount + 1>& PanelLayout::Lamps() { return kLamps; }

// Client y grows downwards, so the height is subtracted: height 0 puts the car's top edge at 363,
// height 315 at 48.
CPlace PanelLayout::CarPlace(int height) { return {kCarX, kCarBottomY - height, 32, 32, Picture::kCar}; }

CPlace PanelLayout::DoorLeafPlace(int side, int leaf, int opening) {
    // The leaves part vertically by `opening` each. Closed, they start at 75 and 94 and share one
    // pixel row, being 20 high; at 18 they start at 57 and 112, which leaves a gap of 35 pixels.
    const int y = leaf == 0 ? kUpperLeafY - opening : kLowerLeafY + opening;
    return {kDoorX[side == 0 ? 0 : 1], y, 9, 20, Picture::kDoorLeaf};
}

// Pane 0 takes the width left over and the others keep fixed widths measured from the right edge,
// with 2 pixels between panes. At width 716 pane 0 covers x 1 to 487 and pane 1 starts at 489. An
// index above 3 gets the last pane.
CPlace PanelLayout::StatusPane(int index, int clientWidth, int clientHeight) {
    const int y = clientHeight - 18;
    switch (index) {
    case 0:
        return {1, y, clientWidth - 230, 17};
    case 1:
        return {clientWidth - 227, y, 60, 17};
    case 2:
        return {clientWidth - 165, y, 30, 17};
    case 3:
        return {clientWidth - 133, y, 60, 17};
    default:
        return {clientWidth - 71, y, 70, 17};
    }
}

int PanelLayout::HitTest(int px, int py) {
    for (int button = 1; button <= B::kCount; ++button) {
        const CPlace& p = kButtons[static_cast<size_t>(button)];
        // Where boxes overlap the lowest button number wins: at x 46 both floor 1 (15 to 47) and
        // floor 2 (45 to 77) match, and floor 1 is returned.
        if (p.x < px && px < p.x + p.width && p.y < py && py < p.y + p.height) return button;
    }
    return 0;
}
