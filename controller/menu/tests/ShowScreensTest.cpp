// The Show-menu screens 1.1, 1.3, 1.4, 1.6 and 1.8 as their rows read for a known state, with their keys,
// resets and gates.
#include <cstdint>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/tests/ShowScreensTestSupport.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// Calls the Show-menu screen operations as plain functions and checks what they leave on the
// display and in the data behind it. A test first sets the state a screen reads (globals, stored
// parameters, points of the image), then leaves and redraws the screen with restart and feeds it
// key strings. Screens remember their position between calls, so a step table without a restart in
// its loop is one continuous walk, while a table that restarts for each case holds independent
// cases. Requests sent as events need the framework run until idle before they can be checked.
const std::string BLANK(20, ' ');

// --- 1.1 Statistics ---
using Statistics = ShowScreenTest;

// One walk through the three items; each step starts where the one before it stopped. An opened
// item has two views, the date line and the reset offer, so Up and Down both switch between them.
TEST_F(Statistics, TheItemsShowTheCountersWithTheirResetDates) {
    struct Step {
        const char* keys;
        std::string row1, row2, row3;
    };
    // 7384 s are 2 * 3600 + 3 * 60 + 4; the row shows whole minutes, so the last 4 s do not
    // appear.
    serviceSeconds = 7384;  // 2 h 3 min
    // One reset lies a day back and the other an hour, so a screen that showed the wrong item's
    // date would fail.
    tripResetTime = NOW - 86400;
    serviceHoursResetTime = NOW - 3600;
    // In a step such as "ED", ESC goes back to the item's heading and Down goes on to the next
    // item.
    const Step steps[] = {
        {"F", heading("Show", "1.1.1"), padded("Statistics"), padded("Trip counter")},
        {"O", padded("Trip counter"), padded("Act=60"), dateLine(tripResetTime)},
        {"O", padded("Trip counter"), padded("Act=60"), dateLine(tripResetTime)},  // OK only redraws
        {"D", padded("Trip counter"), padded("Act=60"), padded("Reset with <OK>")},
        {"D", padded("Trip counter"), padded("Act=60"), dateLine(tripResetTime)},
        {"ED", heading("Show", "1.1.2"), padded("Statistics"), padded("Hours in Service")},
        {"O", padded("Hours in Service"), padded("Act=2h  3min"), dateLine(serviceHoursResetTime)},
        {"U", padded("Hours in Service"), padded("Act=2h  3min"), padded("Reset with <OK>")},
        {"ED", heading("Show", "1.1.3"), padded("Statistics"), "Encoder Read Error  "},
        {"O", heading("Show", "1.1.3"), padded("Statistics"), "Encoder Read Error  "},  // nothing drawn
        {"D", heading("Show", "1.1.1"), padded("Statistics"), padded("Trip counter")},  // as on 1.1.3
        {"U", heading("Show", "1.1.3"), padded("Statistics"), "Encoder Read Error  "},
    };
    restart(editStatistics);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        run(editStatistics, step.keys);
        EXPECT_EQ(row(1), step.row1);
        EXPECT_EQ(row(2), step.row2);
        EXPECT_EQ(row(3), step.row3);
    }
}

