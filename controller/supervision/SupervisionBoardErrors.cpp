// The drive board's three error words: each set bit blocks travel, registers its error, keeps it pending
// or takes the elevator out of group service, as its row of the table says.
#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// What a bit blocks: nothing, every travel (actualError), up travels (upTravelBlockError).
enum class Block : uint8_t { NONE, ALL, UP };
// When a row applies.
enum class When : uint8_t { ALWAYS, NORMAL_TRAVEL, EARLY_DOOR_CONFIGURED };

constexpr CheckPhase NO_REGISTER = static_cast<CheckPhase>(0xFF);
constexpr CheckPhase PHASE_BY_DIRECTION = static_cast<CheckPhase>(0xFE);  // idle while the car stands, else run

// Effects of a row besides the block and the registration, in the order they are taken.
constexpr uint8_t PENDING = 1;       // pendingErrors[PENDING_DRIVE_BOARD] := the number
constexpr uint8_t DISABLE = 2;       // evElevatorDisable to GroupControl
constexpr uint8_t REFRESH = 4;       // evRefresh to ElevatorControl
constexpr uint8_t STOP_UP = 8;       // an up travel is stopped at once
constexpr uint8_t PC = 16;           // a service PC is connected
constexpr uint8_t BLOCK_LATER = 32;  // the block is set after the registration

struct BoardBit {
    uint8_t word;
    uint8_t bit;
    ErrorNumber number;
    Block block;
    CheckPhase phase;  // of the registration; NO_REGISTER for none
    uint8_t effects;
    When when = When::ALWAYS;
};

