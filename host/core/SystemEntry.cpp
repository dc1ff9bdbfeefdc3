#include "host/core/SystemEntry.h"

#include <array>
#include <cstring>

#include "host/core/HostCore.h"

#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceGroupMessage.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/params/ParameterRecords.h"
#include "framework/RiCTask.h"

CSystemEntry::CSystemEntry(RiCTask* task) : m_task(task) { RiCTask_setGuarded(m_task, 1); }

bool CSystemEntry::CreateSystem() {
    const CEntryLock lock(*this);
    m_system = ElevatorSystem_create(m_task);
    if (m_system == nullptr) {
        // Without a system every entry stays a no-op; the window still shows.
        HostLog("Not enough memory to build the controller: the elevator runs without it");
        return false;
    }
    m_io = ElevatorSystem_getIoInterface(m_system);
    ElevatorSystem_startBehavior(m_system);
    return true;
}

void CSystemEntry::Attach(IoInterface* io) {
    const CEntryLock lock(*this);
    m_io = io;
}

void CSystemEntry::Lock() { RiCTask_lock(m_task); }

void CSystemEntry::Unlock() { RiCTask_unlock(m_task); }

void CSystemEntry::GuiInput(uint8_t source, uint32_t point, uint32_t value) {
    // The host calls it holding the lock.
    if (m_io == nullptr) return;
    IoInterface_guiInput(m_io, source, static_cast<int32_t>(point), static_cast<int32_t>(value));
}

void CSystemEntry::ReceiveGroupMessage(const CGroupMessage& m) {
    const CEntryLock lock(*this);
    if (m_io == nullptr) return;
    IoInterface_receiveGroupMessage(m_io, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                                    m[12], m[13], m[14], m[15], m[16]);
}

void CSystemEntry::SetElevatorNumber(uint8_t number) {
    const CEntryLock lock(*this);
    if (m_io == nullptr) return;
    IoInterface_setElevatorNumber(m_io, number);
}

// The simulated installation rewrites some parameters (door types, order, six floor nodes) at nearly every
// step of the controller. Imposed at once after the line, the controller's floor-node recompute and the
// window's panels see the table the controller goes on with; what the installation put back tells whether
// the line was overridden.
bool CSystemEntry::SetParameter(const char* key, const char* value) {
    const CEntryLock lock(*this);
    if (m_io == nullptr) return false;
    IoInterface_applySimulatedIo(m_io, 0, 0, 0);
    IoInterface_setParameter(m_io, key, value);
    std::array<unsigned char, sizeof storeParam> written;
    std::memcpy(written.data(), &storeParam, sizeof storeParam);
    IoInterface_applySimulatedIo(m_io, 0, 0, 0);
    return std::memcmp(written.data(), &storeParam, sizeof storeParam) != 0;
}

bool CSystemEntry::ForwardsExtraInputs() {
    const CEntryLock lock(*this);
    return storeParam.grpEXIN1 == 1;
}

CFloorNodeTable CSystemEntry::FloorNodes() {
    const CEntryLock lock(*this);
    // Whatever wrote the table last (a setup line, the menu), the controller works with the installation.
    if (m_io != nullptr) IoInterface_applySimulatedIo(m_io, 0, 0, 0);
    CFloorNodeTable table{};
    for (size_t node = 1; node < table.size(); ++node) {
        table[node] = {storeParam.floorNodeTable[node].flrNo, storeParam.floorNodeTable[node].flrSi};
    }
    return table;
}
