/*
 * Starts the simulated system under a fixed clock and gives each Supervision test empty error
 * records and current-error globals set to none. The plain fixture resets after start-up, so
 * nothing recorded while starting reaches a test. The ready fixture builds on it: it waits for the
 * drive, sets the inputs for normal service, lets their events run and resets again. Logs,
 * counters and current errors are globals, which is why they are reset rather than rebuilt.
 */
#include "controller/supervision/tests/SupervisionFixture.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "controller/car/ControlFunction.h"
#include "controller/menu/PcClock.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/params/ParameterRecords.h"
#include "framework/RiCList.h"
#include "framework/RiCTask.h"

namespace {

// The PC clock of every test, seconds since 1970.
int64_t fixedClock() { return 1'300'000'000; }

void setAllCurrentErrors(ErrorNumber number) {
    actualError = number;
    upTravelBlockError = number;
    finalLimitBlockError = number;
    selfTestError = number;
    storedError = number;
}

}  // namespace

void resetErrorRecords(Supervision* sup) {
    for (ErrorLogEntry* log : {errorLog, infoLog, warningLog}) std::fill_n(log, ERROR_LOG_ENTRIES, ErrorLogEntry{});
    std::fill(std::begin(errorCounters), std::end(errorCounters), ErrorCounterRecord{});
    // Each cursor starts at the lowest bit of its group, 0 for the low one and 16 for the high
    // one, so a rotation begins with that group's first flag.
    flaggedErrorCursorLow = 1u << 0;
    flaggedErrorCursorHigh = 1u << 16;
    sup->recentErrorLogCount = 0;
    sup->recentInfoLogCount = 0;
    sup->recentWarningLogCount = 0;
    sup->errorFlags = 0;
    sup->startAttempts = 0;
    sup->dataChanged = 0;
    setAllCurrentErrors(ERR_NONE);
}

void SupervisionFixture::SetUp() {
    // Set before the system starts, so that start-up already reads the fixed time.
    PcClock_setSource(fixedClock);
    SystemFixture::SetUp();
    sup = ElevatorSystem_getSupervision(sys.system);
    menu = ElevatorSystem_getLcdMenu(sys.system);
    resetErrorRecords(sup);
    host.ClearRecords();
}

void SupervisionFixture::TearDown() {
    setAllCurrentErrors(ERR_NONE);
    PcClock_setSource(nullptr);
    SystemFixture::TearDown();
}

std::vector<QueuedEvent> SupervisionFixture::queuedForSupervision() const {
    RiCList pending;
    RiCList_init(&pending);
    // Works on a copied list, so the events stay queued for the main task. The event pointers
    // returned are borrowed and hold only until the task handles those events.
    RiCOSNT_queueCopyToList(&fw.mainTask()->queue, &pending);
    std::vector<QueuedEvent> events;
    for (int i = 0; i < RiCList_getCount(&pending); ++i) {
        const auto* event = static_cast<const RiCEvent*>(RiCList_getAt(&pending, i));
        if (event->dest == &sup->ric_reactive) events.push_back({event->id, event});
    }
    RiCList_cleanup(&pending);
    return events;
}

void ReadySupervisionFixture::SetUp() {
    SupervisionFixture::SetUp();
    ControlFunction* drive = ElevatorSystem_getControlFunction(sys.system);
    // A negative result means that 600 ticks passed without the drive becoming ready. The
    // assertion then ends the set-up before the inputs are touched.
    const int ready = fw.ticksUntil(
        [drive] {
            return ControlFunction_getDriveMode(drive) == DriveMode::NORMAL && ControlFunction_isDriveReady(drive);
        },
        600);
    ASSERT_GE(ready, 0) << "the drive never became ready";
    const std::pair<uint32_t, int32_t> closed[] = {{1, 1},  {3, 1},   {9, 1},   {10, 1},  {14, 1},
                                                   {15, 1}, {244, 0}, {271, 0}, {272, 0}, {273, 0}};
    for (const auto& [point, value] : closed) host.SetInput(point, value);
    // The input events must be handled before the final reset, or the errors they log would appear
    // in the test.
    fw.runUntilIdle();
    sup->inspTravelMode = INSP_TRAVEL_MODE_NORMAL;
    sup->pcConnected = 0;
    storeParam.acd = 0;
    // Setting the temperature inputs reports the drive board's words, which log their errors.
    resetErrorRecords(sup);
}
