// Position indicators of GroupControl: the four floor codes of the car and landing indicators, and the root
// region position indication with the car arrows, "Lift comming" and "ArrivalFloor".
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoInterfaceScan.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

// Turns the car's floor, direction and target into indicator outputs. An entry of the position
// indication state runs writeIndication, which hands carFloor to the encoders that a parameter
// selects; show maps it and passes the code to the car or landing writer. The two codes remembered
// here let the writers skip a code that has not changed. The state re-enters itself on
// evCarPositionChanged and on its own timeout, so outputs that depend on direction or target also
// follow while the floor stays the same.
uint8_t lastCarIndicatorCode = 0;
// Both codes are held once for the program, not per GroupControl. They start at 0, so a first code
// of 0 writes nothing.
uint8_t lastLandingIndicatorCode = 0;

namespace {

constexpr int SEGMENTS = 7;
constexpr int LANDING_LOW_SEGMENTS = 4;
constexpr int32_t NODE_SEGMENT_STEP = 7;

// A floor code: its mapping of floors 1..N (other floors pass unchanged) and the two parameter values that
// select it, inverted and plain (0: none).
struct FloorCode {
    const uint8_t* map;
    int32_t mapped;
    uint32_t inverted;
    uint32_t plain;
};

constexpr uint8_t GRAY[] = {1, 3, 2, 6, 7, 5, 4, 12, 13, 15, 14, 10, 11};
constexpr uint8_t ONE_OF_N[] = {1, 2, 4, 8, 16, 32, 64};
constexpr uint8_t ODD[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};

constexpr FloorCode GRAY_CODE = {GRAY, std::size(GRAY), 1, 2};
constexpr FloorCode BINARY_CODE = {nullptr, 0, 3, 4};
constexpr FloorCode ONE_OF_N_CODE = {ONE_OF_N, std::size(ONE_OF_N), 5, 6};
constexpr FloorCode ODD_CODE = {ODD, std::size(ODD), 0, 7};

bool selects(const FloorCode& code, uint32_t value) {
    // Zero is refused first because ODD_CODE has no inverted type and holds 0 in that place:
    // without the test a parameter of 0 would select it.
    return value != 0 && (value == code.inverted || value == code.plain);
}

// An encoder: the floor (0 above topFloor) mapped, then written where the parameters select the code.
void show(GroupControl* me, const FloorCode& code, int32_t floor) {
    // A floor above topFloor becomes 0, which is dark in a plain type and fully lit in an inverted
    // one. Example for GRAY_CODE: floor 8 reads map[7] = 12, and the inverted type sends ~12 =
    // 243.
    const int32_t n = floor > topFloor ? 0 : floor;
    uint8_t value = static_cast<uint8_t>(n);
    // The lower bound keeps floor 0, which also stands for floors above topFloor, from reading
    // before the array.
    if (code.map && n >= 1 && n <= code.mapped) value = code.map[n - 1];
    const auto polarity = [&](uint32_t parameter) {
        return parameter == code.inverted ? static_cast<uint8_t>(~value) : value;
    };
    // The indicators are tested apart because they may use different codes: with FlrInd 1 and
    // FlrIndFlr 4 the Gray encoder writes only the car indicator and the binary encoder only the
    // landings.
    if (selects(code, storeParam.FlrInd)) GroupControl_writeCarIndicator(me, polarity(storeParam.FlrInd));
    if (selects(code, storeParam.FlrIndFlr)) GroupControl_writeLandingIndicators(me, polarity(storeParam.FlrIndFlr));
}

void writeOutput(GroupControl* me, int32_t point, int32_t value) {
    if (me->itsIoInterface) IoInterface_writeOutput(me->itsIoInterface, point, value);
}

void setFloorFunction(GroupControl* me, int32_t function, int32_t value, int32_t floor, int32_t side) {
    if (me->itsIoInterface) IoInterface_setFloorOutputFunction(me->itsIoInterface, function, value, floor, side);
}

// "Lift comming" drives only the terminals it is assigned to: without one, its writes are skipped whole.
bool isLiftCommingAssigned(GroupControl* me) {
    return me->itsIoInterface && IoInterface_isOutputFunctionAssigned(me->itsIoInterface, OUTFN_LIFT_COMMING);
}

void setLiftComming(GroupControl* me, int32_t floor, int32_t value) {
    setFloorFunction(me, OUTFN_LIFT_COMMING, value, floor, DOOR_SIDE_MAIN);
    setFloorFunction(me, OUTFN_LIFT_COMMING, value, floor, DOOR_SIDE_SECONDARY);
}

bool selectsEither(const FloorCode& code) {
    return selects(code, storeParam.FlrInd) || selects(code, storeParam.FlrIndFlr);
}

// The outputs of the indication, up to the photocell bridge. They change no parameter record, so they share one
// look at the output assignment.
void writeIndication(GroupControl* me, ElevatorControl* car) {
    const controller::io::InputFunctionScan scan;
    if (selectsEither(GRAY_CODE)) GroupControl_showFloorGray(me, carFloor);
    if (selectsEither(ONE_OF_N_CODE)) GroupControl_showFloorOneOfN(me, carFloor);
    if (selectsEither(BINARY_CODE)) GroupControl_showFloorBinary(me, carFloor);
    if (selectsEither(ODD_CODE)) GroupControl_showFloorOddCode(me, carFloor);

    // Travel only lights the arrow of its direction; both arrows go out with an indication that
    // finds the car standing.
    if (carDirection == CAR_DIRECTION_UP) writeOutput(me, OUT_ARROW_UP, 1);
    if (carDirection == CAR_DIRECTION_DOWN) writeOutput(me, OUT_ARROW_DOWN, 1);
    if (carDirection == CAR_DIRECTION_STANDING) {
        writeOutput(me, OUT_ARROW_DOWN, 0);
        writeOutput(me, OUT_ARROW_UP, 0);
    }

    // Without a car the target is 0. An empty queue slot holds 0 as well, so the loop below tests
    // queueFloor for nonzero before it compares.
    const int8_t target = car ? ElevatorControl_getSetFloor(car) : 0;
    const bool moving = carDirection != CAR_DIRECTION_STANDING;
    // In the queue model the signal lights at the target floor, on the side stored with a matching
    // slot; two slots for that floor with different sides light both. At standstill both sides of
    // carFloor are reset.
    if (group_store::model() == group_store::MODEL_QUEUE && isLiftCommingAssigned(me)) {
        if (!moving) {
            setLiftComming(me, carFloor, 0);
        } else {
            const int slots = topFloor < GROUPCONTROL_QUEUE_SLOTS ? topFloor : GROUPCONTROL_QUEUE_SLOTS;
            for (int slot = 0; slot < slots; ++slot) {
                if (me->queueFloor[slot] != 0 && me->queueFloor[slot] == target) {
                    setFloorFunction(me, OUTFN_LIFT_COMMING, 1, target, me->queueSide[slot]);
                }
            }
        }
    }
    // "ArrivalFloor" and "Lift comming" are lit on the final approach to the target and reset otherwise.
    const bool arriving = moving && carFloor == target && noNextFloor == 1;
    if (me->itsIoInterface) IoInterface_setOutputFunction(me->itsIoInterface, OUTFN_ARRIVALFLOOR, arriving ? 1 : 0);
    // Written at carFloor on both sides, so a floor the car merely passes gets 0 and only the
    // final approach gives 1.
    if (group_store::isCollective() && isLiftCommingAssigned(me)) setLiftComming(me, carFloor, arriving ? 1 : 0);

    if (me->itsIoInterface) IoInterface_photocellBridgeHook(me->itsIoInterface, IO_HOOK_SIGNAL_OUTPUTS);
}

void indicate(GroupControl* me) {
    ElevatorControl* car = me->itsElevatorControl;
    writeIndication(me, car);
    if (car) ElevatorControl_checkSyncTravel(car, IO_HOOK_SIGNAL_OUTPUTS, 0);
    if (me->itsIoInterface) IoInterface_ucmHook(me->itsIoInterface, IO_HOOK_SIGNAL_OUTPUTS);
}

void positionIndicationEntry(GroupControl* me) {
    controller::enterState(me->positionIndication_subState, me->positionIndication_active,
                           GroupControl_PositionIndication);
    indicate(me);
    group_control::schedule(me, GroupControl_POSITION_INDICATION_TIMEOUT);
}

}  // namespace

