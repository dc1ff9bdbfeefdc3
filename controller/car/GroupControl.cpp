// GroupControl's class frame: lifecycle, links, attributes at start and the state tests.
#include "controller/car/GroupControl.h"

#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterface.h"
#include "controller/system/params/ParameterRecords.h"

CONTROLLER_CLASS_DEFINE(GroupControl, GROUPCONTROL_LINKS)

namespace {

// Starting priorities of the two peers, 2 and 3, held until other code changes them.
constexpr uint8_t ELEVATOR2_PRIO_START = 2;
constexpr uint8_t ELEVATOR3_PRIO_START = 3;

}  // namespace

void GroupControl_init(GroupControl* me, RiCTask* task) {
    *me = GroupControl{};
    // The header must follow the assignment above, which zeroes the whole object including
    // ric_reactive.
    controller::initHeader(&me->ric_reactive, me, task, &GroupControl_ops);
    // Zero would mean the secondary side, so the cleared slots need an explicit empty mark.
    for (int32_t& side : me->queueSide) side = DOOR_SIDE_NONE;  // empty
    me->elevator2PrioNo = ELEVATOR2_PRIO_START;
    me->elevator3PrioNo = ELEVATOR3_PRIO_START;
    me->ownPrioNo = static_cast<uint8_t>(storeParam.elevid);
    me->sentPrioNo = me->ownPrioNo;
    GroupControl_initRelations(me);
    GroupControl_initStatechart(me);
}

// The .def file expands to one assignment per state word, the same list that declares the fields,
// so a word added there is also reset here.
void GroupControl_initStatechart(GroupControl* me) {
#define STATE_WORD(name) me->name = 0;
#include "controller/car/GroupControlStatechart.def"
}

void GroupControl_elevatorNumberKnown(GroupControl* me) {
    if (!me) return;
    // init may have run before the number was known, so both priority fields are taken again from
    // storeParam before a record can go out.
    me->ownPrioNo = static_cast<uint8_t>(storeParam.elevid);
    me->sentPrioNo = me->ownPrioNo;
    me->ownNumberKnown = 1;
    // The link held its record back until now.
    if (me->groupLink_subState == GroupControl_GroupLink) GroupControl_sendGroupMessage(me);
}

bool GroupControl_isInRoot(const GroupControl* me) { return me->rootState_subState == 1; }

// A null object gives false here and in the Disable test, so false from one does not imply true
// from the other.
bool GroupControl_isInElevatorEnable(const GroupControl* me) {
    return me && me->groupService_subState == GroupControl_ElevatorEnable;
}

bool GroupControl_isInElevatorDisable(const GroupControl* me) {
    return me && me->groupService_subState == GroupControl_ElevatorDisable;
}
