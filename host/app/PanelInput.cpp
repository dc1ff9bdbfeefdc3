/*
 * Turns mouse events over the panels' buttons into picture changes and host inputs. A table built
 * at compile time gives the kind, two pictures and input of a button number. A move stores the
 * button under the mouse, a press latches that button and acts on it, and a release acts on the
 * latched one. Press and Release branch on the kind; the panel state is written in either case,
 * while inputs reach the host only once SetHost has supplied one.
 */
#include "host/app/PanelInput.h"

#include <array>

#include "host/app/PanelLayout.h"
#include "host/core/HostCore.h"
#include "host/core/IoPoints.h"

namespace {

using namespace PanelButton;

// The key switch has no input of its own; Press handles that kind by its picture alone and does
// not read this value.
constexpr uint8_t kNoInputValue = 0;

// Entry 0 keeps the default kind None, so it can stand for "no button". The entries are indexed by
// button number, hence the size of kCount + 1.
constexpr std::array<CButtonAction, kCount + 1> BuildActions() {
    std::array<CButtonAction, kCount + 1> a{};
    constexpr uint32_t kKeyInputs[] = {HostIo::IN_KEY_ESC,   HostIo::IN_KEY_UP,        HostIo::IN_KEY_DOWN,
                                       HostIo::IN_KEY_OK,    HostIo::IN_KEY_MANUAL_UP, HostIo::IN_KEY_MANUAL_DOWN,
                                       HostIo::IN_KEY_TOGGLE};
    constexpr uint8_t kKeyPictures[] = {Picture::kKey1, Picture::kKey2, Picture::kKey3, Picture::kKey4,
                                        Picture::kKey5, Picture::kKey6, Picture::kKey7};
    for (int key = 1; key <= 7; ++key) {
        // Keys have two pictures, the pressed one directly after the released one.
        const uint8_t released = kKeyPictures[key - 1];
        a[key] = {ButtonKind::Key, released, static_cast<uint8_t>(released + 1), kKeyInputs[key - 1]};
    }
    a[kStopSwitch] = {ButtonKind::StopSwitch, Picture::kStopSwitch, Picture::kStopSwitch + 1,
                      HostIo::IN_EM_STOP_MACHINE_ROOM};
    a[kKeySwitch] = {ButtonKind::KeySwitch, Picture::kKeySwitch, Picture::kKeySwitch + 1, kNoInputValue};
    // Landing, car call and alarm buttons have four forms with a lit one after each plain one, so
    // their pressed picture lies kPressed further on, not one.
    constexpr uint8_t kUpPressed = Picture::kLandingUp + Picture::kPressed;
    constexpr uint8_t kDownPressed = Picture::kLandingDown + Picture::kPressed;
    for (uint8_t f = 1; f <= HostIo::kPanelFloors; ++f) {
        // The input stays 0 because it depends on the node at this floor and side; LandingInput
        // looks it up at the click. The base constants sit one before floor 1, so adding f from 1
        // to 8 gives the button.
        a[kLeftDown + f] = {ButtonKind::LandingDown, Picture::kLandingDown, kDownPressed, 0, f, 0};
        a[kRightDown + f] = {ButtonKind::LandingDown, Picture::kLandingDown, kDownPressed, 0, f, 1};
        a[kLeftUp + f] = {ButtonKind::LandingUp, Picture::kLandingUp, kUpPressed, 0, f, 0};
        a[kRightUp + f] = {ButtonKind::LandingUp, Picture::kLandingUp, kUpPressed, 0, f, 1};
        // Each floor has its own group of pictures: floor 3 starts at kCarCall + 2 * kCarCallStep.
        const auto carCall = static_cast<uint8_t>(Picture::kCarCall + Picture::kCarCallStep * (f - 1));
        const auto carCallPressed = static_cast<uint8_t>(carCall + Picture::kPressed);
        a[kLeftCarCall + f] = {ButtonKind::CarCall, carCall, carCallPressed, HostIo::IN_CAR_CALL_SEC_FLOOR + f};
        a[kRightCarCall + f] = {ButtonKind::CarCall, carCall, carCallPressed, HostIo::IN_CAR_CALL_MAIN_FLOOR + f};
    }
    for (const int side : {0, 1}) {
        const bool left = side == 0;
        // Both sides share one stop input and one alarm input, whereas the door buttons below have
        // an input for each side.
        a[left ? kLeftStop : kRightStop] = {ButtonKind::CarStop, Picture::kCarStop, Picture::kCarStop + 1,
                                            HostIo::IN_EM_STOP_IN_CAR};
        a[left ? kLeftAlarm : kRightAlarm] = {ButtonKind::Alarm, Picture::kCarAlarm,
                                              Picture::kCarAlarm + Picture::kPressed, HostIo::IN_CAR_ALARM_BUTTON};
        a[left ? kLeftDoorOpen : kRightDoorOpen] = {ButtonKind::DoorOpen, Picture::kDoorOpen, Picture::kDoorOpen + 1,
                                                    left ? HostIo::IN_DOOR_OPEN_SEC : HostIo::IN_DOOR_OPEN_MAIN};
        a[left ? kLeftDoorClose : kRightDoorClose] = {ButtonKind::DoorClose, Picture::kDoorClose,
                                                      Picture::kDoorClose + 1,
                                                      left ? HostIo::IN_DOOR_CLOSE_SEC : HostIo::IN_DOOR_CLOSE_MAIN};
    }
    return a;
}

constexpr std::array<CButtonAction, kCount + 1> kActions = BuildActions();

// HitTest returns 0 between the buttons, and this check keeps that value out of Press, Release and
// the table.
bool IsButton(int button) { return button >= 1 && button <= kCount; }

}  // namespace