void GroupControl_showFloorGray(GroupControl* me, int32_t floor) { show(me, GRAY_CODE, floor); }
void GroupControl_showFloorBinary(GroupControl* me, int32_t floor) { show(me, BINARY_CODE, floor); }
void GroupControl_showFloorOneOfN(GroupControl* me, int32_t floor) { show(me, ONE_OF_N_CODE, floor); }
void GroupControl_showFloorOddCode(GroupControl* me, int32_t floor) { show(me, ODD_CODE, floor); }

void GroupControl_writeCarIndicator(GroupControl* me, uint8_t code) {
    if (code == lastCarIndicatorCode) return;
    lastCarIndicatorCode = code;
    const controller::io::InputFunctionScan scan;  // the segment writes change no parameter record
    // Segment s carries bit s - 1: code 6 lights segments 2 and 3. The top bit of an inverted code
    // has no segment and is dropped.
    for (int segment = 1; segment <= SEGMENTS; ++segment)
        writeOutput(me, OUT_CAR_FLOOR_IND + segment, (code >> (segment - 1)) & 1);
}

void GroupControl_writeLandingIndicators(GroupControl* me, uint8_t code) {
    if (code == lastLandingIndicatorCode) return;
    lastLandingIndicatorCode = code;
    const controller::io::InputFunctionScan scan;  // the segment writes change no parameter record
    const uint32_t type = storeParam.FlrIndFlr;
    // Types 5 to 7 need more than four bits: the one-of-N table reaches 64 and the odd table 23,
    // while the Gray table stays within 15.
    const int segments = type == 5 || type == 6 || type == 7 ? SEGMENTS : LANDING_LOW_SEGMENTS;
    for (int32_t node = 1; node <= IO_NODE_COUNT; ++node) {
        for (int segment = 1; segment <= segments; ++segment) {
            // A node owns a block of seven outputs even when four are written: node 1 has offsets
            // 8 to 14, node 2 offsets 15 to 21.
            writeOutput(me, OUT_IND_NODE + NODE_SEGMENT_STEP * node + segment, (code >> (segment - 1)) & 1);
        }
    }
}

void GroupControl_positionIndicationEntry(GroupControl* me) { positionIndicationEntry(me); }

int GroupControl_positionIndicationDispatch(GroupControl* me, int16_t id) {
    if (me->positionIndication_active != GroupControl_PositionIndication) return 0;
    const bool timeout = controller::isTimeout(me, id, GroupControl_POSITION_INDICATION_TIMEOUT);
    if (id != evCarPositionChanged_id && !timeout) return 0;
    // A position change comes while the timeout is still pending. It is cancelled first because
    // the entry below arms a new one; a timeout that has just fired needs no cancelling.
    if (!timeout) controller::cancelTimeout(me, GroupControl_POSITION_INDICATION_TIMEOUT);
    positionIndicationEntry(me);
    return 1;
}
