// The two hand-held control devices as columns of clickable pictures: the inspection handle on the car roof
// and the recall handle in the machine room. Each has its button records, a hit test on mouse moves and
// press and release actions that set input points as a click does and mark the handle's safety contact
// (input 15 or 5) in the I/O tree. Plain logic of the GUI thread; the windows only show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Pictures of the handles' own tables; + 1 is the pressed or operated form.
namespace HandlePicture {
constexpr uint8_t kLowerKey = 0;
constexpr uint8_t kUpperKey = 2;
constexpr uint8_t kStopSwitch = 4;
constexpr uint8_t kAlarmBell = 6;
constexpr uint8_t kModeNormal = 8;
constexpr uint8_t kModeInspection = 9;
constexpr int kInspectionCount = 10;
constexpr int kRecallCount = 6;
}  // namespace HandlePicture

namespace HandleButton {
constexpr uint8_t kLowerKey = 1;
constexpr uint8_t kUpperKey = 2;
constexpr uint8_t kStopSwitch = 3;
constexpr uint8_t kModeSwitch = 4;  // inspection handle only
constexpr uint8_t kAlarmBell = 5;   // inspection handle only
constexpr int kInspectionCount = 5;
constexpr int kRecallCount = 3;
constexpr int kSize = 32;
}  // namespace HandleButton

namespace HandleIo {
constexpr uint16_t kAlarmSound = 164;
}  // namespace HandleIo

// What a handle acts on.
class CHandleHost {
public:
    virtual ~CHandleHost() = default;
    // Sets an input as a click does: nothing happens when it already has the value.
    virtual void ChangeInput(uint32_t point, uint32_t value) = 0;
    // Marks an input on (1) or off (0) in the I/O tree; a safety-chain input re-evaluates the chain.
    virtual void MarkInputItem(uint32_t point, int32_t value) = 0;
    // True when the safety chain is closed up to and with the given chain input.
    virtual bool IsChainFed(uint32_t point) = 0;
    virtual void PlaySound(uint16_t sound) = 0;
};

struct CHandleButton {
    uint8_t id = 0;
    int x = 0;
    int y = 0;
    uint8_t width = HandleButton::kSize;
    uint8_t height = HandleButton::kSize;
    uint8_t state = 0;  // 1 pressed or switched on
    uint8_t image = 0;  // picture of its current form
};

class CHandlePanel {
public:
    virtual ~CHandlePanel() = default;
    CHandlePanel(const CHandlePanel&) = delete;
    CHandlePanel& operator=(const CHandlePanel&) = delete;

    // Until a host is set, clicks change only the pictures.
    void SetHost(CHandleHost* host) { m_host = host; }

    int ButtonCount() const { return m_count; }
    // Button 1..ButtonCount().
    const CHandleButton& Button(int id) const { return m_buttons[static_cast<size_t>(id)]; }
    bool IsStopped() const { return Button(HandleButton::kStopSwitch).state != 0; }

    // The button whose hit area holds (px, py), edges excluded; 0 when none.
    int HitTest(int px, int py) const;
    void OnMouseMove(int px, int py) { m_hotButton = HitTest(px, py); }
    void OnLButtonDown();
    // Releases the button of the last press, wherever the mouse is now; a release without a press does
    // nothing. Hiding a panel releases what it holds in the same way.
    void OnLButtonUp();
    int HotButton() const { return m_hotButton; }
    int PressedButton() const { return m_pressedButton; }

protected:
    // The handle's buttons in their creation order, each in its first form; its safety contact; the inputs of
    // its lower and upper key.
    template <size_t N>
    CHandlePanel(const std::array<CHandleButton, N>& buttons, uint32_t contact, uint32_t lowerInput,
                 uint32_t upperInput)
        : m_count(static_cast<int>(N)), m_contact(contact), m_keyInputs{0, lowerInput, upperInput} {
        for (const CHandleButton& button : buttons) m_buttons[button.id] = button;
    }

    // Whether a held key closes the contact now.
    virtual bool KeysDriveContact() const = 0;
    // The press and release of the buttons other than the keys.
    virtual void Press(int id) = 0;
    virtual void Release(int) {}

    uint32_t Contact() const { return m_contact; }
    void SetButton(int id, uint8_t picture, uint32_t input, uint32_t value);
    void SetPicture(int id, uint8_t picture, uint8_t state);
    // Toggles the stop switch; true when it is now operated.
    bool ToggleStop();
    void ChangeInput(uint32_t point, uint32_t value);
    void Mark(uint32_t point, int32_t value);
    bool IsChainFed(uint32_t point) const;
    void PlaySound(uint16_t sound);

private:
    static bool IsKey(int id) { return id == HandleButton::kLowerKey || id == HandleButton::kUpperKey; }
    bool IsButton(int id) const { return id >= 1 && id <= m_count; }
    void KeyAction(int id, bool pressed);

    std::array<CHandleButton, HandleButton::kInspectionCount + 1> m_buttons{};
    const int m_count;
    const uint32_t m_contact;
    const std::array<uint32_t, 3> m_keyInputs;  // by key 1..2
    CHandleHost* m_host = nullptr;
    int m_hotButton = 0;
    int m_pressedButton = 0;
};

// The inspection handle: the two inspection-travel keys, the stop switch, the mode switch (normal or
// inspection) and the alarm bell. In inspection mode the contact is closed only while a key is held and the
// stop switch is released; in normal mode it is closed unless the stop switch is operated.
class CIhPanel : public CHandlePanel {
public:
    CIhPanel();
    bool IsNormal() const { return Button(HandleButton::kModeSwitch).state != 0; }
    // The window closes: a held button released, stop switch released, mode back to normal, contact closed.
    void OnClose();

private:
    bool KeysDriveContact() const override { return !IsNormal() && !IsStopped(); }
    void Press(int id) override;
    void Release(int id) override;
    void SetNormal(bool normal);
};

// The recall handle: the two recall-travel keys and the stop switch. Its window is shown for recall
// operation; while the stop switch is released a held key closes the contact.
class CRhPanel : public CHandlePanel {
public:
    CRhPanel();
    // The window is shown: recall operation chosen, contact open.
    void OnShow();
    // The window closes: a held key released, stop switch released, contact closed, recall operation ended.
    void OnClose();

private:
    bool KeysDriveContact() const override { return !IsStopped(); }
    void Press(int id) override;
    void ReleaseStop();
};
