// Plain operations of Supervision that other parts call before the checks, the display texts, the alarm
// record and the drive-board mapping are built: neutral answers, replaced when those are built.
#include "controller/supervision/Supervision.h"

ErrorNumber Supervision_scanSafetyCircuit(Supervision* /*me*/, uint32_t /*phase*/) { return 0; }

ErrorNumber Supervision_scanIdleErrors(Supervision* /*me*/) { return 0; }

void Supervision_mapBoardErrorBits(Supervision* /*me*/, const uint32_t /*words*/[3]) {}

void Supervision_showErrorText(Supervision* /*me*/, ErrorNumber /*number*/, uint8_t /*full*/) {}

bool Supervision_sendAlarmRecord(Supervision* /*me*/, uint8_t /*flag*/, const char* /*code*/, int8_t /*floor*/,
                                 float /*distance*/, uint32_t /*zone*/, uint32_t /*direction*/) {
    return false;
}
