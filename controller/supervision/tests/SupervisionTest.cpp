// Supervision's object: its start values, the default states of its regions, and its queries and small
// operations.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

using SupervisionObject = SupervisionFixture;

// The arguments of the evInspModeChanged events queued for Supervision.
std::vector<int32_t> inspModeEvents(const std::vector<QueuedEvent>& events) {
    // Filters the fixture's queue by event id and keeps the queue order. An empty result means
    // that no mode change was announced, so a test can check both the argument and the number of
    // events.
    std::vector<int32_t> modes;
    for (const QueuedEvent& queued : events) {
        // The id has to be compared before the cast below: only an event with this id has the
        // evInspModeChanged layout, and reading mode from another type would read foreign memory.
        if (queued.id != evInspModeChanged_id) continue;
        modes.push_back(reinterpret_cast<const evInspModeChanged*>(queued.event)->mode);
    }
    return modes;
}

using ReadySupervision = ReadySupervisionFixture;

}  // namespace

// Init resets global variables as well as the object's own fields. The four globals therefore get
// non-zero values first; without that, the checks at the end would also pass if init left them
// alone.
TEST_F(SupervisionObject, InitGivesTheStartValues) {
    actualError = 61;
    upTravelBlockError = 7;
    carNodeActive = 1;
    groupMode = 1;
    Supervision fresh;
    Supervision_init(&fresh, fw.mainTask());

    EXPECT_EQ(fresh.checkPhase, CHECK_PHASE_IDLE_INITIAL);
    EXPECT_EQ(fresh.safetyChainCut, 54);
    EXPECT_EQ(fresh.errorPending, 1);
    EXPECT_EQ(fresh.savedLowTopError, ERR_NONE);
    EXPECT_EQ(fresh.emergencyStopRequest, 0);
    EXPECT_EQ(fresh.inspTravelMode, 0u);
    EXPECT_TRUE(std::all_of(std::begin(fresh.pendingErrors), std::end(fresh.pendingErrors),
                            [](ErrorNumber e) { return e == 0; }));
    EXPECT_EQ(fresh.itsLcdMenu, nullptr);
    // After init alone the region's state word is still 0. The default states are checked in the
    // next test, on the object the fixture has set up.
    EXPECT_EQ(fresh.travelSupervision_active, 0);
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(upTravelBlockError, ERR_NONE);
    EXPECT_EQ(carNodeActive, 0u);
    EXPECT_EQ(groupMode, 0);
    Supervision_cleanup(&fresh);
}

