// The host's only way into the controller. Every call from the host into the controller and every change
// of the host's own state runs holding Lock(), the lock the controller's task holds around each dispatch,
// so no host call overlaps a dispatch. The lock is recursive: the controller's own calls to the host
// services arrive holding it already.
#pragma once

#include <array>
#include <cstdint>

#include "host/core/FloorNodeMap.h"
#include "host/core/WireRecord.h"

using CGroupMessage = std::array<uint8_t, HostWire::kGroupMessageSize>;

class CControllerEntry {
public:
    virtual ~CControllerEntry() = default;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // An input change of `source` (this elevator, or the copy that forwarded it). The host calls it holding
    // Lock(), once for every input it stores, so an implementation needs no lock of its own.
    virtual void GuiInput(uint8_t source, uint32_t point, uint32_t value) = 0;
    virtual void ReceiveGroupMessage(const CGroupMessage& message) = 0;
    virtual void SetElevatorNumber(uint8_t number) = 0;
    // One setup-file line; true when the simulated installation keeps its own values in place of what the
    // line wrote.
    virtual bool SetParameter(const char* key, const char* value) = 0;

    // Parameters the host reads: extra floor-node inputs forwarded to the group (grpEXIN1 is 1), and the
    // floor and side of every floor node as the controller uses them.
    virtual bool ForwardsExtraInputs() = 0;
    virtual CFloorNodeTable FloorNodes() = 0;
};

// Holds the entry's lock for a scope.
class CEntryLock {
public:
    explicit CEntryLock(CControllerEntry& entry) : m_entry(entry) { m_entry.Lock(); }
    ~CEntryLock() { m_entry.Unlock(); }
    CEntryLock(const CEntryLock&) = delete;
    CEntryLock& operator=(const CEntryLock&) = delete;

private:
    CControllerEntry& m_entry;
};
