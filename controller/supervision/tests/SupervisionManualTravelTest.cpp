// The hand-driven travels on the hand-driven tick: the recall switch and buttons, the inspection switch and
// buttons with the stop zones of the end floors, and the operating panel's travel keys in each travel mode.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionManualTravel.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"
#include "host/core/HandleHost.h"
#include "host/core/HandlePanels.h"

namespace {

// A bound for the wait, so that a car which does not stop fails the test instead of hanging it.
constexpr int TRAVEL_LIMIT = 900;  // ticks: more than a travel over the whole shaft

class ManualTravelTest : public ReadySupervisionFixture {
protected:
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        menu->debugLevel = 2;
        // Past the recall region's start-up.
        fw.tick(15);
        // Drops the traces of start-up, as the checks below search all debug lines since the last
        // clearing.
        host.ClearRecords();
    }
    void click(uint32_t point, uint32_t value) {
        host.Click(point, value);
        fw.runUntilIdle();
    }
    // The key as the menu hands it over.
    void key(int32_t point, int32_t value) {
        // Sends the event straight to Supervision, without going through an input point of the
        // host as click does.
        controller::send(sup, evInputSignal_create(point, value));
        fw.runUntilIdle();
    }
    bool traced(const std::string& line) {
        const std::vector<std::string> lines = host.DebugLines();
        // Compares whole lines. An equal line from an earlier step would also match, so a test
        // that repeats a step clears the records first.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string order(int floor, int mode) {
        return "me->setFloor=" + std::to_string(floor) + ", me->travelMode=" + std::to_string(mode);
    }
    static std::string stoppedBy(int cause) {
        // The literal is split because a hex escape takes in as many hex digits as follow: the D
        // of the next word would otherwise become part of the character code.
        return "N\xD6"
               "DSTOPPET ORSAKADES AV " +
               std::to_string(cause);
    }
    bool ordered() {
        const std::vector<std::string> lines = host.DebugLines();
        // Matches only the start of the line, so an order for any floor and any mode counts.
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("me->setFloor=", 0) == 0; });
    }
    // The travel region can take the next order.
    void waitForOrder() {
        // A failed assertion in a helper leaves only the helper; the calling test runs on with the
        // failure recorded.
        ASSERT_GE(fw.ticksUntil([this] { return Supervision_isInWaitOrder(sup); }, 60), 0);
    }
    int waitForMoving() {
        // Answers the number of ticks waited, negative on timeout, so callers check for at least
        // 0.
        return fw.ticksUntil([] { return carDirection != CAR_DIRECTION_STANDING; }, 80);
    }
    int waitForStanding() {
        // A car that already stands satisfies this at once. To see a travel end, call
        // waitForMoving first.
        return fw.ticksUntil([] { return carDirection == CAR_DIRECTION_STANDING; }, TRAVEL_LIMIT);
    }

    // A standing car placed by hand for a request's end-floor rules.
    static void placeCar(int8_t floor, uint32_t zone) {
        // Sets only the globals that the request rules read. The simulated car stays where it is.
        carFloor = floor;
        carZone = zone;
        carDirection = CAR_DIRECTION_STANDING;
    }

    struct RequestRow {
        const char* name;
        uint32_t mode;
        int32_t key;
        int8_t floor;
        uint32_t zone;
        int orderFloor;  // 0: no order
        int orderMode;
        const char* trace;  // or null
    };
    // Each row: the region's key pressed with the car placed, what it orders or traces, and the key let go.
    // menuKeys: the keys reach Supervision from the menu, else they are clicked input points.
    void checkRequests(const std::vector<RequestRow>& rows, bool menuKeys) {
        const auto press = [this, menuKeys](int32_t point, int32_t value) {
            if (menuKeys) {
                key(point, value);
            } else {
                click(static_cast<uint32_t>(point), static_cast<uint32_t>(value));
            }
        };
        for (const RequestRow& row : rows) {
            SCOPED_TRACE(row.name);
            // An order from the row before may still be ending. The car is placed after this wait
            // because the ticks run here can change its floor, zone and direction.
            waitForOrder();
            placeCar(row.floor, row.zone);
            sup->inspTravelMode = row.mode;
            host.ClearRecords();
            press(row.key, 1);
            if (row.orderFloor != 0) {
                EXPECT_TRUE(traced(order(row.orderFloor, row.orderMode)));
            } else {
                // Rules out every order, not just an expected one, so a request that is refused
                // must leave no order line at all.
                EXPECT_FALSE(ordered());
            }
            if (row.trace != nullptr) {
                EXPECT_TRUE(traced(row.trace));
            }
            // Letting the key go ends the travel that the row may have started and makes the next
            // row's press a new one.
            press(row.key, 0);
        }
    }
};

