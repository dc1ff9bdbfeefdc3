// The controller entry of a running ElevatorSystem: every call into the controller holds the main task's
// lock, which the task holds around each dispatch (it is set guarded here), and a call made before the
// system exists does nothing. GuiInput arrives holding the lock (the host's input paths take it); every
// other entry takes it itself.
#pragma once

#include "host/core/ControllerEntry.h"

struct ElevatorSystem;
struct IoInterface;
struct RiCTask;

class CSystemEntry : public CControllerEntry {
public:
    // `task` is the task the controller runs on (the framework's main task); it becomes guarded.
    explicit CSystemEntry(RiCTask* task);

    // Creates the ElevatorSystem on the task and starts its behaviour, holding the lock; false (reported)
    // when it cannot be built.
    bool CreateSystem();
    // Uses a system created elsewhere.
    void Attach(IoInterface* io);
    ElevatorSystem* System() const { return m_system; }
    IoInterface* Io() const { return m_io; }

    void Lock() override;
    void Unlock() override;
    void GuiInput(uint8_t source, uint32_t point, uint32_t value) override;
    void ReceiveGroupMessage(const CGroupMessage& message) override;
    void SetElevatorNumber(uint8_t number) override;
    bool SetParameter(const char* key, const char* value) override;
    bool ForwardsExtraInputs() override;
    CFloorNodeTable FloorNodes() override;

private:
    RiCTask* m_task;
    ElevatorSystem* m_system = nullptr;
    IoInterface* m_io = nullptr;
};