// The table copies each state word while it is being built, so the rows hold the values from
// before any tick. A tick added ahead of the table could let a region leave its default state.
TEST_F(SupervisionObject, StartEntersTheDefaultStateOfEveryRegion) {
    const struct {
        const char* word;
        int32_t value;
        int32_t state;
    } rows[] = {
        {"travel supervision", sup->travelSupervision_active, Supervision_SupvIdle},
        {"order part", sup->orderPart_active, Supervision_WaitOrder},
        {"readiness part", sup->readinessPart_active, Supervision_IdleSettling},
        {"idle check", sup->supvCheck_active, Supervision_SupvCheck},
        {"recall", sup->recallTravel_active, Supervision_RecallStartup},
        {"inspection", sup->inspectionTravel_active, Supervision_InspStartup},
        {"keypad", sup->keypadTravel_active, Supervision_KeypadIdle},
        {"safety chain", sup->safetyChainWatch_active, Supervision_ChainWatching},
        {"node communication", sup->nodeCommSupervision_active, Supervision_NodeStartup},
        {"floor nodes", sup->floorNodePart_active, Supervision_FloorNodeStartup},
        {"car node", sup->carNodePart_active, Supervision_CarNodePoll},
        {"battery travel", sup->batteryTravel_active, Supervision_MainsWatch},
        {"alarm report", sup->alarmReport_active, Supervision_AlarmArmed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(row.value, row.state);
    }
    EXPECT_TRUE(Supervision_isInRoot(sup));
    EXPECT_TRUE(Supervision_isInIdle(sup));
    EXPECT_TRUE(Supervision_isInWaitOrder(sup));
    // Node communication is still in NodeStartup here, as its row above shows, so the query for
    // its running state must be false.
    EXPECT_FALSE(Supervision_isInNodeCommRunning(sup));
}

// The field is written directly, past the setter, so that values the setter might refuse reach the
// getter. Up to 4 the stored value is returned; 5 and 200 both read as 4.
TEST_F(SupervisionObject, InspTravelModeAboveThreeReadsAsNormal) {
    const struct {
        uint32_t stored;
        uint32_t read;
    } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {200, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        sup->inspTravelMode = row.stored;
        EXPECT_EQ(Supervision_getInspTravelMode(sup), row.read);
    }
}

// A stored 0 stands for "use insDstUp", so the getter gives 1.2 after 0.0 was set, while 0.4 comes
// back as it is. A distance of exactly zero can thus not be expressed.
TEST_F(SupervisionObject, InspectionDistanceZeroMeansTheParameter) {
    Supervision_setInspectionDistance(sup, 0.0f);
    EXPECT_FLOAT_EQ(Supervision_getInspectionDistance(sup), storeParam.insDstUp);
    // Pins the parameter itself: if it were 0, the comparison above would hold even without the
    // fallback.
    EXPECT_FLOAT_EQ(storeParam.insDstUp, 1.2f);
    Supervision_setInspectionDistance(sup, 0.4f);
    EXPECT_FLOAT_EQ(Supervision_getInspectionDistance(sup), 0.4f);
}

TEST_F(SupervisionObject, PendingErrorsOutsideTheTableReadAsNone) {
    const ErrorNumber pending[] = {61, 167, 69, 206};
    std::copy(std::begin(pending), std::end(pending), sup->pendingErrors);
    for (int8_t index = 0; index < 4; ++index) EXPECT_EQ(Supervision_getPendingError(sup, index), pending[index]);
    // The index is a signed byte, so both sides need a bound: -1 lies before the four entries, 4
    // is the first one past them and 127 is the largest possible index.
    for (int8_t index : {int8_t{-1}, int8_t{4}, int8_t{127}}) EXPECT_EQ(Supervision_getPendingError(sup, index), 0u);

    // Clears the first two entries, 61 and 167, and must leave the third, 69, because that one
    // does not belong to the start and travel errors.
    Supervision_clearStartTravelErrors(sup);
    EXPECT_EQ(Supervision_getPendingError(sup, 0), 0u);
    EXPECT_EQ(Supervision_getPendingError(sup, 1), 0u);
    EXPECT_EQ(Supervision_getPendingError(sup, 2), 69u);
}

// The getter returns a signed byte: 0x1FF keeps 0xFF, which reads as -1, while 80 fits and is
// unchanged. A count from 128 to 255 would read as negative.
TEST_F(SupervisionObject, PhaseCountReadsItsLowByte) {
    sup->phaseCount = 0x1FF;
    EXPECT_EQ(Supervision_getPhaseCount(sup), -1);
    sup->phaseCount = 80;
    EXPECT_EQ(Supervision_getPhaseCount(sup), 80);
}

TEST_F(SupervisionObject, SetTravelModeTellsItself) {
    // Empties the queue first, so that the single event found afterwards can only come from the
    // setter. The framework is not run again before the check, or the event would already be
    // consumed.
    fw.runUntilIdle();
    Supervision_setTravelMode(sup, 12);
    EXPECT_EQ(Supervision_getTravelMode(sup), 12u);
    const std::vector<QueuedEvent> events = queuedForSupervision();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, evTravelModeChanged_id);
}