// The lines traced when a request is refused at an end floor, the first for down and the second
// for up.
const char* const BOTTOM = "i eller under understa plan";
const char* const TOP = "i eller \xF6ver \xF6versta plan";

TEST_F(ManualTravelTest, RecallSwitchAndButtonsMoveTheCarAndReleasingStopsIt) {
    ASSERT_EQ(sup->recallTravel_active, Supervision_RecallNormal);
    // The switch works inverted: 0 turns recall on and takes the car out of normal travel, 1 gives
    // normal travel back.
    click(IN_RECALL_SWITCH, 0);
    EXPECT_EQ(sup->inspTravelMode, INSP_TRAVEL_MODE_NOT_RELEASED);
    EXPECT_EQ(sup->recallTravel_active, Supervision_RecallWait);

    waitForOrder();
    click(IN_RECALL_UP, 1);
    // The order goes to the top floor from the start. It is letting go of the button that cuts the
    // travel short.
    EXPECT_TRUE(traced(order(topFloor, MANUAL_UP)));
    ASSERT_GE(waitForMoving(), 0);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    // Long enough to be under way, yet short enough that the car is still below the top floor when
    // the button is let go.
    fw.tick(30);
    click(IN_RECALL_UP, 0);
    // The cause in the trace is the number of the input point that was let go.
    EXPECT_TRUE(traced(stoppedBy(IN_RECALL_UP)));
    EXPECT_GE(waitForStanding(), 0);
    EXPECT_LT(carFloor, static_cast<int8_t>(topFloor));
    EXPECT_EQ(sup->recallTravel_active, Supervision_RecallWait);

    // Held, the button takes the car on to the top floor.
    waitForOrder();
    click(IN_RECALL_UP, 1);
    ASSERT_GE(waitForMoving(), 0);
    ASSERT_GE(waitForStanding(), 0);
    EXPECT_EQ(carFloor, static_cast<int8_t>(topFloor));
    click(IN_RECALL_UP, 0);

    click(IN_RECALL_SWITCH, 1);
    EXPECT_EQ(sup->inspTravelMode, INSP_TRAVEL_MODE_NORMAL);
    EXPECT_EQ(sup->recallTravel_active, Supervision_RecallNormal);
}

// The travel mode picks the kind of travel. In mode 3 the end floors are guarded: down at floor 1,
// or up from above the top level, gives a trace and no order. Mode 1 has no such guard at floor 1
// and orders an installation travel to that same floor. Mode 0 allows up only, and its down
// request is dropped without a trace.
TEST_F(ManualTravelTest, RecallRequestsByTravelModeAndAtTheEndFloors) {
    click(IN_RECALL_SWITCH, 0);
    const int8_t top = static_cast<int8_t>(topFloor);
    checkRequests(
        {
            {"mode 3 up", 3, IN_RECALL_UP, 2, CAR_ZONE_INFLOOR, top, MANUAL_UP, nullptr},
            {"mode 3 down", 3, IN_RECALL_DOWN, 2, CAR_ZONE_INFLOOR, 1, MANUAL_DOWN, nullptr},
            {"mode 3 down at floor 1", 3, IN_RECALL_DOWN, 1, CAR_ZONE_INFLOOR, 0, 0, BOTTOM},
            {"mode 3 up at the top", 3, IN_RECALL_UP, top, CAR_ZONE_OVER, 0, 0, TOP},
            {"mode 1 down at floor 1", 1, IN_RECALL_DOWN, 1, CAR_ZONE_INFLOOR, 1, MANUAL_DOWN_INSTALLATION, nullptr},
            {"mode 1 up", 1, IN_RECALL_UP, 2, CAR_ZONE_INFLOOR, top, MANUAL_UP_INSTALLATION, nullptr},
            {"mode 2 up", 2, IN_RECALL_UP, 2, CAR_ZONE_INFLOOR, top, MANUAL_UP_NOT_NORMAL, nullptr},
            {"mode 2 down, drive normal", 2, IN_RECALL_DOWN, 2, CAR_ZONE_INFLOOR, 1, MANUAL_DOWN_INSTALLATION, nullptr},
            {"mode 0 up", 0, IN_RECALL_UP, 2, CAR_ZONE_INFLOOR, top, MANUAL_UP_FREE, nullptr},
            {"mode 0 down", 0, IN_RECALL_DOWN, 2, CAR_ZONE_INFLOOR, 0, 0, nullptr},
        },
        false);
}

