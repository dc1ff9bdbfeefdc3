#include <algorithm>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControlCalls.h"
#include "controller/car/ElevatorControlStates.h"
#include "controller/car/ElevatorControlTravel.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/car/tests/ElevatorControlFixture.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int MAIN = DOOR_SIDE_MAIN;
constexpr int SECOND = DOOR_SIDE_SECONDARY;

class CallRegistration : public ElevatorControlFixture {
protected:
    void SetUp() override {
        ElevatorControlFixture::SetUp();
        storeParam.ctrlstm = 2;
        // The car stays where it is: the travel control's own target choice would start it.
        fw.tick(2);
        host.ClearRecords();
    }
    void TearDown() override {
        carDirection = CAR_DIRECTION_STANDING;
        ElevatorControlFixture::TearDown();
    }
    bool contains(const std::vector<std::string>& events, const std::string& event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

// A freshly started system (its own framework, so no second framework runs beside a fixture's) blocks calls.
TEST(CallRegistrationStart, StartsBlocked) {
    SystemHarness fresh(1);
    fresh.Build();
    fresh.Start();
    ElevatorControl* other = ElevatorSystem_getElevatorControl(fresh.system);
    EXPECT_EQ(other->callRegistration_subState, ElevatorControl_CallsBlocked);
}

TEST_F(CallRegistration, IsEnabledByTheGroup) { EXPECT_EQ(ec->callRegistration_subState, ElevatorControl_DestEnable); }

// A call while standing: registered with its lamps (floor 2 has both door sides, floor 3 only the secondary
// one, so both of its lamps light), acknowledged and traced, no new destination.
TEST_F(CallRegistration, CallWhileStandingIsRegisteredLitAndAcknowledged) {
    carDirection = CAR_DIRECTION_STANDING;
    const std::vector<std::string> sent = deliver(evCarCall_create(2, MAIN));
    EXPECT_EQ(ec->carCallR[2], 1);
    EXPECT_EQ(ec->carCallL[2], 0);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(2, MAIN)), 1);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(2, SECOND)), 0);
    EXPECT_TRUE(contains(sent, "EC evCarCallAck"));
    EXPECT_FALSE(contains(sent, "EC evDestB"));
    EXPECT_EQ(traced("L\xE4gger DB i k\xF6"), 1);
    deliver(evCarCall_create(3, MAIN));
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(3, MAIN)), 1);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(3, SECOND)), 1);
}

TEST_F(CallRegistration, CallWhileMovingAlsoSendsANewDestination) {
    carDirection = CAR_DIRECTION_UP;
    const std::vector<std::string> sent = deliver(evCarCall_create(4, MAIN));
    EXPECT_EQ(ec->carCallR[4], 1);
    EXPECT_TRUE(contains(sent, "EC evDestB"));
    EXPECT_TRUE(contains(sent, "EC evCarCallAck"));
}

// The acknowledge-only models leave the registration to the command sub-region, which makes the call the
// destination; a side without a door has no array entry and is not acknowledged.
TEST_F(CallRegistration, AcknowledgeOnlyModelsAndCallsWithoutDoorSide) {
    struct Row {
        const char* name;
        int8_t ctrlstm;
        int side;
        bool registered;
    } rows[] = {
        {"direct model", 3, MAIN, true},
        {"queue model", 0, MAIN, true},
        {"no door side", 2, DOOR_SIDE_NONE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeParam.ctrlstm = row.ctrlstm;
        carDirection = CAR_DIRECTION_UP;
        ElevatorControl_clearCalls(ec, 4);
        const std::vector<std::string> sent = deliver(evCarCall_create(5, row.side));
        EXPECT_EQ(sent, row.registered ? std::vector<std::string>{"EC evCarCallAck"} : std::vector<std::string>{});
        EXPECT_EQ(ec->carCallR[5], row.registered ? 1 : 0);
    }
}

TEST_F(CallRegistration, BlockedCallsAreDroppedAndStandingCallsCleared) {
    deliver(evCarCall_create(2, MAIN));
    ASSERT_EQ(ec->carCallR[2], 1);
    deliver(evElevatorDisable_create());
    EXPECT_EQ(ec->callRegistration_subState, ElevatorControl_CallsBlocked);
    EXPECT_EQ(ec->carCallR[2], 0);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(2, MAIN)), 0);
    const std::vector<std::string> sent = deliver(evCarCall_create(4, MAIN));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ec->carCallR[4], 0);
}

// The acknowledge pulse lasts 400 ms.
TEST_F(CallRegistration, AcknowledgePulseEndsAfter400ms) {
    deliver(evCarCall_create(2, MAIN));
    EXPECT_EQ(ec->callAck_subState, ElevatorControl_CallAckPulse);
    fw.tick(3);
    EXPECT_EQ(ec->callAck_subState, ElevatorControl_CallAckPulse);
    fw.tick(1);
    EXPECT_EQ(ec->callAck_subState, ElevatorControl_CallAckIdle);
}