// NOTE: the order is the order in which the bits are handled; the last pending row wins.
constexpr BoardBit BOARD_BITS[] = {
    {2, 5, ERR_L6, Block::UP, CHECK_PHASE_RUN, DISABLE},
    {0, 10, ERR_A7, Block::UP, CHECK_PHASE_RUN, DISABLE},
    {1, 4, ERR_C6, Block::ALL, CHECK_PHASE_TRAVEL, DISABLE},
    {0, 14, ERR_E3, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {0, 18, ERR_E7, Block::UP, CHECK_PHASE_RUN, DISABLE},
    {0, 28, ERR_PC, Block::NONE, NO_REGISTER, PC | DISABLE},
    {1, 1, ERR_H1, Block::ALL, CHECK_PHASE_TRAVEL, DISABLE},
    {1, 2, ERR_H2, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {1, 7, ERR_H5, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {1, 8, ERR_H6, Block::UP, CHECK_PHASE_RUN, DISABLE | REFRESH},
    {1, 10, ERR_H8, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {1, 11, ERR_H9, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {2, 0, ERR_F1, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {2, 1, ERR_F2, Block::ALL, CHECK_PHASE_RUN, DISABLE},
    {0, 27, ERR_U5, Block::UP, CHECK_PHASE_RUN, DISABLE, When::NORMAL_TRAVEL},
    {0, 31, ERR_U6, Block::NONE, NO_REGISTER, PENDING, When::EARLY_DOOR_CONFIGURED},
    {0, 0, ERR_A1, Block::NONE, CHECK_PHASE_IDLE, DISABLE},
    {0, 2, ERR_A3, Block::NONE, PHASE_BY_DIRECTION, DISABLE},
    {0, 23, ERR_A8, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 7, ERR_C3, Block::NONE, CHECK_PHASE_TRAVEL, PENDING},
    {0, 8, ERR_C4, Block::NONE, CHECK_PHASE_TRAVEL, PENDING},
    {1, 0, ERR_C5, Block::NONE, CHECK_PHASE_TRAVEL, PENDING},
    {1, 9, ERR_C7, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 24, ERR_D9, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 12, ERR_E1, Block::NONE, CHECK_PHASE_RUN, PENDING | DISABLE | STOP_UP},
    {0, 13, ERR_E2, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 16, ERR_E5, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 17, ERR_E6, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 30, ERR_F3, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 3, ERR_H7, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {2, 4, ERR_L4, Block::NONE, CHECK_PHASE_TRAVEL, PENDING},
    {1, 20, ERR_P1, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 21, ERR_P2, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 24, ERR_P4, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 25, ERR_P6, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 26, ERR_P7, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 27, ERR_P8, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 28, ERR_P9, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 29, ERR_U1, Block::UP, CHECK_PHASE_RUN, BLOCK_LATER | DISABLE | REFRESH},
    {1, 30, ERR_U2, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 25, ERR_U3, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {0, 26, ERR_U4, Block::NONE, CHECK_PHASE_RUN, PENDING},
    {1, 31, ERR_U7, Block::NONE, CHECK_PHASE_RUN, PENDING},
};

// Word 0 bit 15: the K204/206 relays did not drop (E4), only while normal travel is released.
constexpr uint8_t RELAY_WORD = 0;
constexpr uint8_t RELAY_BIT = 15;

bool applies(const Supervision* me, When when) {
    switch (when) {
    case When::ALWAYS:
        return true;
    case When::NORMAL_TRAVEL:
        return me->inspTravelMode == INSP_TRAVEL_MODE_NORMAL;
    case When::EARLY_DOOR_CONFIGURED:
        return me->inspTravelMode == INSP_TRAVEL_MODE_NORMAL &&
               (storeParam.ErlyDrOpUp > 0 || storeParam.ErlyDrOpDw > 0 || storeParam.relOpnDr == 1);
    }
    return false;
}

void setBlock(Block block, ErrorNumber number) {
    if (block == Block::ALL) actualError = number;
    if (block == Block::UP) upTravelBlockError = number;
}

void disable(Supervision* me) {
    if (me->itsGroupControl) controller::send(me->itsGroupControl, evElevatorDisable_create());
}

void handle(Supervision* me, const BoardBit& row) {
    if ((row.effects & BLOCK_LATER) == 0) setBlock(row.block, row.number);
    if (row.effects & PC) me->pcConnected = 1;
    if (row.phase != NO_REGISTER) {
        const CheckPhase phase = row.phase != PHASE_BY_DIRECTION          ? row.phase
                                 : carDirection == CAR_DIRECTION_STANDING ? CHECK_PHASE_IDLE
                                                                          : CHECK_PHASE_RUN;
        Supervision_registerError(me, row.number, phase);
    }
    if (row.effects & BLOCK_LATER) setBlock(row.block, row.number);
    if (row.effects & PENDING) me->pendingErrors[PENDING_DRIVE_BOARD] = row.number;
    if (row.effects & DISABLE) disable(me);
    if ((row.effects & STOP_UP) && carDirection == CAR_DIRECTION_UP) {
        ControlFunction_emergencyStop(me->itsControlFunction, IN_MOTOR_TEMP);
    }
    if ((row.effects & REFRESH) && me->itsElevatorControl) controller::send(me->itsElevatorControl, evRefresh_create());
}

bool isTravelModeWithoutRelayCheck(uint32_t mode) {
    return mode == 1 || mode == 3 || mode == 5 || mode == 10 || mode == 11 || mode == 13 || mode == 15;
}

// E4 is kept back while a start's error waits or a chain cut is pending registration.
void handleRelayBit(Supervision* me) {
    if (me->inspTravelMode != INSP_TRAVEL_MODE_NORMAL) return;
    if (me->pendingErrors[PENDING_START_TRAVEL] != 0 && me->safetyChainCut >= SAFETY_CHAIN_CUT_NONE) return;
    if (isTravelModeWithoutRelayCheck(me->travelMode)) return;
    if (me->safetyChainCut < SAFETY_CHAIN_CUT_NONE) {
        me->errorPending = 1;
        return;
    }
    me->pendingErrors[PENDING_DRIVE_BOARD] = ERR_E4;
    Supervision_registerError(me, ERR_E4, CHECK_PHASE_RUN);
}

}  // namespace

void Supervision_mapBoardErrorBits(Supervision* me, const uint32_t words[3]) {
    if (!me || !words) return;
    if (words[0] == 0 && words[1] == 0 && words[2] == 0) {
        me->pcConnected = 0;
        if (Supervision_canEnableElevator(me) && me->itsGroupControl) {
            controller::send(me->itsGroupControl, evElevatorEnable_create());
        }
        return;
    }
    for (const BoardBit& row : BOARD_BITS) {
        if ((words[row.word] & (1u << row.bit)) != 0 && applies(me, row.when)) handle(me, row);
    }
    if ((words[RELAY_WORD] & (1u << RELAY_BIT)) != 0) handleRelayBit(me);
}