class InspectionTest : public ManualTravelTest {
protected:
    void SetUp() override {
        ManualTravelTest::SetUp();
        // The flag is set before the event, so that the car node already counts as active when the
        // inspection region handles it and settles in its normal state.
        carNodeActive = 1;
        controller::send(sup, evCarNodeRestored_create());
        fw.runUntilIdle();
        ASSERT_EQ(sup->inspectionTravel_active, Supervision_InspNormal);
    }
    // Holds an inspection button until the car stands again.
    void holdUntilStanding(uint32_t button) {
        // The button is still pressed on return. The caller has to let it go before it can press
        // again.
        waitForOrder();
        click(button, 1);
        ASSERT_GE(waitForMoving(), 0);
        ASSERT_GE(waitForStanding(), 0);
    }
};

TEST_F(InspectionTest, UpToTheTopFloorsStopZoneThenToItsLevelAndDownToTheBottom) {
    // Assigned before the switch is turned, so that extra output 1 shows the change to inspection.
    storeParam.EXOUTCtr[1] = OUTFN_INSPEC_IND;
    click(IN_NORMAL_INSPECTION, 0);
    EXPECT_EQ(sup->inspTravelMode, INSP_TRAVEL_MODE_NOT_RELEASED);
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspWait);
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);

    // Far below the top floor an up travel is an ordinary one; the zone watch stops it insDstUp below the
    // top floor's level.
    holdUntilStanding(IN_INSPECTION_UP);
    EXPECT_TRUE(traced(order(topFloor, MANUAL_UP)));
    // The button is still held here. The zone watch reports the same cause as letting go would, so
    // this line alone does not tell the two apart.
    EXPECT_TRUE(traced(stoppedBy(IN_INSPECTION_UP)));
    EXPECT_EQ(carFloor, static_cast<int8_t>(topFloor));
    // The car has reached the top floor's number but stands below its level, which is the position
    // the next request starts from.
    EXPECT_EQ(carZone, CAR_ZONE_UNDER);
    EXPECT_EQ(sup->errorPending, 1);
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspWait);
    click(IN_INSPECTION_UP, 0);

    // In the stop zone the request is the slow travel to the level (blckDist 0).
    host.ClearRecords();
    // Clearing first matters, because the first up travel has left an order line for the same
    // floor.
    waitForOrder();
    click(IN_INSPECTION_UP, 1);
    EXPECT_TRUE(traced("stop zon upp"));
    // The floor is the same as in the first travel; only the mode differs, now the slow one.
    EXPECT_TRUE(traced(order(topFloor, MANUAL_UP_TO_LEVEL)));
    click(IN_INSPECTION_UP, 0);
    ASSERT_GE(waitForStanding(), 0);

    // Down, the car travels to floor 1; there the down button orders nothing.
    host.ClearRecords();
    holdUntilStanding(IN_INSPECTION_DOWN);
    EXPECT_TRUE(traced(order(1, MANUAL_DOWN)));
    EXPECT_EQ(carFloor, 1);
    click(IN_INSPECTION_DOWN, 0);
    waitForOrder();
    // Removes the order of the down travel, which would otherwise make the check for no order
    // fail.
    host.ClearRecords();
    click(IN_INSPECTION_DOWN, 1);
    EXPECT_TRUE(traced(BOTTOM));
    EXPECT_FALSE(ordered());
    click(IN_INSPECTION_DOWN, 0);
}

