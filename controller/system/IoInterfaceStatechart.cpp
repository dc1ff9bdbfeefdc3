#include "controller/system/IoInterface.h"

void IoInterface_initStatechart(IoInterface* me) {
    me->rootState_subState = 0;
    me->rootState_active = 0;
}

void IoInterface_enterInitialState(IoInterface* me) {
    me->rootState_subState = 1;
    me->rootState_active = 1;
}

bool IoInterface_isInRoot(const IoInterface* me) { return me->rootState_subState == 1; }

int IoInterface_dispatchEvent(IoInterface* me, int16_t id) {
    (void)id;
    if (me->rootState_active != 1) return 0;
    return 0;
}

