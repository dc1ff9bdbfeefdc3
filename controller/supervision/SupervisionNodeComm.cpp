// Region NodeCommSupervision: waits at start-up for the floor nodes, then polls the car node, the floor nodes
// and the group link every second while the drive is ready, pulsing output 270.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/car/GroupLinkErrors.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceOutput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"

namespace {

using controller::enterState;

constexpr uint32_t FLOOR_NODE_INPUT_BASE = 181;  // + node 1..16: the floor node answers
constexpr int32_t FLOOR_NODES = 16;
constexpr int32_t FIRST_FLOOR_NODE_INPUT = FLOOR_NODE_INPUT_BASE + 1;
constexpr int32_t LAST_FLOOR_NODE_INPUT = FLOOR_NODE_INPUT_BASE + FLOOR_NODES;

bool driveReady(const Supervision* me) { return ControlFunction_isDriveReady(me->itsControlFunction); }

// The pulse's answer of every floor node: 1 for a node in the floor table. An answer input that holds its
// value already is written again only when the rewrite would reach something (a slot or latch on it).
void writeFloorNodeAnswers() {
    const bool rewritesInert = IoInterface_areRewritesInert(FIRST_FLOOR_NODE_INPUT, LAST_FLOOR_NODE_INPUT);
    for (int32_t n = 1; n <= FLOOR_NODES; ++n) {
        const auto point = static_cast<uint32_t>(FLOOR_NODE_INPUT_BASE + n);
        const int32_t answer = storeParam.floorNodeTable[n].flrOrdr >= 1 ? 1 : 0;
        if (rewritesInert && GuiGetInput(point) == answer) continue;
        GuiSetInput(point, answer);
    }
}

void carNodeRestored(Supervision* me) {
    controller::send(me, evCarNodeRestored_create());
    controller::send(me->itsElevatorControl, evCarNodeRestored_create());
}
void carNodeLost(Supervision* me) {
    controller::send(me, evCarNodeLost_create());
    controller::send(me->itsElevatorControl, evCarNodeLost_create());
}

// The car-node check of the start-up poll: a silent node is reported only once it was up or the drive is ready.
void pollCarNodeAtStartUp(Supervision* me) {
    if (IoInterface_readInput(me->itsIoInterface, IN_CAR_NODE_ACTIVE) == 1) {
        if (carNodeActive == 0) carNodeRestored(me);
        carNodeActive = 1;
        me->pendingErrors[PENDING_CAR_NODE] = static_cast<ErrorNumber>(0);
    } else {
        if (carNodeActive == 1 || driveReady(me)) {
            carNodeLost(me);
            me->pendingErrors[PENDING_CAR_NODE] = ERR_J7;
        }
        carNodeActive = 0;
    }
    Supervision_toggleNodePollOutput(me);
    supv::schedule(me, Supervision_CAR_NODE_POLL_TIMEOUT);
}

void enterNodeStartup(Supervision* me) {
    enterState(me->nodeCommSupervision_subState, me->nodeCommSupervision_active, Supervision_NodeStartup);
    for (int32_t n = 1; n <= FLOOR_NODES; ++n) GuiSetInput(static_cast<uint32_t>(FLOOR_NODE_INPUT_BASE + n), 0);
    for (int32_t n = 1; n <= FLOOR_NODES; ++n) GuiSetInput(static_cast<uint32_t>(FLOOR_NODE_INPUT_BASE + n), 1);
    enterState(me->floorNodePart_subState, me->floorNodePart_active, Supervision_FloorNodeStartup);
    supv::schedule(me, Supervision_FLOOR_NODE_STARTUP_TIMEOUT);
    enterState(me->carNodePart_subState, me->carNodePart_active, Supervision_CarNodePoll);
    pollCarNodeAtStartUp(me);
}

void exitNodeStartup(Supervision* me) {
    if (me->floorNodePart_active == Supervision_FloorNodeWait) RiCReactive_decNullConfigs(&me->ric_reactive);
    controller::cancelTimeout(me, Supervision_CAR_NODE_POLL_TIMEOUT);
    controller::cancelTimeout(me, Supervision_FLOOR_NODE_STARTUP_TIMEOUT);
    controller::cancelTimeout(me, Supervision_FLOOR_NODE_WAIT_TIMEOUT);
    enterState(me->floorNodePart_subState, me->floorNodePart_active, 0);
    enterState(me->carNodePart_subState, me->carNodePart_active, 0);
}

// The poll step of the running supervision, then NodeCommRunning with its triggerless check of the drive.
void enterNodeCommRunning(Supervision* me) {
    if (IoInterface_readInput(me->itsIoInterface, IN_CAR_NODE_ACTIVE) == 1) {
        if (carNodeActive == 0) carNodeRestored(me);
        carNodeActive = 1;
        me->pendingErrors[PENDING_CAR_NODE] = static_cast<ErrorNumber>(0);
    } else {
        if (carNodeActive == 1) carNodeLost(me);
        carNodeActive = 0;
        me->pendingErrors[PENDING_CAR_NODE] = ERR_J7;
    }
    const ErrorNumber e = Supervision_scanFloorNodes(me);
    if (e != 0) {
        me->nodesOkReported = 0;
        me->pendingErrors[PENDING_FLOOR_NODE] = e;
        if (carNodeActive == 0 && e == ERR_Z9) me->pendingErrors[PENDING_CAR_NODE] = ERR_R4;
    } else {
        if (me->nodesOkReported == 0) controller::send(me->itsGroupControl, evRestartGroupOutputs_create());
        me->nodesOkReported = 1;
        me->pendingErrors[PENDING_FLOOR_NODE] = static_cast<ErrorNumber>(0);
    }
    if (GroupControl_isInGroupFailure(me->itsGroupControl)) {
        // Without a link word above 0 the failure shows as no group communication.
        me->pendingErrors[PENDING_FLOOR_NODE] =
            GroupLink_failureError(GroupControl_getLinkState(me->itsGroupControl), ERR_Z10);
    }
    if (groupMode != 1 && (storeParam.ctrlstm == 1 || storeParam.ctrlstm == 2)) storeParam.grpPckp = 0;
    if (groupMode == 1 && (storeParam.ctrlstm == 3 || storeParam.ctrlstm == 0)) {
        GroupControl_clearCalls(me->itsGroupControl, 4, 100);
        storeParam.ctrlstm = 2;
        storeParam.grpPckp = 1;
    }
    enterState(me->nodeCommSupervision_subState, me->nodeCommSupervision_active, Supervision_NodeCommRunning);
    RiCReactive_incNullConfigs(&me->ric_reactive);
    supv::schedule(me, Supervision_NODE_COMM_RUNNING_TIMEOUT);
}

void exitNodeCommRunning(Supervision* me) {
    RiCReactive_decNullConfigs(&me->ric_reactive);
    controller::cancelTimeout(me, Supervision_NODE_COMM_RUNNING_TIMEOUT);
}

int dispatchNodeStartup(Supervision* me, int16_t id) {
    int taken = 0;
    // CarNodePoll: timeout 16 polls again.
    if (me->carNodePart_active == Supervision_CarNodePoll &&
        controller::isTimeout(me, id, Supervision_CAR_NODE_POLL_TIMEOUT)) {
        pollCarNodeAtStartUp(me);
        taken = 1;
    }
    switch (static_cast<SupervisionFloorNodePartState>(me->floorNodePart_active)) {
    // FloorNodeStartup: the floor nodes had their 30 s.
    case Supervision_FloorNodeStartup:
        if (!controller::isTimeout(me, id, Supervision_FLOOR_NODE_STARTUP_TIMEOUT)) return taken;
        enterState(me->floorNodePart_subState, me->floorNodePart_active, Supervision_FloorNodeWait);
        RiCReactive_incNullConfigs(&me->ric_reactive);
        supv::schedule(me, Supervision_FLOOR_NODE_WAIT_TIMEOUT);
        return 1;
    // FloorNodeWait: polls every second; leaves the start-up once the drive is ready.
    case Supervision_FloorNodeWait:
        if (controller::isTimeout(me, id, Supervision_FLOOR_NODE_WAIT_TIMEOUT)) {
            supv::schedule(me, Supervision_FLOOR_NODE_WAIT_TIMEOUT);
            return 1;
        }
        if (id != RiC_NULL_EVENT_ID || !driveReady(me)) return taken;
        exitNodeStartup(me);
        enterNodeCommRunning(me);
        return 1;
    }
    return taken;
}

}  // namespace

