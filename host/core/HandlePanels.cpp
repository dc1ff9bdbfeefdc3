/*
 * Turns mouse clicks on the two handles into input changes and contact marks. A mouse move sets
 * the hot button, a press latches it, and the release acts on the latched one. Keys take the
 * shared KeyAction path, while other buttons go to the panel's own Press and Release. The button
 * records hold the stop and mode states, which decide whether a key also drives the contact.
 * Without a host the records still change, but nothing goes out.
 */
#include "host/core/HandlePanels.h"

#include <utility>

#include "host/core/IoPoints.h"

namespace {

using namespace HandleButton;

// Both handles are one column of 32 x 32 buttons at x = 5, in their creation order.
constexpr int kColumnX = 5;
// Rows touch without a gap: Row(0) is 3 and Row(1) is 35, which is also the bottom edge of row 0.
constexpr int Row(int row) { return 3 + kSize * row; }

constexpr std::array<CHandleButton, kRecallCount> kRecallButtons = {{
    {kUpperKey, kColumnX, Row(0), kSize, kSize, 0, HandlePicture::kUpperKey},
    {kStopSwitch, kColumnX, Row(1), kSize, kSize, 0, HandlePicture::kStopSwitch},
    {kLowerKey, kColumnX, Row(2), kSize, kSize, 0, HandlePicture::kLowerKey},
}};

// NOTE: the mode switch starts in its normal position (state 1).
constexpr std::array<CHandleButton, kInspectionCount> kInspectionButtons = {{
    kRecallButtons[0],
    kRecallButtons[1],
    kRecallButtons[2],
    {kModeSwitch, kColumnX, Row(3), kSize, kSize, 1, HandlePicture::kModeNormal},
    {kAlarmBell, kColumnX, Row(4), kSize, kSize, 0, HandlePicture::kAlarmBell},
}};

constexpr uint8_t Pressed(uint8_t released) { return static_cast<uint8_t>(released + 1); }

}  // namespace

int CHandlePanel::HitTest(int px, int py) const {
    for (int id = 1; id <= m_count; ++id) {
        const CHandleButton& b = Button(id);
        // Strict comparisons leave the shared edge to neither button: y = 34 hits the upper key,
        // 35 nothing and 36 the stop switch.
        if (b.x < px && px < b.x + b.width && b.y < py && py < b.y + b.height) return id;
    }
    return 0;
}

void CHandlePanel::OnLButtonDown() {
    m_pressedButton = m_hotButton;
    if (!IsButton(m_pressedButton)) return;
    if (IsKey(m_pressedButton)) {
        KeyAction(m_pressedButton, true);
    } else {
        Press(m_pressedButton);
    }
}

void CHandlePanel::OnLButtonUp() {
    // Cleared before acting, so a further release, such as the one OnClose makes, finds 0 and does
    // nothing.
    const int released = std::exchange(m_pressedButton, 0);
    if (!IsButton(released)) return;
    if (IsKey(released)) {
        KeyAction(released, false);
    } else {
        Release(released);
    }
}

void CHandlePanel::KeyAction(int id, bool pressed) {
    const uint8_t released = id == kLowerKey ? HandlePicture::kLowerKey : HandlePicture::kUpperKey;
    SetButton(id, pressed ? Pressed(released) : released, m_keyInputs[static_cast<size_t>(id)], pressed ? 1 : 0);
    // The key's input has changed in either case; the contact follows only if the stop switch, and
    // on the inspection handle the mode, allow it at this moment.
    if (KeysDriveContact()) Mark(m_contact, pressed ? 1 : 0);
}

void CHandlePanel::SetPicture(int id, uint8_t picture, uint8_t state) {
    CHandleButton& button = m_buttons[static_cast<size_t>(id)];
    button.image = picture;
    button.state = state;
}

void CHandlePanel::SetButton(int id, uint8_t picture, uint32_t input, uint32_t value) {
    SetPicture(id, picture, static_cast<uint8_t>(value));
    ChangeInput(input, value);
}

bool CHandlePanel::ToggleStop() {
    // Read before SetPicture overwrites the state it comes from.
    const bool operated = !IsStopped();
    SetPicture(kStopSwitch, operated ? Pressed(HandlePicture::kStopSwitch) : HandlePicture::kStopSwitch,
               operated ? 1 : 0);
    return operated;
}