TEST_F(InspectionTest, TheBottomStopZoneAndTheModesWithoutInspectionTravel) {
    click(IN_NORMAL_INSPECTION, 0);
    // Gives the bottom a stop zone 1.0 deep. Over floor 1 the down button then only traces the
    // zone, while the same zone one floor higher still gets an ordinary order to floor 1.
    storeParam.insDstDw = 1.0f;
    const int8_t top = static_cast<int8_t>(topFloor);
    checkRequests(
        {
            {"above floor 1 within insDstDw", 3, IN_INSPECTION_DOWN, 1, CAR_ZONE_OVER, 0, 0, "stop zon ned"},
            {"a floor higher", 3, IN_INSPECTION_DOWN, 2, CAR_ZONE_OVER, 1, MANUAL_DOWN, nullptr},
            {"mode 2 orders nothing", 2, IN_INSPECTION_UP, 2, CAR_ZONE_INFLOOR, 0, 0, nullptr},
            {"mode 1 up", 1, IN_INSPECTION_UP, 2, CAR_ZONE_INFLOOR, top, MANUAL_UP_INSTALLATION, nullptr},
        },
        false);
    // Takes the stop zone away again, since the parameter is a global.
    storeParam.insDstDw = 0.0f;
}

TEST_F(InspectionTest, NormalAgainStopsTheTravelAndOpensTheDoorsAfter300Ms) {
    click(IN_NORMAL_INSPECTION, 0);
    waitForOrder();
    click(IN_INSPECTION_UP, 1);
    ASSERT_GE(waitForMoving(), 0);
    click(IN_NORMAL_INSPECTION, 1);
    // Turning the switch stops the car at once, although the up button is still held. The trace
    // names that button as the cause.
    EXPECT_TRUE(traced(stoppedBy(IN_INSPECTION_UP)));
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspDebounce);
    // The 300 ms are three ticks: after two the region is still debouncing, and the third brings
    // it back to normal.
    fw.tick(2);
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspDebounce);
    fw.tick(1);
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspNormal);
    EXPECT_EQ(sup->inspTravelMode, INSP_TRAVEL_MODE_NORMAL);
    click(IN_INSPECTION_UP, 0);
}

TEST_F(InspectionTest, LeavingNormalSetsTheLowTopErrorAsideAndNormalRestoresIt) {
    // Both globals are cleared on leaving normal, but the one slot for the saved error holds V9,
    // the value of the actual error.
    actualError = ERR_V9;
    finalLimitBlockError = ERR_J4;
    click(IN_NORMAL_INSPECTION, 0);
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(finalLimitBlockError, ERR_NONE);
    EXPECT_EQ(sup->savedLowTopError, ERR_V9);
    click(IN_NORMAL_INSPECTION, 1);
    // Three ticks cover the debounce. Only after that does the saved error return and its slot go
    // back to none.
    fw.tick(3);
    EXPECT_EQ(actualError, ERR_V9);
    EXPECT_EQ(sup->savedLowTopError, ERR_NONE);
}

class KeypadTest : public ManualTravelTest {
protected:
    void SetUp() override {
        ManualTravelTest::SetUp();
        // The menu sets a special travel mode.
        Supervision_setInspTravelMode(sup, 2, 257);
        fw.runUntilIdle();
        ASSERT_EQ(sup->keypadTravel_active, Supervision_KeypadWait);
    }
};

// Differs from the recall buttons in two places. In mode 2 with the drive normal and ready, down
// is an ordinary manual travel and not an installation one. In mode 3 the up key orders nothing
// between the floors, though at the end floors both keys still give their trace.
TEST_F(KeypadTest, TheKeysRequestByTravelMode) {
    const int8_t top = static_cast<int8_t>(topFloor);
    checkRequests(
        {
            {"mode 2 up", 2, IN_KEY_MANUAL_UP, 3, CAR_ZONE_INFLOOR, top, MANUAL_UP_NOT_NORMAL, nullptr},
            {"mode 2 down, drive normal and ready", 2, IN_KEY_MANUAL_DOWN, 3, CAR_ZONE_INFLOOR, 1, MANUAL_DOWN,
             nullptr},
            {"mode 1 down", 1, IN_KEY_MANUAL_DOWN, 3, CAR_ZONE_INFLOOR, 1, MANUAL_DOWN_INSTALLATION, nullptr},
            {"mode 1 up", 1, IN_KEY_MANUAL_UP, 3, CAR_ZONE_INFLOOR, top, MANUAL_UP_INSTALLATION, nullptr},
            {"mode 0 up", 0, IN_KEY_MANUAL_UP, 3, CAR_ZONE_INFLOOR, top, MANUAL_UP_FREE, nullptr},
            {"mode 3 up", 3, IN_KEY_MANUAL_UP, 3, CAR_ZONE_INFLOOR, 0, 0, nullptr},
            {"mode 3 down at floor 1", 3, IN_KEY_MANUAL_DOWN, 1, CAR_ZONE_INFLOOR, 0, 0, BOTTOM},
            {"mode 3 up at the top", 3, IN_KEY_MANUAL_UP, top, CAR_ZONE_INFLOOR, 0, 0, TOP},
        },
        true);
}