// For each level both resets are tried, the trip counter first and then the service hours. A
// refused reset must leave the values, their stamps and the change flags as they were.
TEST_F(Statistics, OnlyTheServiceAndFirstSuperuserLevelsResetStampedWithTheClockOfTheReset) {
    for (uint32_t level : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(level);
        const bool allowed = level == 2 || level == 3;
        menu().userLevel = level;
        menu().paramsChanged = menu().driveParamsChanged = 0;
        clockStamp = 5;  // the date line's stamp of long ago is not the time of the reset
        // 7 is a stamp no reset could produce under the fixed clock, so finding it afterwards
        // proves that nothing was written.
        tripResetTime = serviceHoursResetTime = 7;
        serviceSeconds = 7384;

        restart(editStatistics);
        // OK opens the trip counter and Down goes to its reset view, whose text already tells
        // whether the level may reset.
        run(editStatistics, "OD");
        EXPECT_EQ(row(3), padded(allowed ? "Reset with <OK>" : "Log in to reset"));
        run(editStatistics, "O");
        EXPECT_EQ(row(3), allowed ? padded("Value is changed") : padded("Log in to reset"));
        EXPECT_EQ(tripResetTime, allowed ? static_cast<uint32_t>(NOW) : 7u);
        EXPECT_EQ(menu().driveParamsChanged, allowed ? 1 : 0);
        // After a reset the refresh moves on to the value view with the new date; after a refusal
        // it stays on the log-in hint.
        run(editStatistics, "F");  // the refresh draws the value item after a reset
        EXPECT_EQ(row(3), allowed ? dateLine(static_cast<uint32_t>(NOW)) : padded("Log in to reset"));

        // Cleared again so that the last check of this flag speaks for the hours reset alone: a
        // trip reset marks the drive parameters as changed, an hours reset the controller's own.
        menu().driveParamsChanged = 0;
        restart(editStatistics);
        // Down to 1.1.2, OK to open it, Down to its reset view, OK to reset.
        run(editStatistics, "DODO");
        // The reset writes its answer on row 3 and does not redraw row 2, so the old hours still
        // stand there although the counter is already 0.
        EXPECT_EQ(row(2), padded("Act=2h  3min"));  // the hours before the reset
        EXPECT_EQ(serviceSeconds, allowed ? 0u : 7384u);
        EXPECT_EQ(serviceHoursResetTime, allowed ? static_cast<uint32_t>(NOW) : 7u);
        EXPECT_EQ(menu().paramsChanged, allowed ? 1 : 0);
        EXPECT_EQ(menu().driveParamsChanged, 0);
    }
}

// The trip counter's reset depends on a write to the drive. When that write fails, the stamp and
// both change flags must stay untouched, and the user reads that the value was not accepted.
TEST_F(Statistics, ATripResetThatTheDriveRefusesChangesNothing) {
    const HostServices* installed = HostServices_installed();
    // A copy of the installed services with one function replaced, so everything else the screen
    // may call works as before.
    HostServices refusing = *installed;
    refusing.writeDriveParam = [](uint32_t, float) { return false; };
    HostServices_install(&refusing);
    menu().userLevel = 2;
    menu().driveParamsChanged = menu().paramsChanged = 0;
    tripResetTime = 7;
    restart(editStatistics);
    run(editStatistics, "ODO");
    // Put back before the checks and while the local table still exists; the tear-down and later
    // tests must not run with the refusing one.
    HostServices_install(installed);
    EXPECT_EQ(row(3), "Value isn't accepted");
    EXPECT_EQ(tripResetTime, 7u);
    EXPECT_EQ(menu().driveParamsChanged, 0);
    EXPECT_EQ(menu().paramsChanged, 0);
}

// --- 1.3 PC printouts ---
using PcPrintouts = ShowScreenTest;

