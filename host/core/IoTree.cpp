/*
 * Holds the state that the I/O tree shows for each item and models the safety chain as contacts in
 * series. A write of a point finds its item through the indexes built by the constructor, while a
 * toggle names the item directly. Either one re-evaluates the chain when a chain item is
 * concerned, and the evaluation passes the resulting levels back through changeInput. After
 * construction, state changes go through Update, which queues the item for TakeChanged.
 */
#include "host/core/IoTree.h"

namespace {

const CIoItemDef& Def(int item) { return IoCatalogue::Items()[static_cast<size_t>(item)]; }

// Only exactly 1 counts as on: 2 or -1 becomes 0.
uint8_t ValueByte(int32_t value) { return value == 1 ? 1 : 0; }

}  // namespace

CIoTreeValues::CIoTreeValues() {
    for (int item = IoCatalogue::kItemCount; item >= 1; --item) {
        const CIoItemDef& def = Def(item);
        // Walking backwards leaves the first item of a point in the index.
        const PointItem entry{static_cast<uint16_t>(item),
                              def.kind == IoTreeItemKind::ChainInput || def.kind == IoTreeItemKind::ChainOutput};
        // Inputs and outputs share point numbers, hence two indexes. A heading enters neither, and
        // a point without an item keeps 0, which the setters take as "nothing to show".
        if (IsInputKind(def.kind)) m_inputItems[def.point] = entry;
        if (IsOutputKind(def.kind)) m_outputItems[def.point] = entry;
    }
    // Written directly rather than through Update, so TakeChanged does not report these initial
    // images.
    for (int item = IoCatalogue::kChainFirst; item <= IoCatalogue::kChainLast; ++item) {
        m_items[static_cast<size_t>(item)].stateImage = IoStateImage::kNoVoltage;
    }
    for (size_t i = 0; i < m_chainInputs.size(); ++i) {
        const CIoItemDef& def = Def(IoCatalogue::kChainElements[i]);
        // The travel relay keeps its slot, so index i means the same element here and in
        // kChainElements.
        m_chainInputs[i] = def.kind == IoTreeItemKind::ChainInput ? def.point : kNotAnInput;
    }
}

int CIoTreeValues::InputItem(uint32_t point) const { return HostIo::IsPoint(point) ? m_inputItems[point].item : 0; }

int CIoTreeValues::OutputItem(uint32_t point) const { return HostIo::IsPoint(point) ? m_outputItems[point].item : 0; }

void CIoTreeValues::MarkChanged(int item) {
    // An item that changes twice before TakeChanged is queued once and handed over with its latest
    // state.
    if (!m_isChanged[static_cast<size_t>(item)]) {
        m_isChanged[static_cast<size_t>(item)] = true;
        m_changed.push_back(static_cast<uint16_t>(item));
    }
}

void CIoTreeValues::ShowValue(int item, int32_t value, uint8_t overlay) {
    // Starts from a copy to keep the state image, which belongs to the chain evaluation.
    CIoItemState state = Item(item);
    state.value = ValueByte(value);
    state.overlay = overlay;
    Update(item, state);
}

void CIoTreeValues::SetInputItem(uint32_t point, int32_t value, const ChangeInputFn& changeInput) {
    if (!HostIo::IsPoint(point)) return;
    const PointItem entry = m_inputItems[point];
    if (entry.item == 0) return;
    ShowValue(entry.item, value, ValueByte(value) ? IoOverlay::kInputOn : IoOverlay::kNone);
    if (entry.inChain) EvaluateSafetyChain(changeInput);
}

void CIoTreeValues::SetOutputItem(uint32_t point, int32_t value, uint8_t overlay, const ChangeInputFn& changeInput) {
    if (!HostIo::IsPoint(point)) return;
    const PointItem entry = m_outputItems[point];
    if (entry.item == 0) return;
    ShowValue(entry.item, value, overlay);
    if (entry.inChain) EvaluateSafetyChain(changeInput);
}

void CIoTreeValues::Toggle(int item, const ChangeInputFn& changeInput) {
    if (!IoCatalogue::IsItem(item) || !IsInputKind(Def(item).kind)) return;
    const int32_t value = Item(item).value ? 0 : 1;
    ShowValue(item, value, value ? IoOverlay::kInputOn : IoOverlay::kNone);
    // For a chain input this passes on the bare contact; the evaluation below then sets the level
    // that the chain really gives, which is 0 behind an open element.
    changeInput(Def(item).point, static_cast<uint32_t>(value));
    if (Def(item).kind == IoTreeItemKind::ChainInput) EvaluateSafetyChain(changeInput);
}

void CIoTreeValues::EvaluateSafetyChain(const ChangeInputFn& changeInput) {
    // The chain's head is the power supply's contact; the battery feeds what is behind it.
    const bool mains = Item(IoCatalogue::kChainFirst).value == 1;
    bool powered = true;
    for (size_t i = 0; i < IoCatalogue::kChainElements.size(); ++i) {
        const int item = IoCatalogue::kChainElements[i];
        const bool head = item == IoCatalogue::kChainFirst;
        // Once false it stays false: with items 3 and 4 at 1 and item 5 at 0, items 5..23 have no
        // voltage, whatever their own values. The battery replaces only the head's contact.
        powered = powered && (Item(item).value == 1 || (head && m_batteryFeed));
        // The value byte stays as set, so closed contacts behind a gap get voltage again when the
        // gap closes.
        CIoItemState state = Item(item);
        state.stateImage = powered ? IoStateImage::kVoltage : IoStateImage::kNoVoltage;
        Update(item, state);
        const bool level = head ? mains : powered;
        if (m_chainInputs[i] != kNotAnInput) changeInput(m_chainInputs[i], level ? 1 : 0);
    }
    // The result of the chain and the relays it feeds; the 220 V relay needs the mains.
    const uint8_t level = powered ? 1 : 0;
    const uint8_t inputOverlay = powered ? IoOverlay::kInputOn : IoOverlay::kNone;
    Update(IoCatalogue::kSafetyCircuitOk,
           {level, inputOverlay, powered ? IoStateImage::kVoltage : IoStateImage::kNoVoltage});
    changeInput(HostIo::IN_SAFETY_CIRCUIT_OK, level);
    CIoItemState summary = Item(IoCatalogue::kChainSummary);
    summary.overlay = powered ? IoOverlay::kOn : IoOverlay::kChainBroken;
    Update(IoCatalogue::kChainSummary, summary);
    Update(IoCatalogue::kSafetyRelay, {level, powered ? IoOverlay::kOn : IoOverlay::kNone, IoStateImage::kNone});
    changeInput(HostIo::IN_RECALL_SAFETY_CIRCUIT, level);
    Update(IoCatalogue::kRelay24V, {level, inputOverlay, IoStateImage::kNone});
    changeInput(HostIo::IN_RELAY_24V, level);
    // On battery with item 3 at 0 and the other elements closed, the 24 V relay gets 1 and this
    // one 0.
    const uint8_t mainsLevel = powered && mains ? 1 : 0;
    Update(IoCatalogue::kRelay220V,
           {mainsLevel, mainsLevel ? IoOverlay::kInputOn : IoOverlay::kNone, IoStateImage::kNone});
    changeInput(HostIo::IN_RELAY_220V, mainsLevel);
}

void CIoTreeValues::SetBatteryFeed(bool on, const ChangeInputFn& changeInput) {
    if (on == m_batteryFeed) return;
    m_batteryFeed = on;
    EvaluateSafetyChain(changeInput);
}