// Each row starts from a stored 2, so an expected 2 without an event means the request was
// ignored. For mode 4 a switch source depends on the other switch, not on its own: source 245 is
// accepted with input 245 at 0 as long as input 98 is 1. The menu, source 257, needs both at 1.
// Without a car node, input 98 at 0 does not hinder source 245.
TEST_F(SupervisionObject, SetInspTravelModeByModeSourceAndSwitches) {
    constexpr uint32_t NOT_RELEASED = 100;  // 3 when the drive is in normal mode, else 1
    // Has to be a value no event carries: 0 is a real argument, sent when mode 4 is accepted, and
    // 1 is sent for modes 0 and 2.
    constexpr int32_t NO_EVENT = -1;
    const struct {
        const char* name;
        uint32_t mode;
        uint32_t source;
        int32_t recallSwitch;      // input 245
        int32_t inspectionSwitch;  // input 98
        uint32_t carNode;
        uint32_t commissioning;
        uint32_t expected;  // from a stored 2
        int32_t event;
    } rows[] = {
        {"airbleed", 0, 257, 1, 1, 1, 0, 0, 1},
        {"learn hydraulics", 2, 0, 0, 0, 0, 0, 2, 1},
        {"not released", 3, 245, 1, 1, 1, 0, NOT_RELEASED, NO_EVENT},
        {"not released while commissioning", 3, 245, 1, 1, 1, 1, 2, NO_EVENT},
        {"recall switch, inspection at normal", 4, 245, 0, 1, 1, 0, 4, 0},
        {"recall switch, inspection active", 4, 245, 1, 0, 1, 0, 2, NO_EVENT},
        {"recall switch, no car node", 4, 245, 0, 0, 0, 0, 4, 0},
        {"recall switch while commissioning", 4, 245, 1, 1, 1, 1, 2, NO_EVENT},
        {"inspection switch, recall at normal", 4, 98, 1, 0, 1, 0, 4, 0},
        {"inspection switch, recall active", 4, 98, 0, 1, 1, 0, 2, NO_EVENT},
        {"menu, all at normal", 4, 257, 1, 1, 1, 0, 4, 0},
        {"menu, recall active", 4, 257, 0, 1, 1, 0, NOT_RELEASED, NO_EVENT},
        {"menu, inspection active", 4, 257, 1, 0, 1, 0, NOT_RELEASED, NO_EVENT},
        {"other source", 4, 100, 1, 1, 1, 0, 2, NO_EVENT},
        {"above normal", 5, 257, 1, 1, 1, 0, 2, NO_EVENT},
    };
    ControlFunction* drive = ElevatorSystem_getControlFunction(sys.system);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.SetInput(245, row.recallSwitch);
        host.SetInput(98, row.inspectionSwitch);
        // Lets the reactions to the new inputs finish and drops their records before the call
        // under test. The stored mode is set only after this, so those reactions cannot disturb
        // the starting value of 2.
        fw.runUntilIdle();
        host.ClearRecords();
        carNodeActive = row.carNode;
        LcdMenu_setCommissioningTravel(menu, row.commissioning);
        sup->inspTravelMode = 2;

        Supervision_setInspTravelMode(sup, row.mode, row.source);

        // Resolves the NOT_RELEASED marker by the drive's present mode, so the rows hold whichever
        // mode the fixture's drive is in.
        const uint32_t notReleased = ControlFunction_getDriveMode(drive) == DriveMode::NORMAL ? 3 : 1;
        const uint32_t expected = row.expected == NOT_RELEASED ? notReleased : row.expected;
        EXPECT_EQ(sup->inspTravelMode, expected);
        const std::vector<int32_t> events = inspModeEvents(queuedForSupervision());
        EXPECT_EQ(events, row.event == NO_EVENT ? std::vector<int32_t>{} : std::vector<int32_t>{row.event});
        const std::vector<std::string> lines = host.DebugLines();
        // The trace is expected in every row, with the resulting mode, even when the request was
        // ignored and the value stayed 2.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "me->inspTravelMode=" + std::to_string(expected)), lines.end());
    }
    LcdMenu_setCommissioningTravel(menu, 0);
}

