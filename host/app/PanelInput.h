// What a click on the main window's panels does: the hit test on mouse moves, the press and release action
// of each button (its picture and its input), and the two toggle switches. Plain logic of the GUI thread.
#pragma once

#include <cstdint>
#include <functional>

#include "host/core/FloorNodeMap.h"
#include "host/core/PanelState.h"

class CHostCore;

enum class ButtonKind : uint8_t {
    None,
    Key,          // momentary, one input
    StopSwitch,   // toggles input 2
    KeySwitch,    // toggles its picture only
    LandingDown,  // momentary, the call-down input of the node at its position
    LandingUp,    // momentary, the call-up input of the node at its position
    CarCall,      // momentary, one input
    CarStop,      // momentary, input 11 the other way round
    Alarm,        // momentary, one input, and the alarm sound
    DoorOpen,     // momentary, one input
    DoorClose,    // momentary, one input
};

struct CButtonAction {
    ButtonKind kind = ButtonKind::None;
    uint8_t released = 0;  // picture
    uint8_t pressed = 0;   // picture
    uint32_t input = 0;
    uint8_t floor = 0;  // landing buttons: floor 1..8 and side of their position
    uint8_t side = 0;
};

class CPanelInput {
public:
    static constexpr uint16_t kAlarmSound = 164;
    using SoundFn = std::function<void(uint16_t sound)>;

    static const CButtonAction& Action(int button);

    CPanelInput(CPanelState& panel, const CFloorNodeMap& nodes, SoundFn playSound);
    void SetHost(CHostCore* host) { m_host = host; }

    // Every button in its first form, released.
    void CreateButtons();

    void OnMouseMove(int px, int py);
    void OnLButtonDown();  // also the double click
    void OnLButtonUp();    // releases the button of the last press, wherever the mouse is now
    int HotButton() const { return m_hotButton; }
    int PressedButton() const { return m_pressedButton; }

    void Press(int button);
    void Release(int button);

private:
    void SetButton(int button, uint8_t picture, uint32_t input, uint32_t value);
    void SetButtonPicture(int button, uint8_t picture, uint32_t value);
    uint32_t LandingInput(const CButtonAction& action) const;
    void ChangeInput(uint32_t point, uint32_t value);
    void SetInput(uint32_t point, int32_t value);

    CPanelState& m_panel;
    const CFloorNodeMap& m_nodes;
    SoundFn m_playSound;
    CHostCore* m_host = nullptr;
    int m_hotButton = 0;
    int m_pressedButton = 0;
};
