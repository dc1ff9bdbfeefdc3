/*
 * Builds, starts and takes down one system on a hand-driven framework, holding the entry's lock
 * while the system is created and while its behaviour starts.
 */
#include "testsupport/SystemFixture.h"

#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterface.h"

SystemHarness::SystemHarness(int8_t instance, uint32_t tickPeriod)
    : fw(tickPeriod), entry(fw.mainTask()), host(entry, instance), m_instance(instance) {}

SystemHarness::~SystemHarness() {
    // Null when Build was never called. The system goes first, while the host, entry and framework
    // members still exist.
    if (system) ElevatorSystem_destroy(system);
}

void SystemHarness::Build() {
    const CEntryLock lock(entry);
    system = ElevatorSystem_create(fw.mainTask());
    io = ElevatorSystem_getIoInterface(system);
    // As in the window: the host knows the IoInterface before the behaviour starts.
    entry.Attach(io);
}

void SystemHarness::Start() {
    {
        const CEntryLock lock(entry);
        ElevatorSystem_startBehavior(system);
    }
    entry.SetElevatorNumber(static_cast<uint8_t>(m_instance));
    host.SetInitialInputs();
    fw.runUntilIdle();
}
