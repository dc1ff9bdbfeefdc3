// The values behind the I/O tree: per item the value byte, overlay and state image, the operations that
// show an input or an output, the double-click toggle, and the series model of the safety chain.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/IoCatalogue.h"
#include "host/core/IoPoints.h"

namespace IoOverlay {
constexpr uint8_t kNone = 0;
constexpr uint8_t kInputOn = 1;      // an input that is 1
constexpr uint8_t kChainBroken = 2;  // the chain summary while the chain is open
constexpr uint8_t kOn = 3;           // an output that is on; the chain summary while the chain is closed
}  // namespace IoOverlay

namespace IoStateImage {
constexpr uint8_t kNone = 0;
constexpr uint8_t kNoVoltage = 3;
constexpr uint8_t kVoltage = 6;
}  // namespace IoStateImage

struct CIoItemState {
    uint8_t value = 0;  // 0 or 1: the contact or output as last set; for chain inputs as the user set it
    uint8_t overlay = IoOverlay::kNone;
    uint8_t stateImage = IoStateImage::kNone;
    bool operator==(const CIoItemState&) const = default;
};

class CIoTreeValues {
public:
    // Sets an input of the host the way a click does (stored only when it changed).
    using ChangeInputFn = std::function<void(uint32_t point, uint32_t value)>;

    CIoTreeValues();

    const CIoItemState& Item(int item) const { return m_items[static_cast<size_t>(item)]; }
    // The item that shows an input or output point, 0 when the tree has none.
    int InputItem(uint32_t point) const;
    int OutputItem(uint32_t point) const;

    // Shows an input's value; a chain input re-evaluates the chain.
    void SetInputItem(uint32_t point, int32_t value, const ChangeInputFn& changeInput);
    // Shows an output's value with the given overlay; the travel relay re-evaluates the chain.
    void SetOutputItem(uint32_t point, int32_t value, uint8_t overlay, const ChangeInputFn& changeInput);
    // Double-click: an input item toggles and sets its input; headings and outputs do nothing.
    void Toggle(int item, const ChangeInputFn& changeInput);
    // Powers the chain elements in series up to the first open one and sets the fed inputs from that.
    void EvaluateSafetyChain(const ChangeInputFn& changeInput);
    // The battery-travel output: while on, the battery feeds the chain behind the power supply's contact,
    // which keeps showing the mains; the 220 V relay stays without voltage.
    void SetBatteryFeed(bool on, const ChangeInputFn& changeInput);

    // The items whose state changed since the last call, in the order of their first change.
    std::vector<uint16_t> TakeChanged();
    bool HasChanged() const { return !m_changed.empty(); }

private:
    void Update(int item, const CIoItemState& state);
    void ShowValue(int item, int32_t value, uint8_t overlay);

    std::array<CIoItemState, IoCatalogue::kItemCount + 1> m_items{};
    std::array<uint16_t, HostIo::kLastPoint + 1> m_inputItems{};
    std::array<uint16_t, HostIo::kLastPoint + 1> m_outputItems{};
    std::array<bool, IoCatalogue::kItemCount + 1> m_isChanged{};
    std::vector<uint16_t> m_changed;
    bool m_batteryFeed = false;
};
