// What the host tells whoever shows it. Every call arrives holding the controller entry's lock, on the
// controller's thread or on the thread that entered the host; an implementation copies what it needs and
// returns at once (a window queues the change to its own thread), and never calls back into the host.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/core/DisplayText.h"
#include "host/core/FloorNodeMap.h"
#include "host/core/IoTree.h"

using CAlarmRecord = std::array<uint8_t, 7>;

class CHostView {
public:
    virtual ~CHostView() = default;

    // An output point was written (stored already): lamps and pictures follow it.
    virtual void OnOutputChanged(uint32_t point, int32_t value) = 0;
    virtual void OnIoItemChanged(int item, const CIoItemState& state) = 0;
    virtual void OnDisplayChanged(const CDisplaySnapshot& display) = 0;
    virtual void OnStatus(uint8_t floor, uint8_t direction, uint8_t zone) = 0;
    virtual void OnCarPosition(int32_t height) = 0;
    virtual void OnDoorPosition(uint8_t side, int32_t opening) = 0;
    virtual void OnFloorNodes(const CFloorNodeMap& nodes) = 0;
    virtual void OnDebugLine(const std::string& text) = 0;
    virtual void OnTerminalText(const std::string& text) = 0;
    // True when the record was delivered to the alarm device (or handed on to the thread that delivers it).
    virtual bool OnAlarmRecord(const CAlarmRecord& record) = 0;
};
