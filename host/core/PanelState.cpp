/*
 * Keeps what the main window shows: button images, lamps, texts, back light and door openings.
 * ApplyOutput takes an output's effect from MapOutput and carries it out target by target, while
 * ApplyStatus compares the car's status with the one last shown and updates only the parts that
 * differ.
 */
#include "host/core/PanelState.h"

#include "host/core/LampMap.h"

namespace {

constexpr const char* kDirectionTexts[] = {"", "DOWN", "UP", "STATIC"};                  // directions 1..3
constexpr const char* kZoneTexts[] = {"UNDER", "INFLOOR", "OVER", "INUNDER", "INOVER"};  // zones 0..4
constexpr uint8_t kZoneInFloor = 1;

// Numbers start at 1; the setters ignore 0 and numbers above the count.
bool IsButton(int button) { return button >= 1 && button <= PanelButton::kCount; }
bool IsLamp(int lamp) { return lamp >= 1 && lamp <= PanelLamp::kCount; }

}  // namespace

void CPanelState::SetButton(int button, uint8_t image, uint8_t state) {
    if (!IsButton(button)) return;
    m_buttons[static_cast<size_t>(button)].image = image;
    m_buttons[static_cast<size_t>(button)].state = state;
}

void CPanelState::SetButtonLamp(int button, uint8_t offset) {
    // The offset is stored apart from the image, so SetButton leaves the button's lamp as it is.
    if (IsButton(button)) m_buttons[static_cast<size_t>(button)].lampOffset = offset;
}

void CPanelState::SetLamp(int lamp, uint8_t picture) {
    if (IsLamp(lamp)) m_lamps[static_cast<size_t>(lamp)] = picture;
}

void CPanelState::ApplyOutput(uint32_t point, int32_t value, const CFloorNodeMap& nodes) {
    if (!HasPanelEffect(point)) return;
    const CPanelEffect effect = MapOutput(point, value == 1, nodes);
    // An effect without targets, such as that of a node without a panel position, has count 0 and
    // changes nothing.
    for (int i = 0; i < effect.count; ++i) {
        switch (effect.kind) {
        case CPanelEffect::Kind::None:
            break;
        case CPanelEffect::Kind::Lamp:
            SetLamp(effect.targets[static_cast<size_t>(i)], effect.form);
            break;
        case CPanelEffect::Kind::ButtonLamp:
            SetButtonLamp(effect.targets[static_cast<size_t>(i)], effect.form);
            break;
        case CPanelEffect::Kind::BackLight:
            m_backLight = effect.form == 1;
            break;
        }
    }
}

void CPanelState::ApplyStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    if (direction != m_shownDirection) {
        // Direction 2 gives "UP"; 4 is past the table and gives an empty text.
        m_directionText = direction < std::size(kDirectionTexts) ? kDirectionTexts[direction] : "";
    }
    if (zone != m_shownZone) {
        SetLamp(PanelLamp::kZone, zone == kZoneInFloor ? Picture::kZoneLampLit : Picture::kZoneLampUnlit);
        m_zoneText = zone < std::size(kZoneTexts) ? kZoneTexts[zone] : "";
    }
    if (floor != m_shownFloor) {
        // Floor 3 selects kDigit1 + 2. Outside 1..8 the lamp keeps its picture, while the text
        // follows any floor.
        if (floor >= 1 && floor <= HostIo::kPanelFloors) {
            SetLamp(PanelLamp::kFloorIndicator, static_cast<uint8_t>(Picture::kDigit1 + floor - 1));
        }
        m_floorText = std::to_string(floor);
    }
    // Stored last, because the comparisons above need the previous status.
    m_shownFloor = floor;
    m_shownDirection = direction;
    m_shownZone = zone;
}

void CPanelState::SetDoorPosition(uint8_t side, int32_t opening) {
    if (side <= 1) m_doorOpening[side] = opening;
}