// Releasing the key stops the car whatever the travel mode runs, here the slow travel 12.
TEST_F(KeypadTest, ReleasingTheKeyStopsTheCarInEveryTravelMode) {
    for (const uint32_t mode : {0u, 2u}) {
        SCOPED_TRACE(mode);
        waitForOrder();
        // Written directly, so that the region stays in its waiting state while the mode changes
        // between the rounds.
        sup->inspTravelMode = mode;
        key(IN_KEY_MANUAL_UP, 1);
        ASSERT_GE(waitForMoving(), 0);
        // Forced once the car is moving, so that the key is let go during the slow travel, which
        // the key itself would not order in mode 2.
        if (mode == 2) sup->travelMode = MANUAL_UP_TO_LEVEL;
        fw.tick(5);
        // The first round leaves the same stop line, which would satisfy the check of the second.
        host.ClearRecords();
        key(IN_KEY_MANUAL_UP, 0);
        EXPECT_TRUE(traced(stoppedBy(IN_KEY_MANUAL_UP)));
        EXPECT_GE(waitForStanding(), 0);
        EXPECT_EQ(sup->keypadTravel_active, Supervision_KeypadWait);
    }
    // The menu's normal mode again ends the keypad travel.
    Supervision_setInspTravelMode(sup, INSP_TRAVEL_MODE_NORMAL, 257);
    fw.runUntilIdle();
    EXPECT_EQ(sup->keypadTravel_active, Supervision_KeypadIdle);
}

}  // namespace

namespace {

// The window's inspection-handle panel, through its input points: the mode switch and the keys move the car.
TEST_F(InspectionTest, TheInspectionHandlePanelsButtonsMoveTheCar) {
    CIhPanel panel;
    CHostHandleLink link(host.Core(), nullptr);
    panel.SetHost(&link);
    // The button handler takes no position, so the mouse is first moved to a point 16 pixels
    // inside the button. The button stays down until the test calls OnLButtonUp.
    const auto press = [&panel](int id) {
        panel.OnMouseMove(panel.Button(id).x + 16, panel.Button(id).y + 16);
        panel.OnLButtonDown();
    };
    press(HandleButton::kModeSwitch);
    panel.OnLButtonUp();
    fw.runUntilIdle();
    // One click on the mode switch takes the input to 0, which is the inspection position.
    EXPECT_EQ(host.Input(IN_NORMAL_INSPECTION), 0);
    EXPECT_EQ(sup->inspectionTravel_active, Supervision_InspWait);

    waitForOrder();
    press(HandleButton::kUpperKey);
    fw.runUntilIdle();
    EXPECT_EQ(host.Input(IN_INSPECTION_UP), 1);
    ASSERT_GE(waitForMoving(), 0);
    EXPECT_EQ(carDirection, CAR_DIRECTION_UP);
    fw.tick(20);
    panel.OnLButtonUp();
    fw.runUntilIdle();
    EXPECT_TRUE(traced(stoppedBy(IN_INSPECTION_UP)));
    EXPECT_GE(waitForStanding(), 0);
    // Read only once the car stands, since the floor can still change while it is stopping.
    const int8_t reached = carFloor;

    waitForOrder();
    press(HandleButton::kLowerKey);
    ASSERT_GE(waitForMoving(), 0);
    EXPECT_EQ(carDirection, CAR_DIRECTION_DOWN);
    ASSERT_GE(waitForStanding(), 0);
    // Allows the same floor number as before: a car that stopped between two levels may come to
    // rest without passing to a lower number. It only must not be higher.
    EXPECT_LT(carFloor, reached + 1);
    panel.OnLButtonUp();
    fw.runUntilIdle();
}

}  // namespace