// A number out of range gets entry 0, whose kind None makes Press and Release do nothing.
const CButtonAction& CPanelInput::Action(int button) { return kActions[IsButton(button) ? button : 0]; }

// The panel and the node map are held by reference and must outlive this object.
CPanelInput::CPanelInput(CPanelState& panel, const CFloorNodeMap& nodes, SoundFn playSound)
    : m_panel(panel), m_nodes(nodes), m_playSound(std::move(playSound)) {}

// Fills the panel state from the layout's first pictures and sends nothing to the host. State 0
// also matters to the two switches: it makes their first press switch them on.
void CPanelInput::CreateButtons() {
    for (int button = 1; button <= kCount; ++button) {
        m_panel.SetButton(button, PanelLayout::Buttons()[static_cast<size_t>(button)].picture, 0);
        m_panel.SetButtonLamp(button, 0);
    }
}

// The press takes its button from here, not from coordinates of its own, so moves have to be
// reported before a click can hit.
void CPanelInput::OnMouseMove(int px, int py) { m_hotButton = PanelLayout::HitTest(px, py); }

void CPanelInput::OnLButtonDown() {
    // Latching the button lets the release find it after the mouse has moved away. A press beside
    // the buttons latches 0, so the release after it does nothing.
    m_pressedButton = m_hotButton;
    if (IsButton(m_pressedButton)) Press(m_pressedButton);
}

void CPanelInput::OnLButtonUp() {
    if (IsButton(m_pressedButton)) Release(m_pressedButton);
}

void CPanelInput::ChangeInput(uint32_t point, uint32_t value) {
    // Without a host the input change is dropped, but the button's picture has already changed.
    if (m_host != nullptr) m_host->ChangeInput(point, value);
}

void CPanelInput::SetInput(uint32_t point, int32_t value) {
    if (m_host != nullptr) m_host->SetInput(point, value);
}

void CPanelInput::SetButtonPicture(int button, uint8_t picture, uint32_t value) {
    m_panel.SetButton(button, picture, static_cast<uint8_t>(value));
}

void CPanelInput::SetButton(int button, uint8_t picture, uint32_t input, uint32_t value) {
    SetButtonPicture(button, picture, value);
    ChangeInput(input, value);
}

// Returns 0 when no node sits at the button's position; the callers then change only the picture.
// The map is read at each call, so a new assignment counts from the next press or release.
uint32_t CPanelInput::LandingInput(const CButtonAction& action) const {
    const int node = m_nodes.NodeAt(action.floor, action.side);
    if (node == 0) return 0;
    return action.kind == ButtonKind::LandingDown ? CFloorNodeMap::CallDownInput(node)
                                                  : CFloorNodeMap::CallUpInput(node);
}

// Momentary buttons get the first half of their action here and the second in Release. The two
// switches do everything here, choosing the direction from the state stored in the panel.
void CPanelInput::Press(int button) {
    const CButtonAction& action = Action(button);
    switch (action.kind) {
    case ButtonKind::None:
        break;
    case ButtonKind::StopSwitch:
        // Switched on, the stop opens the machine-room contact; switched off, it closes it again.
        if (m_panel.Button(button).state == 0) {
            // The two calls carry opposite values: ChangeInput gets the button's state, 1, and
            // SetInput the contact's, 0. Switching off sends 0 and then 1.
            SetButton(button, action.pressed, action.input, 1);
            SetInput(action.input, 0);
        } else {
            SetButton(button, action.released, action.input, 0);
            SetInput(action.input, 1);
        }
        break;
    case ButtonKind::KeySwitch: {
        const bool wasOn = m_panel.Button(button).state != 0;
        // Only the panel state changes; the host is not told.
        SetButtonPicture(button, wasOn ? action.released : action.pressed, wasOn ? 0 : 1);
        break;
    }
    case ButtonKind::CarStop:
        SetButton(button, action.pressed, action.input, 1);
        // Pressing opens the contact, as with the stop switch, but Release closes it again.
        SetInput(action.input, 0);
        break;
    case ButtonKind::LandingDown:
    case ButtonKind::LandingUp:
        if (const uint32_t input = LandingInput(action); input != 0) {
            SetButton(button, action.pressed, input, 1);
        } else {
            SetButtonPicture(button, action.pressed, 1);
        }
        break;
    case ButtonKind::Alarm:
        // An empty sound function would throw when called, so it is tested first.
        if (m_playSound) m_playSound(kAlarmSound);
        SetButton(button, action.pressed, action.input, 1);
        break;
    case ButtonKind::Key:
    case ButtonKind::CarCall:
    case ButtonKind::DoorOpen:
    case ButtonKind::DoorClose:
        SetButton(button, action.pressed, action.input, 1);
        break;
    }
}

// Undoes a momentary press with the released picture and value 0. The switches are left alone,
// since they hold their state until the next press.
void CPanelInput::Release(int button) {
    const CButtonAction& action = Action(button);
    switch (action.kind) {
    case ButtonKind::None:
    case ButtonKind::StopSwitch:
    case ButtonKind::KeySwitch:
        break;
    case ButtonKind::CarStop:
        SetButton(button, action.released, action.input, 0);
        SetInput(action.input, 1);
        break;
    case ButtonKind::LandingDown:
    case ButtonKind::LandingUp:
        if (const uint32_t input = LandingInput(action); input != 0) {
            SetButton(button, action.released, input, 0);
        } else {
            SetButtonPicture(button, action.released, 0);
        }
        break;
    case ButtonKind::Alarm:
    case ButtonKind::Key:
    case ButtonKind::CarCall:
    case ButtonKind::DoorOpen:
    case ButtonKind::DoorClose:
        SetButton(button, action.released, action.input, 0);
        break;
    }
}