void Supervision_nodeCommSupervisionEntry(Supervision* me) { enterNodeStartup(me); }

int Supervision_nodeCommSupervisionDispatch(Supervision* me, int16_t id) {
    switch (static_cast<SupervisionNodeCommSupervisionState>(me->nodeCommSupervision_active)) {
    // NodeStartup: the floor-node and the car-node parts.
    case Supervision_NodeStartup:
        return dispatchNodeStartup(me, id);
    // NodeCommRunning: the pulse every 500 ms; back to the start-up when the drive is not ready.
    case Supervision_NodeCommRunning:
        if (controller::isTimeout(me, id, Supervision_NODE_COMM_RUNNING_TIMEOUT)) {
            exitNodeCommRunning(me);
            enterState(me->nodeCommSupervision_subState, me->nodeCommSupervision_active, Supervision_NodeCommPulse);
            writeFloorNodeAnswers();
            IoInterface_writeOutput(me->itsIoInterface, OUT_NODE_POLL, 1);
            supv::schedule(me, Supervision_NODE_COMM_PULSE_TIMEOUT);
            return 1;
        }
        if (id != RiC_NULL_EVENT_ID || driveReady(me)) return 0;
        exitNodeCommRunning(me);
        enterNodeStartup(me);
        return 1;
    // NodeCommPulse: output 270 off, then the poll step.
    case Supervision_NodeCommPulse:
        if (!controller::isTimeout(me, id, Supervision_NODE_COMM_PULSE_TIMEOUT)) return 0;
        IoInterface_writeOutput(me->itsIoInterface, OUT_NODE_POLL, 0);
        enterNodeCommRunning(me);
        return 1;
    }
    return 0;
}