// An emergency stop blocks the calls: lamps off and the group told, again every 2 s; the release lights the
// registered calls and leaves the elevator out of service until the group takes it back.
TEST_F(CallRegistration, EmergencyStopBlocksCallsUntilReleased) {
    deliver(evCarCall_create(2, MAIN));
    carDirection = CAR_DIRECTION_UP;  // a standing car would have its calls cleared on the release
    const std::vector<std::string> sent = deliver(evEmStop_create());
    EXPECT_TRUE(ElevatorControl_isInEmStopBlockCall(ec));
    EXPECT_TRUE(contains(sent, "Grp evElevatorDisable"));
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(2, MAIN)), 0);
    host.ClearRecords();
    fw.tick(20);
    EXPECT_EQ(traced("EmStop block call"), 1);
    EXPECT_TRUE(deliver(evCarCall_create(4, MAIN)).empty());
    // The release asks the group back; the group answers at once and the calls are taken again.
    const std::vector<std::string> released = deliver(evEmStopRelease_create());
    EXPECT_TRUE(contains(released, "Grp evElevatorEnable"));
    EXPECT_EQ(ec->callRegistration_subState, ElevatorControl_DestEnable);
    EXPECT_EQ(host.Output(ElevatorControl_getCallLampOutput(2, MAIN)), 1);
    EXPECT_EQ(ec->carCallR[4], 0);
}

// Admission of a car call: floors outside the shaft are refused; "Disable Flr n" covers floors 1..8 only.
TEST_F(CallRegistration, AdmissionOfCarCalls) {
    EXPECT_TRUE(ElevatorControl_isCarCallAllowed(ec, 1));
    EXPECT_TRUE(ElevatorControl_isCarCallAllowed(ec, topFloor));
    for (int floor : {0, -1, topFloor + 1, 11, 100}) {
        SCOPED_TRACE(floor);
        EXPECT_FALSE(ElevatorControl_isCarCallAllowed(ec, floor));
    }
    // "Disable Flr 3" on control extra input 1.
    storeParam.EXINCtrl[1] = INFN_DISABLE_FLR_3;
    host.Image().SetInput(1, IO_CTRL_EXTRA_INPUT_TERMINALS[0], 1);
    EXPECT_FALSE(ElevatorControl_isCarCallAllowed(ec, 3));
    EXPECT_TRUE(ElevatorControl_isCarCallAllowed(ec, 2));
    // Codes 9 and 10 are landing-call functions: they never refuse a car call at floors 9 and 10.
    topFloor = 10;
    storeParam.EXINCtrl[1] = INFN_DISABLE_CALL_FL;
    EXPECT_TRUE(ElevatorControl_isCarCallAllowed(ec, 9));
    storeParam.EXINCtrl[1] = INFN_DISABLE_FL_CALL;
    EXPECT_TRUE(ElevatorControl_isCarCallAllowed(ec, 10));
    storeParam.EXINCtrl[1] = INFN_NONE;
    host.Image().SetInput(1, IO_CTRL_EXTRA_INPUT_TERMINALS[0], 0);
}

TEST_F(CallRegistration, DoorSideAtTheCarFloorFromTheFloorNodes) {
    struct Row {
        int8_t floor;
        uint32_t zone;
        int asked;
        int expected;
    } rows[] = {
        {2, CAR_ZONE_INFLOOR, SECOND, SECOND},  // both sides: the side asked for
        {2, CAR_ZONE_INOVER, MAIN, MAIN},
        {3, CAR_ZONE_INFLOOR, MAIN, SECOND},          // secondary side only
        {4, CAR_ZONE_INUNDER, SECOND, MAIN},          // main side only
        {7, CAR_ZONE_INFLOOR, MAIN, DOOR_SIDE_NONE},  // no node
        {2, CAR_ZONE_OVER, MAIN, DOOR_SIDE_NONE},     // outside the door zone
    };
    const int8_t floor = carFloor;
    const uint32_t zone = carZone;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.floor);
        carFloor = row.floor;
        carZone = row.zone;
        EXPECT_EQ(ElevatorControl_getDoorSideAtCarFloor(ec, row.asked), row.expected);
    }
    carFloor = 2;
    carZone = CAR_ZONE_INFLOOR;
    ec->travelling = 1;
    EXPECT_EQ(ElevatorControl_getDoorSideAtCarFloor(ec, MAIN), DOOR_SIDE_NONE);
    ec->travelling = 0;
    carFloor = floor;
    carZone = zone;
}

TEST_F(CallRegistration, AllocationDelayByElevatorNumber) {
    EXPECT_EQ(ElevatorControl_allocationDelayFor(1), 900);
    EXPECT_EQ(ElevatorControl_allocationDelayFor(2), 1400);
    EXPECT_EQ(ElevatorControl_allocationDelayFor(3), 1900);
    EXPECT_EQ(ec->allocationDelay, 900);
}

}  // namespace
