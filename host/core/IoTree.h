// The values behind the I/O tree: per item the value byte, overlay and state image, the operations that
// show an input or an output, the double-click toggle, and the series model of the safety chain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
    // Sets an input of the host the way a click does (stored only when it changed): a member function of
    // the host, called on the object it was made for. It refers to that object and owns nothing; the tree
    // calls it many times per evaluation of the chain, so it is a plain function pointer.
    class ChangeInputFn {
    public:
        template <auto Member, class Host>
        static ChangeInputFn Of(Host& host) {
            return {&host,
                    [](void* h, uint32_t point, uint32_t value) { (static_cast<Host*>(h)->*Member)(point, value); }};
        }
        void operator()(uint32_t point, uint32_t value) const { m_call(m_host, point, value); }

    private:
        ChangeInputFn(void* host, void (*call)(void*, uint32_t, uint32_t)) : m_host(host), m_call(call) {}
        void* m_host;
        void (*m_call)(void*, uint32_t, uint32_t);
    };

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

    // Hands `show` each item whose state changed since the last call, in the order of their first change,
    // and forgets them; `show` must not change the tree.
    template <class Show>
    void TakeChanged(Show show) {
        for (const uint16_t item : m_changed) {
            m_isChanged[item] = false;
            show(item, Item(item));
        }
        m_changed.clear();  // keeps its storage for the next changes
    }
    bool HasChanged() const { return !m_changed.empty(); }

private:
    // Most updates leave the item as it is: in line.
    void Update(int item, const CIoItemState& state) {
        auto& current = m_items[static_cast<size_t>(item)];
        if (current == state) return;
        current = state;
        MarkChanged(item);
    }
    void MarkChanged(int item);
    void ShowValue(int item, int32_t value, uint8_t overlay);

    std::array<CIoItemState, IoCatalogue::kItemCount + 1> m_items{};
    // Per point, its first item and whether that item is an element of the safety chain: a write of a point
    // needs no look at the catalogue.
    struct PointItem {
        uint16_t item = 0;
        bool inChain = false;
    };
    std::array<PointItem, HostIo::kLastPoint + 1> m_inputItems{};
    std::array<PointItem, HostIo::kLastPoint + 1> m_outputItems{};
    // Per element of the chain, in series order, the input it sets; kNotAnInput for the travel relay.
    static constexpr uint32_t kNotAnInput = UINT32_MAX;
    std::array<uint32_t, IoCatalogue::kChainElements.size()> m_chainInputs{};
    std::array<bool, IoCatalogue::kItemCount + 1> m_isChanged{};
    std::vector<uint16_t> m_changed;
    bool m_batteryFeed = false;
};
