// What the main window shows besides the display text: the form of every button and lamp, the status
// panes, the car and door positions and the display's back light. Plain state of the thread that shows
// it; the window draws from it and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/core/FloorNodeMap.h"
#include "host/core/Pictures.h"

struct CButtonState {
    uint8_t state = 0;       // 1 pressed or switched on
    uint8_t image = 0;       // picture of its current form
    uint8_t lampOffset = 0;  // 1 while its lamp is lit
};

class CPanelState {
public:
    static constexpr uint32_t kBackLightOff = 0xcecece;
    static constexpr uint32_t kBackLightOn = 0xe7f7e7;

    const CButtonState& Button(int button) const { return m_buttons[static_cast<size_t>(button)]; }
    uint8_t ButtonPicture(int button) const {
        return static_cast<uint8_t>(Button(button).image + Button(button).lampOffset);
    }
    void SetButton(int button, uint8_t image, uint8_t state);
    void SetButtonLamp(int button, uint8_t offset);

    uint8_t Lamp(int lamp) const { return m_lamps[static_cast<size_t>(lamp)]; }
    void SetLamp(int lamp, uint8_t picture);

    // Shows an output's value on its lamp or button; a value of exactly 1 is on.
    void ApplyOutput(uint32_t point, int32_t value, const CFloorNodeMap& nodes);
    // Shows the car state; only parts that differ from the last shown state change.
    void ApplyStatus(uint8_t floor, uint8_t direction, uint8_t zone);

    const std::string& DirectionText() const { return m_directionText; }
    const std::string& FloorText() const { return m_floorText; }
    const std::string& ZoneText() const { return m_zoneText; }

    void SetCarPosition(int32_t height) { m_carHeight = height; }
    int32_t CarHeight() const { return m_carHeight; }
    // Side 0 secondary, 1 main; any other side moves nothing.
    void SetDoorPosition(uint8_t side, int32_t opening);
    int32_t DoorOpening(int side) const { return m_doorOpening[static_cast<size_t>(side)]; }

    uint32_t BackColour() const { return m_backLight ? kBackLightOn : kBackLightOff; }

private:
    std::array<CButtonState, PanelButton::kCount + 1> m_buttons{};
    std::array<uint8_t, PanelLamp::kCount + 1> m_lamps{};
    uint8_t m_shownFloor = 0;
    uint8_t m_shownDirection = 0;
    uint8_t m_shownZone = 0;
    std::string m_directionText;
    std::string m_floorText;
    std::string m_zoneText;
    int32_t m_carHeight = 0;
    std::array<int32_t, 2> m_doorOpening{};
    bool m_backLight = false;
};