void CHandlePanel::ChangeInput(uint32_t point, uint32_t value) {
    if (m_host != nullptr) m_host->ChangeInput(point, value);
}

void CHandlePanel::Mark(uint32_t point, int32_t value) {
    if (m_host != nullptr) m_host->MarkInputItem(point, value);
}

bool CHandlePanel::IsChainFed(uint32_t point) const { return m_host != nullptr && m_host->IsChainFed(point); }

void CHandlePanel::PlaySound(uint16_t sound) {
    if (m_host != nullptr) m_host->PlaySound(sound);
}

CIhPanel::CIhPanel()
    : CHandlePanel(kInspectionButtons, HostIo::IN_INSPECTION_HANDLE, HostIo::IN_INSPECTION_DOWN,
                   HostIo::IN_INSPECTION_UP) {}

void CIhPanel::Press(int id) {
    switch (id) {
    case kStopSwitch:
        // Operating the switch opens the contact in both modes. Releasing it closes the contact in
        // normal mode only, because in inspection mode a held key has to do that.
        if (ToggleStop()) {
            Mark(Contact(), 0);
        } else if (IsNormal()) {
            Mark(Contact(), 1);
        }
        break;
    case kModeSwitch:
        // The mode changes first, since the checks below read the new state. Back in normal mode,
        // the contact stays open while the stop switch is operated.
        SetNormal(!IsNormal());
        if (!IsNormal()) {
            Mark(Contact(), 0);
        } else if (!IsStopped()) {
            Mark(Contact(), 1);
        }
        break;
    case kAlarmBell:
        PlaySound(HandleIo::kAlarmSound);
        SetButton(id, Pressed(HandlePicture::kAlarmBell), HostIo::IN_CAR_ALARM_BUTTON, 1);
        break;
    default:
        break;
    }
}

void CIhPanel::Release(int id) {
    // The bell is the one button here that springs back; the two switches keep their state until
    // the next press.
    if (id == kAlarmBell) SetButton(id, HandlePicture::kAlarmBell, HostIo::IN_CAR_ALARM_BUTTON, 0);
}

void CIhPanel::SetNormal(bool normal) {
    SetButton(kModeSwitch, normal ? HandlePicture::kModeNormal : HandlePicture::kModeInspection,
              HostIo::IN_NORMAL_INSPECTION, normal ? 1 : 0);
    Mark(HostIo::IN_NORMAL_INSPECTION, normal ? 1 : 0);
}

void CIhPanel::OnClose() {
    // Releasing a held key can mark the contact open, so this comes first and the closing mark
    // last.
    OnLButtonUp();
    SetPicture(kStopSwitch, HandlePicture::kStopSwitch, 0);
    SetNormal(true);
    Mark(Contact(), 1);
}

CRhPanel::CRhPanel()
    : CHandlePanel(kRecallButtons, HostIo::IN_RECALL_HANDLE, HostIo::IN_RECALL_DOWN, HostIo::IN_RECALL_UP) {}

void CRhPanel::Press(int id) {
    if (id != kStopSwitch) return;
    // Operated, the stop switch opens the swing-door contact; released, the contact is again what the safety
    // chain feeds it, so the chain does not stay open behind a released switch.
    if (IsStopped()) {
        ReleaseStop();
        return;
    }
    ToggleStop();
    ChangeInput(HostIo::IN_SWING_DOOR, 0);
}

void CRhPanel::ReleaseStop() {
    SetPicture(kStopSwitch, HandlePicture::kStopSwitch, 0);
    // Releasing the switch does not force the contact to 1: if the chain is open at or before the
    // swing door, the input stays 0.
    ChangeInput(HostIo::IN_SWING_DOOR, IsChainFed(HostIo::IN_SWING_DOOR) ? 1 : 0);
}

void CRhPanel::OnShow() {
    // Opened here so that, from now on, a held key is what closes it.
    Mark(Contact(), 0);
    ChangeInput(HostIo::IN_RECALL_SWITCH, 0);
}

void CRhPanel::OnClose() {
    OnLButtonUp();
    // ReleaseStop runs only for an operated switch, so closing the panel otherwise leaves the
    // swing-door input alone.
    if (IsStopped()) ReleaseStop();
    Mark(Contact(), 1);
    ChangeInput(HostIo::IN_RECALL_SWITCH, 1);
}
