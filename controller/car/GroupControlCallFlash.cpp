// Region call flash of GroupControl: "Sound Acknow." pulses at the floor of an accepted call, twice for a down
// call of the collective model, once for every other call.
#include "controller/car/CarState.h"
#include "controller/car/GroupControlStates.h"
#include "controller/car/GroupControlStore.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using group_control::schedule;

namespace {

void setFlash(GroupControl* me, int32_t floor, int32_t side, int32_t value) {
    // Without an I/O interface the pulse stays dark, but the states and timeouts still run
    // through.
    if (me->itsIoInterface)
        IoInterface_setFloorOutputFunction(me->itsIoInterface, OUTFN_SOUND_ACKNOW, value, floor, side);
}

// Clears both sides of every floor up to topFloor instead of one remembered output, so ending a
// pulse does not depend on which call lit it.
void allOff(GroupControl* me) {
    for (int32_t floor = 1; floor <= topFloor; ++floor) {
        setFlash(me, floor, DOOR_SIDE_MAIN, 0);
        setFlash(me, floor, DOOR_SIDE_SECONDARY, 0);
    }
}

void enter(GroupControl* me, GroupControlCallFlashState state) {
    controller::enterState(me->callFlash_subState, me->callFlash_active, state);
}

void idleEntry(GroupControl* me) {
    enter(me, GroupControl_FlashIdle);
    allOff(me);
}

// A direction that is neither of the two up codes counts as down, so the own and the group's down
// call both pulse twice.
bool isSecondPulseCall(const GroupControl* me) {
    const bool up = me->flashDir == GROUPCONTROL_DIR_OWN_UP || me->flashDir == GROUPCONTROL_DIR_UP;
    return !up && storeParam.ctrlstm == group_store::MODEL_COLLECTIVE;
}

}  // namespace

void GroupControl_callFlashEntry(GroupControl* me) { idleEntry(me); }

int GroupControl_callFlashDispatch(GroupControl* me, int16_t id) {
    switch (static_cast<GroupControlCallFlashState>(me->callFlash_active)) {
    case GroupControl_FlashIdle:
        if (id != evFlashCallAck_id) return 0;
        // The second pulse comes after two timeouts, and a call registered meanwhile overwrites
        // callFloor and callSide. These copies keep it at the floor and side of the first pulse.
        me->flashDir = me->callDir;
        me->flashFloor = me->callFloor;
        me->flashSide = me->callSide;
        setFlash(me, me->callFloor, me->callSide, 1);
        enter(me, GroupControl_FlashFirstPulse);
        schedule(me, GroupControl_FLASH_FIRST_PULSE_TIMEOUT);
        return 1;
    case GroupControl_FlashFirstPulse:
        if (!controller::isTimeout(me, id, GroupControl_FLASH_FIRST_PULSE_TIMEOUT)) return 0;
        enter(me, GroupControl_FlashPause);
        if (me->callFloor >= 1) {
            allOff(me);
            // A call with a single pulse ends itself: the event sent here is taken in FlashPause
            // and leads back to idle before the pause runs out.
            if (!isSecondPulseCall(me)) controller::send(me, evStopCallAckFlash_create());
        }
        schedule(me, GroupControl_FLASH_PAUSE_TIMEOUT);
        return 1;
    case GroupControl_FlashPause:
        if (controller::isTimeout(me, id, GroupControl_FLASH_PAUSE_TIMEOUT)) {
            enter(me, GroupControl_FlashSecondPulse);
            setFlash(me, me->flashFloor, me->flashSide, 1);
            schedule(me, GroupControl_FLASH_SECOND_PULSE_TIMEOUT);
            return 1;
        }
        if (id != evStopCallAckFlash_id) return 0;
        // The pause timeout is still pending here. Left running, it could expire in the pause of a
        // later flash and start a second pulse too early.
        controller::cancelTimeout(me, GroupControl_FLASH_PAUSE_TIMEOUT);
        idleEntry(me);
        return 1;
    case GroupControl_FlashSecondPulse:
        if (!controller::isTimeout(me, id, GroupControl_FLASH_SECOND_PULSE_TIMEOUT)) return 0;
        idleEntry(me);
        return 1;
    }
    return 0;
}
