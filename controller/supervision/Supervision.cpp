// Supervision's object: its operations table, relations, initialisation and module data.
#include "controller/supervision/Supervision.h"

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/system/IoInterface.h"

CONTROLLER_CLASS_DEFINE(Supervision, SUPERVISION_LINKS)

uint32_t serviceSeconds = 0;
// Each cursor starts on the lowest bit of its own half of errorFlags.
uint32_t flaggedErrorCursorLow = 1u << 0;
uint32_t flaggedErrorCursorHigh = 1u << 16;

// Clears the object first, because that assignment would also wipe the header, relations and state
// words set after it.
void Supervision_init(Supervision* me, RiCTask* task) {
    *me = Supervision{};
    controller::initHeader(&me->ric_reactive, me, task, &Supervision_ops);
    Supervision_initRelations(me);
    Supervision_initStatechart(me);
    // These globals live outside the object, so the assignment above does not reach them;
    // finalLimitBlockError, selfTestError and storedError keep their values here.
    groupMode = 0;
    actualError = ERR_NONE;
    upTravelBlockError = ERR_NONE;
    carNodeActive = 0;
    // Every other attribute starts at 0; inspTravelMode is set when the behaviour starts.
    me->savedLowTopError = ERR_NONE;
    me->checkPhase = CHECK_PHASE_IDLE_INITIAL;
    me->safetyChainCut = SAFETY_CHAIN_CUT_NONE;
    me->errorPending = 1;
}

void Supervision_initStatechart(Supervision* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
// Expands once per state word of the table that also declares the fields, so a word added there is
// zeroed too; the two root words are declared by hand.
#define STATE_WORD(name) me->name = 0;
#include "controller/supervision/SupervisionStatechart.def"
}