// The cases are independent, each starting from 1.3.1 with the same two values. The last case only
// moves to another item and shows that moving alone chooses nothing.
TEST_F(PcPrintouts, AChoiceSetsTheDebugLevelOrThePrintoutAndIsRepeatedUntilEsc) {
    struct Case {
        const char* keys;  // from 1.3.1
        std::string row1, row3;
        uint8_t debugLevel, printoutKind;
    };
    const Case cases[] = {
        {"DODO", heading("Print debug", "1.3.2.2"), padded("1st 2nd level shown"), 2, 0},
        {"DODOD", heading("Print debug", "1.3.2.2"), padded("1st 2nd level shown"), 2, 0},  // Down repeats
        {"DODOE", heading("Show", "1.3.2"), padded("Print debug"), 2, 0},                   // the choice stays
        {"DOUO", heading("Print debug", "1.3.2.4"), "Only Id number shown", 4, 0},
        {"DDOO", heading("PC Printouts", "1.3.3.1"), padded("Safety circuit shown"), 0, 1},
        {"DDDOUO", heading("PC Printouts", "1.3.4.4"), padded("Others shown"), 0, 7},
        {"DDDOUDO", heading("PC Printouts", "1.3.4.1"), padded("Error log is shown"), 0, 4},
        {"O", heading("Show", "1.3.1"), padded("Drive is printed"), 0, 0},
        {"UO", heading("Show", "1.3.5"), "Group Inform. shown ", 0, 8},
        {"D", heading("Show", "1.3.2"), padded("Print debug"), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // No choice in the table sets level 1, so a 1 afterwards means that the level was not
        // touched.
        menu().debugLevel = 1;
        menu().printoutKind = 0;
        restart(editPcPrintouts);
        run(editPcPrintouts, c.keys);
        EXPECT_EQ(row(1), c.row1);
        EXPECT_EQ(row(3), c.row3);
        EXPECT_EQ(menu().debugLevel, c.debugLevel);
        EXPECT_EQ(menu().printoutKind, c.printoutKind);
    }
    // A printout starts the idle-print cycle; each repetition starts it again.
    restart(editPcPrintouts);
    run(editPcPrintouts, "DDOO");
    // The choice reaches the idle-print region as an event; without this run the region would not
    // have changed its state yet.
    fw.runUntilIdle();
    EXPECT_EQ(menu().IdlePrintRegion_active, LcdMenu_PrintoutRunning);
    // The printout left the level at 0; this returns it to the value the cases started from.
    menu().debugLevel = 1;
}

// --- 1.4 Commission info ---
using CommissionInfo = ShowScreenTest;

// Known values have fixed texts; any other is printed as a signed number, so a stored -1 reads
// "-1" and not 255. The screen is restarted for each case because the views show the parameters as
// they were when drawn.
TEST_F(CommissionInfo, TheGeneralViewNamesEveryKnownValueAndTheNumberOfAnyOther) {
    struct Case {
        int8_t ctrlstm, main, second;
        std::string row1, row2, row3;
    };
    const Case cases[] = {
        {1, 1, 0, "FULL COLLECTIVE-Ctrl", "Main door AUTOMATIC ", "Sec. door NO DOORS  "},
        {2, 4, 2, "ONEWAY COLL Control", "Main dor SWG+CARDOOR", "Sec. door SWING DOOR"},
        {7, 5, -1, padded("Control system 7"), padded("Main door type 5"), padded("Sec. door type -1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        storeParam.ctrlstm = c.ctrlstm;
        storeParam.DrR = c.main;
        storeParam.DrL = c.second;
        restart(editCommissionInfo);
        run(editCommissionInfo, "O");
        EXPECT_EQ(row(1), c.row1);
        EXPECT_EQ(row(2), c.row2);
        EXPECT_EQ(row(3), c.row3);
        run(editCommissionInfo, "DUO");  // only redraw
        EXPECT_EQ(row(1), c.row1);
        run(editCommissionInfo, "E");
        EXPECT_EQ(row(1), heading("Show", "1.4.1"));
    }
}

// One walk through the node views. View i belongs to table entry 8 + i, so entry 9 is the first
// view (A11) and entry 13 the fifth (A51). The cabin view closes the ring between the last node
// and the first, and OK on a node view returns to the first one.
TEST_F(CommissionInfo, TheNodeViewsShowTheirEntryAndStateAndRingThroughTheCabinView) {
    // The fields are floor, side and order in the safety circuit, with side 1 shown as Main and 0
    // as Sec. Floor 0, as in the next entry, leaves rows 2 and 3 blank whatever the other fields
    // hold.
    storeParam.floorNodeTable[9] = FloorNodeEntry{1, 1, 1};
    storeParam.floorNodeTable[10] = FloorNodeEntry{0, 1, 2};
    storeParam.floorNodeTable[13] = FloorNodeEntry{5, 0, 6};
    input(IN_NODE_ACTIVE + 9, 1);
    input(IN_NODE_ACTIVE + 10, 0);
    input(IN_NODE_ACTIVE + 13, 5);  // taken over: not "answers"
    input(IN_NODE_ACTIVE + 16, 0);
    carNodeActive = 0;
    struct Step {
        const char* keys;
        std::string row1, row2, row3;
    };
    const std::string inactiveCabin[] = {"Cabin Node 1=INACT ", "Cabin Node 2=INACT ", "Cabin Node 3=INACT "};
    const Step steps[] = {
        {"DO", "Nod A11 Status=ACT  ", "Floor 1 Side=Main ", "Safety circ order=1"},
        {"D", "Nod A21 Status=INACT", BLANK, BLANK},
        {"DDD", "Nod A51 Status=INACT", "Floor 5 Side=Sec. ", "Safety circ order=6"},
        {"O", "Nod A11 Status=ACT  ", "Floor 1 Side=Main ", "Safety circ order=1"},
        {"U", inactiveCabin[0], inactiveCabin[1], inactiveCabin[2]},
        {"U", "Nod A82 Status=INACT", BLANK, BLANK},
        {"D", inactiveCabin[0], inactiveCabin[1], inactiveCabin[2]},
        {"D", "Nod A11 Status=ACT  ", "Floor 1 Side=Main ", "Safety circ order=1"},
        {"E", heading("Show", "1.4.2"), padded("Commission info"), padded("Floor nodes")},
    };
    restart(editCommissionInfo);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        run(editCommissionInfo, step.keys);
        EXPECT_EQ(row(1), step.row1);
        EXPECT_EQ(row(2), step.row2);
        EXPECT_EQ(row(3), step.row3);
    }
    // Every call traces its targets; node view 5 has 6 after it and 4 before it.
    run(editCommissionInfo, "ODDDD");
    // Drops the trace of the key walk, so that the last line can only come from the redraw that
    // follows.
    host.ClearRecords();
    run(editCommissionInfo, "F");
    const std::vector<std::string> lines = host.DebugLines();
    // An assertion and not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "next=6 last=4 i=5");
}

// --- 1.6 Door ---
using DoorScreen = ShowScreenTest;

// The main door's view is drawn for several opening causes with fixed contacts, then the second
// door's view, and then the same view once the car node is gone.
TEST_F(DoorScreen, EachDoorsViewShowsItsOpeningCauseRelaysAndContacts) {
    ElevatorControl& car = sys.system->elevatorControl;
    carNodeActive = 1;
    output(OUT_DOOR_OPEN_RELAY_MAIN, 1);
    output(OUT_DOOR_CLOSE_RELAY_MAIN, 0);
    input(IN_DOOR_MAIN_OPEN, 1);
    input(IN_DOOR_MAIN_CLOSED, 1);   // a closed switch that reads 1 shows "Op"
    input(IN_DOOR_MAIN_REVERSE, 5);  // taken over
    input(IN_CAR_DOOR_MAIN_CLOSED, 1);
    // Each point of the second door is set to read opposite to the main door's, so a view that
    // took a point from the wrong door would show it. In the contact rows 1 reads "Op" and other
    // values "Cl", which is why the main door's reverse input of 5 reads "Cl".
    output(OUT_DOOR_OPEN_RELAY_SEC, 0);
    output(OUT_DOOR_CLOSE_RELAY_SEC, 1);
    input(IN_DOOR_SEC_OPEN, 0);
    input(IN_DOOR_SEC_CLOSED, 0);
    input(IN_DOOR_SEC_REVERSE, 1);
    input(IN_CAR_DOOR_SEC_CLOSED, 0);
    struct Case {
        const char* keys;  // from 1.6.1
        int32_t reason;
        std::string row1;
    };
    // Causes 2 and 7 share one text. Cause 8 has none, so row 1 keeps the heading drawn by restart
    // while the rows below are still written.
    const Case cases[] = {
        {"O", 0, padded("The main door")},     {"O", 2, padded("PUSH BUTTON opens")},
        {"O", 7, padded("PUSH BUTTON opens")}, {"O", 4, "PHCELL/FORCE opens  "},
        {"O", 5, padded("OPEN DOOR opens")},   {"O", 8, heading("Show", "1.6.1")},  // the row stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The main door's view takes its cause from the right door's field, the second door's view
        // from the left one.
        car.rightDoorOpenReason = c.reason;
        restart(editDoorInfo);
        run(editDoorInfo, c.keys);
        EXPECT_EQ(row(1), c.row1);
        EXPECT_EQ(row(2), "Rel Op=1   Rel Cl=0 ");
        EXPECT_EQ(row(3), "Sw Op=Op   Sw Cl=Op ");
        EXPECT_EQ(row(4), "Rev=Cl     SS Cl=Cl ");
    }
    car.leftDoorOpenReason = 0;
    restart(editDoorInfo);
    run(editDoorInfo, "DOUD");  // Up and Down only redraw
    EXPECT_EQ(row(1), padded("The 2nd door"));
    EXPECT_EQ(row(2), "Rel Op=0   Rel Cl=1 ");
    EXPECT_EQ(row(3), "Sw Op=Cl   Sw Cl=Cl ");
    EXPECT_EQ(row(4), "Rev=Op     SS Cl=Op ");
    // Without the car node: whatever the inputs are.
    carNodeActive = 0;
    // A redraw is enough to replace the contacts with the message; the inputs set above are
    // unchanged.
    run(editDoorInfo, "F");
    EXPECT_EQ(row(2), BLANK);
    EXPECT_EQ(row(3), padded("Cabin Node Inactive"));
    EXPECT_EQ(row(4), BLANK);
    run(editDoorInfo, "E");
    EXPECT_EQ(row(1), heading("Show", "1.6.2"));
    EXPECT_EQ(row(3), padded("The 2nd door"));
    // The heading uses three rows, so ESC has to blank the fourth or the contacts would remain
    // under it.
    EXPECT_EQ(row(4), BLANK);
}

// A car control that records the door requests it is sent.
class DoorRequestSpy {
public:
    // Gives the car's reactive part this object as owner and the table with record in place of a
    // real car control's behaviour. It is marked started by hand, as no start-up of the car runs
    // here. The task passed in is the one that has to run before events are recorded.
    explicit DoorRequestSpy(RiCTask* task) {
        RiCReactive_init(&car.ric_reactive, this, task, &OPS);
        RiCReactive_setStarted(&car.ric_reactive, 1);
    }
    ~DoorRequestSpy() { RiCReactive_cleanup(&car.ric_reactive); }
    // A copy's reactive part would still name the first object as its owner, so copying is ruled
    // out.
    DoorRequestSpy(const DoorRequestSpy&) = delete;
    DoorRequestSpy& operator=(const DoorRequestSpy&) = delete;

    ElevatorControl car{};
    std::vector<std::string> received;  // "id side reason" of evOpenDoor, "id" of the others

private:
    // Called for each event with the spy as owner. Negative ids are not noted, so the list holds
    // only real requests, in the order they were delivered.
    static int record(void* owner, int16_t id) {
        if (id < 0) return 1;
        auto* self = static_cast<DoorRequestSpy*>(owner);
        std::string text = std::to_string(id);
        if (id == evOpenDoor_id) {
            // The current event is read as evOpenDoor only after its id has matched, since side
            // and reason are fields of that type.
            const auto* event = reinterpret_cast<const evOpenDoor*>(self->car.ric_reactive.currentEvent);
            text += " " + std::to_string(event->side) + " " + std::to_string(event->reason);
        }
        self->received.push_back(text);
        return 1;
    }
    static constexpr RiCReactiveOps OPS = {record};
};

// OK on the heading just opens the view; a second OK, on the view itself, sends the requests. The
// second door's view is used to show that the main door still comes first.
TEST_F(DoorScreen, OkOnADoorsViewOpensTheMainDoorFirstThenTheSecond) {
    DoorRequestSpy spy(fw.mainTask());
    ElevatorControl* linked = menu().itsElevatorControl;
    // The screen sends through this link, so pointing it at the spy keeps the requests away from
    // the real car control.
    menu().itsElevatorControl = &spy.car;
    restart(editDoorInfo);
    run(editDoorInfo, "DO");
    fw.runUntilIdle();
    EXPECT_TRUE(spy.received.empty());
    run(editDoorInfo, "O");
    fw.runUntilIdle();
    // Side 1 is the main door and side 0 the second, both with reason 3, followed by the restart
    // of the door open time.
    const std::vector<std::string> expected = {"15228 1 3", "15228 0 3", std::to_string(evRestartDoorOpenTime_id)};
    EXPECT_EQ(spy.received, expected);
    EXPECT_EQ(row(1), padded("The 2nd door"));  // the view stays
    // The spy is destroyed at the end of this body, before the tear-down calls the screens again,
    // so the link must not be left pointing at it.
    menu().itsElevatorControl = linked;
}

// --- 1.8 Drive ---
using DriveScreen = ShowScreenTest;

// The position names the ordered floor while there is one (5) and the car's own floor (2) once
// setFloor is 0.
TEST_F(DriveScreen, TheSpeedHasNoSignAndThePositionIsThatOfTheOrdersTarget) {
    ElevatorControl& car = sys.system->elevatorControl;
    carSpeed = -0.63f;
    carFloor = 2;
    // Shown with three decimals: 0.0125f lies slightly above 0.0125 and so rounds up to 0.013.
    floorDistance = 0.0125f;
    car.setFloor = 5;
    run(showDrive, "F");
    EXPECT_EQ(row(1), padded("Speed 0.63"));
    EXPECT_EQ(row(2), padded("Position(5) 0.013"));
    EXPECT_EQ(row(3), padded("Speed last down 0.70"));
    car.setFloor = 0;
    carSpeed = 0.0f;
    // Up and Down draw nothing, so the rows keep the old order and speed although both have
    // changed; OK draws the new ones.
    run(showDrive, "UD");  // nothing
    EXPECT_EQ(row(2), padded("Position(5) 0.013"));
    run(showDrive, "O");
    EXPECT_EQ(row(1), padded("Speed 0.00"));
    EXPECT_EQ(row(2), padded("Position(2) 0.013"));
    run(showDrive, "E");
    EXPECT_EQ(row(3), BLANK);
}

}  // namespace