// A stop counts as open only while the contact paired with it is closed: input 3 with 1, 10 with
// 9, and 15 with 14. With inputs 9 and 10 both at 0 the answer is false, as the stop is then not
// the contact to blame.
TEST_F(SupervisionObject, ShaftStopOpenBehindAClosedContact) {
    const struct {
        const char* name;
        int32_t in1, in3, in9, in10, in14, in15;
        bool open;
    } rows[] = {
        {"all closed", 1, 1, 1, 1, 1, 1, false},
        {"pit stop open", 1, 0, 1, 1, 1, 1, true},
        {"pit stop open, supply off", 0, 0, 1, 1, 1, 1, false},
        {"car roof stop open", 1, 1, 1, 0, 1, 1, true},
        {"car roof stop open behind slack rope", 1, 1, 0, 0, 1, 1, false},
        {"inspection handle open", 1, 1, 1, 1, 1, 0, true},
        {"inspection handle open behind trap door", 1, 1, 1, 1, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // All six inputs are written for every row, so an open contact of one row cannot leak into
        // the next.
        const std::pair<uint32_t, int32_t> inputs[] = {{1, row.in1},   {3, row.in3},   {9, row.in9},
                                                       {10, row.in10}, {14, row.in14}, {15, row.in15}};
        for (const auto& [point, value] : inputs) host.SetInput(point, value);
        EXPECT_EQ(Supervision_isShaftStopOpen(sup), row.open);
    }
}

// Compares only the levels after each toggle with one another, so the test does not depend on the
// level output 270 starts from.
TEST_F(SupervisionObject, NodePollOutputFlipsOnEveryToggle) {
    Supervision_toggleNodePollOutput(sup);
    const int32_t first = host.Output(270);
    Supervision_toggleNodePollOutput(sup);
    EXPECT_NE(host.Output(270), first);
    Supervision_toggleNodePollOutput(sup);
    EXPECT_EQ(host.Output(270), first);
}

// Enabling is the stricter query: each row that denies normal travel also denies enabling, while
// heat, missing supply, the block errors and minimum load deny enabling alone. Minimum load no
// longer counts once acd is 11. Mode 7 passes just as 4 does, but 3 does not.
TEST_F(ReadySupervision, ReadyForNormalTravelAndGroupServiceUnlessSomethingBlocks) {
    const struct {
        const char* name;
        uint32_t point;  // an input set to value, 0 for none
        int32_t value;
        ErrorNumber* global;  // a current-error global set to `error`
        ErrorNumber error;
        uint32_t inspTravelMode;
        uint8_t pcConnected;
        int8_t acd;
        bool readyForTravel;
        bool canEnable;
    } rows[] = {
        {"nothing blocks", 0, 0, nullptr, 0, 4, 0, 0, true, true},
        {"mode above normal", 0, 0, nullptr, 0, 7, 0, 0, true, true},
        {"travel not released", 0, 0, nullptr, 0, 3, 0, 0, false, false},
        {"blocking error", 0, 0, &actualError, 61, 4, 0, 0, false, false},
        {"service PC", 0, 0, nullptr, 0, 4, 1, 0, false, false},
        {"pit stop open", 3, 0, nullptr, 0, 4, 0, 0, false, false},
        {"machine room hot", 272, 1, nullptr, 0, 4, 0, 0, true, false},
        {"oil hot", 273, 1, nullptr, 0, 4, 0, 0, true, false},
        {"motor hot", 271, 1, nullptr, 0, 4, 0, 0, true, false},
        {"no power supply", 1, 0, nullptr, 0, 4, 0, 0, true, false},
        {"up travel blocked", 0, 0, &upTravelBlockError, 7, 4, 0, 0, true, false},
        {"final limit blocked", 0, 0, &finalLimitBlockError, 66, 4, 0, 0, true, false},
        {"self test failed", 0, 0, &selfTestError, 152, 4, 0, 0, true, false},
        {"minimum load", 244, 1, nullptr, 0, 4, 0, 0, true, false},
        {"minimum load with anti-creep device", 244, 1, nullptr, 0, 4, 0, 11, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The level is saved before it is overwritten because the resting level differs by input:
        // a chain contact such as 3 rests at 1, so writing 0 back would block the rows that
        // follow.
        const int32_t before = row.point ? host.Input(row.point) : 0;
        if (row.point) host.SetInput(row.point, row.value);
        if (row.global) *row.global = row.error;
        sup->inspTravelMode = row.inspTravelMode;
        sup->pcConnected = row.pcConnected;
        storeParam.acd = row.acd;

        EXPECT_EQ(Supervision_isReadyForNormalTravel(sup), row.readyForTravel);
        EXPECT_EQ(Supervision_canEnableElevator(sup), row.canEnable);

        if (row.point) host.SetInput(row.point, before);
        // Only the inputs and the error globals need undoing. The mode, pcConnected and acd are
        // written anew by each row.
        if (row.global) *row.global = ERR_NONE;
    }
}
