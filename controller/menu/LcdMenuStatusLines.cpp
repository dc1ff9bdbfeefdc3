// Region B of LcdMenu's operating display: the car lines on rows 3 and 4, the progress line of a supervised
// start, the notices and the rotation of error texts with their reset prompts, and the status line on row 2.
#include <bit>
#include <cmath>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/DoorTypes.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenuLineText.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterfaceHooks.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {
namespace {

constexpr uint32_t STANDING_LINES_MS = 500;
constexpr uint32_t TRAVEL_LINES_MS = 500;
constexpr uint32_t CAR_LINES_PAUSE_MS = 700;
constexpr uint32_t START_PROGRESS_MS = 500;
constexpr uint32_t PROGRESS_PAUSE_MS = 700;
constexpr uint32_t NOTICES_MS = 1000;
constexpr uint32_t ERROR_ROTATION_MS = 1000;

constexpr float STANDING_SPEED = 0.01f;

// Codes of the status line: an error of the start or travel, another error, the notices.
constexpr int32_t STATUS_START_TRAVEL = 0;
constexpr int32_t STATUS_ERROR = 1;
constexpr int32_t STATUS_NOTICES = 3;

constexpr uint8_t NOTICE_STEPS = 5;
constexpr uint8_t ERROR_STEPS = 11;

bool inMenuMode(const LcdMenu* me) { return me->operatingRegionA_subState == LcdMenu_MenuOpen; }

void writeRow(const LcdMenu* me, int32_t row, const char* text) { LcdMenu_writeLine(me, row, 1, "%s", text); }

// The three-character field of a car door, by its status: closed, opening, open, closing.
constexpr const char* DOOR_FIELDS[] = {" " LCD_GLYPH_BLOCK " ", "<" LCD_GLYPH_BOX ">", " " LCD_GLYPH_BOX " ",
                                       ">" LCD_GLYPH_BLOCK "<"};
const char* doorField(DoorStatus status) {
    return status >= 0 && status < static_cast<int32_t>(std::size(DOOR_FIELDS)) ? DOOR_FIELDS[status] : "   ";
}
DoorStatus doorStatusR(const LcdMenu* me) {
    return me->itsElevatorControl ? ElevatorControl_getDoorStatusR(me->itsElevatorControl) : DOOR_STATUS_CLOSED;
}
DoorStatus doorStatusL(const LcdMenu* me) {
    return me->itsElevatorControl ? ElevatorControl_getDoorStatusL(me->itsElevatorControl) : DOOR_STATUS_CLOSED;
}

// The target floor of an order, empty when there is none.
void formatTarget(int8_t floor, char (&text)[8]) {
    LineText target = LineText_in(text);
    if (floor >= 1) LineText_addInteger(&target, floor);
}

// Row 4 under a car line of a ready drive: the field names and the kind of the travel order.
const char* orderKind(TravelReason reason, bool travelling) {
    switch (reason) {
        case TRAVEL_REASON_COMMAND:
        case TRAVEL_REASON_SERVICE:
            return travelling ? TXT_SPEED_KIND_SERVICE : TXT_DOOR_KIND_SERVICE;
        case TRAVEL_REASON_CAR_CALL:
        case TRAVEL_REASON_SEND_TO:
            return travelling ? TXT_SPEED_KIND_DESTINATION : TXT_DOOR_KIND_DESTINATION;
        case TRAVEL_REASON_LANDING_CALL:
            return travelling ? TXT_SPEED_KIND_CALL : TXT_DOOR_KIND_CALL;
        // no order
        default:
            return travelling ? TXT_SPEED_KIND_NONE : TXT_DOOR_KIND_NONE;
    }
}

// By car zone (UNDER, INFLOOR, OVER, INUNDER, INOVER): the standing car's distance from the floor level in
// metres, and the sign of the travelling car's position.
constexpr float STANDING_DISTANCES[CAR_ZONE_COUNT] = {1.13f, -0.002f, -0.565f, 0.09f, -0.085f};
constexpr const char* ZONE_SIGNS[CAR_ZONE_COUNT] = {"-", "=", "+", "-", "+"};

// Blank runs of the car lines, by their number of spaces.
constexpr const char* SPACES_2 = "  ";
constexpr const char* SPACES_3 = "   ";
constexpr const char* SPACES_5 = "     ";
constexpr const char* SPACES_6 = "      ";
constexpr const char* SPACES_9 = "         ";
constexpr const char* SPACES_14 = "              ";
constexpr const char* SPACES_16 = "                ";
constexpr const char* SPACES_17 = "                 ";
constexpr const char* DISTANCE_UNKNOWN = " --   ";

// Fixed-point speeds with two decimals; integers and texts left-justified in their fields.
constexpr int32_t SPEED_DECIMALS = 2;
constexpr int32_t TRAVEL_SPEED_WIDTH = 4;
constexpr int32_t FLOOR_FIELD = -2;
constexpr int32_t DISTANCE_FIELD = -6;
constexpr int32_t DISTANCE_MM_FIELD = -5;
constexpr int32_t TARGET_FIELD = 2;
constexpr double MM_PER_M = 1000;

// The distance field of the standing car: its side of the floor level and millimetres ("+%-5.0f").
void formatDistance(const StandstillInputs& in, char (&text)[8]) {
    const auto distance = std::bit_cast<float>(in.distanceBits);
    LineText field = LineText_in(text);
    if (!in.encoderReady) {
        LineText_add(&field, DISTANCE_UNKNOWN);
    } else if (distance < 0) {
        LineText_add(&field, "+");
        LineText_addFixed(&field, -static_cast<double>(distance) * MM_PER_M, 0, DISTANCE_MM_FIELD);
    } else {
        LineText_add(&field, "-");
        LineText_addFixed(&field, static_cast<double>(distance) * MM_PER_M, 0, DISTANCE_MM_FIELD);
    }
}

CarStatusInputs carStatusInputs(const LcdMenu* me) {
    return CarStatusInputs{
        .carFloor = carFloor,
        .setFloor = ElevatorControl_getSetFloor(me->itsElevatorControl),
        .driveReady = ControlFunction_isDriveReady(me->itsControlFunction),
        .secondAutomatic = DoorType_isAutomatic(storeParam.DrL),
        .menuMode = inMenuMode(me),
        .carNodeActive = carNodeActive != 0,
        .doorR = doorStatusR(me),
        .doorL = doorStatusL(me),
        .travelReason = ElevatorControl_getTravelReason(me->itsElevatorControl),
    };
}

StandstillInputs standstillInputs(const LcdMenu* me) {
    return StandstillInputs{
        .distanceBits = std::bit_cast<uint32_t>(floorDistance),
        .speedBits = std::bit_cast<uint32_t>(carSpeed),
        .encoderReady = Supervision_isEncoderReady(me->itsSupervision),
        .firstAutomatic = DoorType_isAutomatic(storeParam.DrR),
        .car = carStatusInputs(me),
    };
}

// Builds the car line from its inputs alone; returns row 4.
const char* buildStandstillLine(const StandstillInputs& in, char (&line)[CAR_LINE_SIZE]) {
    char distance[8];
    formatDistance(in, distance);
    char target[8];
    formatTarget(in.car.setFloor, target);
    LineText text = LineText_in(line);
    if (in.car.driveReady) {
        // "%s%s   %-2d%-6s %2s" with both doors automatic, else "%s      %-2d%-6s %2s"
        if (in.car.secondAutomatic && in.firstAutomatic) {
            LineText_add(&text, doorField(in.car.doorR));
            LineText_add(&text, doorField(in.car.doorL));
            LineText_add(&text, SPACES_3);
        } else {
            LineText_add(&text, doorField(in.car.secondAutomatic ? in.car.doorL : in.car.doorR));
            LineText_add(&text, SPACES_6);
        }
        LineText_addInteger(&text, in.car.carFloor, FLOOR_FIELD);
        LineText_add(&text, distance, DISTANCE_FIELD);
        LineText_add(&text, " ");
        LineText_add(&text, target, TARGET_FIELD);
        return orderKind(in.car.travelReason, false);
    }
    const auto speed = std::bit_cast<float>(in.speedBits);
    if (speed < -STANDING_SPEED || speed > STANDING_SPEED) {
        // "%.2f                " of the speed's magnitude
        LineText_addFixed(&text, std::fabs(static_cast<double>(speed)), SPEED_DECIMALS);
        LineText_add(&text, SPACES_16);
    } else if (!in.car.menuMode) {
        // "%s%s              " with a second automatic door, else "%s                 "
        LineText_add(&text, doorField(in.car.doorR));
        if (in.car.secondAutomatic) {
            LineText_add(&text, doorField(in.car.doorL));
            LineText_add(&text, SPACES_14);
        } else {
            LineText_add(&text, SPACES_17);
        }
    }
    return in.car.carNodeActive ? TXT_BLANK_ROW : TXT_CABIN_NODE_INACTIVE;
}

void LcdMenu_drawStandstillLines(LcdMenu* me) {
    if (carZone < CAR_ZONE_COUNT) floorDistance = STANDING_DISTANCES[carZone];
    const StandstillLine& kept = keepCarLine(me->standstillLine, standstillInputs(me), buildStandstillLine);
    if (me->errorDetailView == 1) return;
    if (inMenuMode(me)) {
        if (me->alarmShown != 1) writeRow(me, 4, kept.row4 == TXT_CABIN_NODE_INACTIVE ? kept.row4 : kept.text);
        return;
    }
    writeRow(me, 3, kept.text);
    if (me->alarmShown != 1) writeRow(me, 4, kept.row4);
}

TravelInputs travelInputs(const LcdMenu* me) {
    // The overspeed and rupture valve travels of page 4.6 show no more than the rupture valve's test speed.
    const float speed =
        speedTestTravelling(me) ? std::fmin(std::fabs(carSpeed), ruptureTestSpeed()) : std::fabs(carSpeed);
    return TravelInputs{
        .speedBits = std::bit_cast<uint32_t>(speed),
        .direction = carDirection,
        .zone = carZone,
        .inspMode = Supervision_getInspTravelMode(me->itsSupervision),
        .car = carStatusInputs(me),
    };
}

// Builds the travelling car's line from its inputs alone; returns row 4.
const char* buildTravelLine(const TravelInputs& in, char (&line)[CAR_LINE_SIZE]) {
    const auto speed = std::bit_cast<float>(in.speedBits);
    char target[8];
    formatTarget(in.car.setFloor, target);
    const char* arrow = in.direction == CAR_DIRECTION_DOWN ? LCD_GLYPH_DOWN
                        : in.direction == CAR_DIRECTION_UP ? LCD_GLYPH_UP
                                                           : " ";
    LineText text = LineText_in(line);
    if (in.car.driveReady) {
        // "%4.2f %s   %-2d %s     %2s"
        LineText_addFixed(&text, static_cast<double>(speed), SPEED_DECIMALS, TRAVEL_SPEED_WIDTH);
        LineText_add(&text, " ");
        LineText_add(&text, arrow);
        LineText_add(&text, SPACES_3);
        LineText_addInteger(&text, in.car.carFloor, FLOOR_FIELD);
        LineText_add(&text, " ");
        LineText_add(&text, in.zone < CAR_ZONE_COUNT ? ZONE_SIGNS[in.zone] : " ");
        LineText_add(&text, SPACES_5);
        LineText_add(&text, target, TARGET_FIELD);
        return orderKind(in.car.travelReason, true);
    }
    if (in.direction == CAR_DIRECTION_DOWN || in.direction == CAR_DIRECTION_UP) {
        if (speed > STANDING_SPEED || in.inspMode == INSP_MODE_LEARN_HYDRAULICS) {
            // "%.2f %s              ", 0.00 while the hydraulics are learnt at a standstill
            LineText_addFixed(&text, speed > STANDING_SPEED ? static_cast<double>(speed) : 0.0, SPEED_DECIMALS);
            LineText_add(&text, " ");
            LineText_add(&text, arrow);
            LineText_add(&text, SPACES_14);
        } else if (!in.car.menuMode) {
            // "%s%s %s         " with a second automatic door, else "%s  %s              "
            LineText_add(&text, doorField(in.car.doorR));
            if (in.car.secondAutomatic) {
                LineText_add(&text, doorField(in.car.doorL));
                LineText_add(&text, " ");
                LineText_add(&text, arrow);
                LineText_add(&text, SPACES_9);
            } else {
                LineText_add(&text, SPACES_2);
                LineText_add(&text, arrow);
                LineText_add(&text, SPACES_14);
            }
        }
    }
    return in.car.carNodeActive ? TXT_BLANK_ROW : TXT_CABIN_NODE_INACTIVE;
}

void LcdMenu_drawTravelLines(LcdMenu* me) {
    me->parametersLoaded = 0;
    const TravelLine& kept = keepCarLine(me->travelLine, travelInputs(me), buildTravelLine);
    if (me->errorDetailView == 1) return;
    if (inMenuMode(me)) {
        if (me->alarmShown == 1 && kept.from.inspMode == INSP_TRAVEL_MODE_NORMAL) return;
        const bool standing = std::bit_cast<float>(kept.from.speedBits) == 0;
        writeRow(me, 4, kept.row4 == TXT_CABIN_NODE_INACTIVE && standing ? kept.row4 : kept.text);
        return;
    }
    writeRow(me, 3, kept.text);
    if (me->alarmShown != 1) writeRow(me, 4, kept.row4);
}

bool hasCommissionData() {
    for (int node = 1; node < FLOOR_NODE_ENTRIES; ++node) {
        if (storeParam.floorNodeTable[node].flrNo > 0) return true;
    }
    return false;
}
bool readsZero(LcdMenu* me, int32_t point) { return IoInterface_readInput(me->itsIoInterface, point) == 0; }

// The operating-mode text of row 2; null when the row keeps what it shows.
const char* statusText(LcdMenu* me, int32_t code) {
    ControlFunction* cf = me->itsControlFunction;
    ElevatorControl* ec = me->itsElevatorControl;
    const bool moving = carDirection != CAR_DIRECTION_STANDING;
    if (readsZero(me, IN_MAINS_POWER)) return TXT_STATUS_BATTERY_POWER;
    if (!moving) {
        if (me->parametersLoaded > 0) return nullptr;
        if (!hasCommissionData()) return TXT_STATUS_NO_COMMISSION;
    }
    if (readsZero(me, IN_NORMAL_INSPECTION) && carNodeActive == 1) return TXT_STATUS_INSPECTION;
    if (readsZero(me, IN_RECALL_SWITCH)) return TXT_STATUS_RECALL;
    if (ControlFunction_getDriveMode(cf) != DriveMode::NORMAL) return TXT_STATUS_UNCOMMISSIONED_LH;
    if (!ControlFunction_isDriveReady(cf)) return TXT_STATUS_UNCOMMISSIONED_LF;
    const bool testTravel = ElevatorControl_getAutoTravelMode(ec) >= 1;
    if (moving) return testTravel ? TXT_STATUS_TEST_TRAVEL : TXT_STATUS_NORMAL_RUN;
    if (me->alarmShown == 1) {
        if (ElevatorControl_isInUcmValveTest(ec) || ElevatorControl_isInUcmValveTestPause(ec)) {
            return TXT_STATUS_UCM_VALVE_TEST;
        }
        if (ElevatorControl_isInVmdValveTest(ec)) return TXT_STATUS_VMD_VALVE_TEST;
        if (code == STATUS_ERROR) return TXT_STATUS_ACTUAL_ERROR;
        if (code == STATUS_START_TRAVEL) return TXT_STATUS_START_TRAVEL_ERROR;
    }
    return testTravel ? TXT_STATUS_TEST_TRAVEL : TXT_STATUS_NORMAL;
}

void LcdMenu_showStatusLine(LcdMenu* me, int32_t code) {
    if (inMenuMode(me) || me->errorDetailView == 1) return;
    const char* text = statusText(me, code);
    if (!text) return;
    writeRow(me, 2, text);
    // The line fills row 2; the unsaved mark keeps its column 20 on the operating screen.
    if (LcdMenu_isInOperatingScreen(me)) LcdMenu_showUnsavedMark(me);
}

void LcdMenu_drawStartProgress(LcdMenu* me) {
    const uint32_t inspMode = Supervision_getInspTravelMode(me->itsSupervision);
    const int32_t row = inspMode <= INSP_MODE_LEARN_HYDRAULICS && me->commissioningTravel == 1 ? 3 : 2;
    const int8_t phaseCount = Supervision_getPhaseCount(me->itsSupervision);
    if (phaseCount <= 3) return;
    me->alarmShown = 1;
    Supervision_showErrorText(me->itsSupervision, Supervision_getPendingError(me->itsSupervision, 0), 0);
    if (inMenuMode(me) && row == 2) return;
    const char* text = phaseCount > 15   ? TXT_START_PROGRESS_4
                       : phaseCount > 10 ? TXT_START_PROGRESS_3
                       : phaseCount > 5  ? TXT_START_PROGRESS_2
                                         : TXT_START_PROGRESS_1;
    LcdMenu_writeText(me, row, 1, text);
}

bool anyBlockingError() {
    return finalLimitBlockError != ERR_NONE || upTravelBlockError != ERR_NONE || selfTestError != ERR_NONE ||
           (actualError != ERR_NONE && actualError != ERR_SP);
}

void showError(LcdMenu* me, ErrorNumber number) {
    Supervision_showErrorText(me->itsSupervision, number, me->errorDetailView);
}

// One step of the notices; false when it has nothing to show.
bool showNotice(LcdMenu* me, uint8_t step, ErrorNumber flagged, ErrorNumber mode, ErrorNumber pending3) {
    const bool rowFree = me->errorDetailView == 0;
    switch (step) {
        // a flagged error of the first group
        case 1:
            if (flagged == 0) return false;
            showError(me, flagged);
            Supervision_nextFlaggedError(me->itsSupervision, 0);  // the next flagged error follows next time
            return true;
        // the special operating mode
        case 2:
            if (mode == 0) return false;
            showError(me, mode);
            return true;
        // the alarm forward waits for its reset
        case 3:
            if (flagged != ERR_Q2 || !rowFree) return false;
            writeRow(me, 4, TXT_RESET_ALARM_PROMPT);
            return true;
        // the fourth pending error
        case 4:
            if (pending3 == 0) return false;
            showError(me, pending3);
            return true;
        // calls blocked after an emergency stop
        case 5:
            if (!ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl) || !rowFree) return false;
            writeRow(me, 4, TXT_EM_STOP_BLOCKS);
            return true;
        // past the last step
        default:
            return false;
    }
}

void LcdMenu_drawNotices(LcdMenu* me) {
    Supervision* sup = me->itsSupervision;
    const ErrorNumber pending3 = Supervision_getPendingError(sup, 3);
    const ErrorNumber flagged = peekFlaggedError(me, 0);
    const ErrorNumber mode = IoInterface_queryOperatingMode(me->itsIoInterface, IO_QUERY_MODE);
    if (pending3 == 0 && flagged == 0 && mode == 0) me->alarmShown = 0;
    LcdMenu_showStatusLine(me, STATUS_NOTICES);
    if (carDirection == CAR_DIRECTION_STANDING && (LcdMenu_alarmPending(me) || anyBlockingError())) {
        controller::send(me, evShowError_create());
        me->alarmShown = 1;
    }
    // A step past the last (also after a round that showed nothing) starts the round again.
    if (me->alarmScreenStep == 0 || me->alarmScreenStep > NOTICE_STEPS) me->alarmScreenStep = 1;
    if (Supervision_getInspTravelMode(sup) == INSP_TRAVEL_MODE_NORMAL) {
        for (; me->alarmScreenStep <= NOTICE_STEPS; ++me->alarmScreenStep) {
            if (!showNotice(me, me->alarmScreenStep, flagged, mode, pending3)) continue;
            me->alarmShown = 1;
            break;
        }
    } else {
        me->alarmShown = 0;
    }
    ++me->alarmScreenStep;
}

// What the error rotation reads once per step.
struct ErrorScan {
    ErrorNumber safetyCircuit;
    ErrorNumber pending[3];
    ErrorNumber flagged;
    ErrorNumber idle;
    ErrorNumber input;
    ErrorNumber block;
};

// The reset prompt of the first blocking error; false when none applies.
bool showResetPrompt(LcdMenu* me) {
    if (me->errorDetailView != 0) return false;
    ErrorNumber number = 0;
    if (actualError != ERR_NONE && actualError != ERR_SP) {
        if (ErrorCatalogue_isLowTopOrPit(actualError) &&
            IoInterface_lowTopPitHook(me->itsIoInterface, LOW_TOP_HOOK_QUERY, 0)) {
            writeRow(me, 4, TXT_RESET_WITH_KEY);
            return true;
        }
        number = actualError;
    } else if (upTravelBlockError != ERR_NONE) {
        number = upTravelBlockError;
    } else if (selfTestError != ERR_NONE) {
        number = selfTestError;
    } else if (finalLimitBlockError != ERR_NONE) {
        number = finalLimitBlockError;
    } else {
        return false;
    }
    char code[ERROR_CODE_SIZE] = {};
    Supervision_formatErrorCode(me->itsSupervision, number, code);
    LcdMenu_writeLine(me, 4, 1, "Reset %s with ESC", code);
    return true;
}

// One step of the error rotation; false when it has nothing to show.
bool showErrorStep(LcdMenu* me, uint8_t step, const ErrorScan& scan) {
    Supervision* sup = me->itsSupervision;
    ErrorNumber shown = 0;
    switch (step) {
        // an open point of the safety circuit
        case 1:
            shown = scan.safetyCircuit;
            break;
        // the start error, unless the safety circuit stands for it
        case 2:
            if (scan.safetyCircuit != 0 || scan.pending[0] == 0) return false;
            showError(me, scan.pending[0]);
            return true;
        // a condition at standstill, or the inspection distance
        case 3:
            if (scan.idle == ERR_SHOW_INSP_DIST) {
                LcdMenu_writeLine(me, 4, 1, "Inspection dist.=%f",
                                  static_cast<double>(Supervision_getInspectionDistance(sup)));
                Supervision_clearStartTravelErrors(sup);
                return true;
            }
            shown = scan.idle;
            break;
        // a flagged error of the second group; the next one follows next time
        case 4:
            if (scan.flagged == 0) return false;
            Supervision_nextFlaggedError(sup, 1);
            shown = scan.flagged;
            break;
        // the travel error
        case 5:
            if (scan.pending[1] == 0) return false;
            showError(me, scan.pending[1]);
            return true;
        // an input situation
        case 6:
            shown = scan.input;
            break;
        // the third pending error
        case 7:
            shown = scan.pending[2];
            break;
        // the blocking error
        case 8:
            shown = scan.block == ERR_NONE ? 0 : scan.block;
            break;
        // the final-limit block
        case 9:
            shown = finalLimitBlockError == ERR_NONE ? 0 : finalLimitBlockError;
            break;
        // the reset prompt
        case 10:
            return showResetPrompt(me);
        // calls blocked after an emergency stop
        case 11:
            if (!ElevatorControl_isInEmStopBlockCall(me->itsElevatorControl) || me->errorDetailView != 0) return false;
            writeRow(me, 4, TXT_EM_STOP_BLOCKS);
            return true;
        // past the last step
        default:
            return false;
    }
    if (shown == 0) return false;
    showError(me, shown);
    Supervision_clearStartTravelErrors(sup);
    return true;
}

void LcdMenu_drawErrorScreens(LcdMenu* me) {
    Supervision* sup = me->itsSupervision;
    IoInterface* io = me->itsIoInterface;
    me->alarmShown = 1;
    ErrorScan scan{};
    scan.safetyCircuit = Supervision_scanSafetyCircuit(sup, CHECK_PHASE_IDLE);
    for (int8_t index = 0; index < 3; ++index) scan.pending[index] = Supervision_getPendingError(sup, index);
    scan.flagged = peekFlaggedError(me, 1);
    scan.idle = Supervision_scanIdleErrors(sup);
    scan.input = IoInterface_checkInputErrors(io);
    scan.block = actualError != ERR_NONE          ? actualError
                 : upTravelBlockError != ERR_NONE ? upTravelBlockError
                                                  : selfTestError;
    if (!LcdMenu_alarmPending(me) && finalLimitBlockError == ERR_NONE && actualError == ERR_NONE &&
        upTravelBlockError == ERR_NONE && selfTestError == ERR_NONE) {
        controller::send(me, evErrorCleared_create());
    }
    // A step past the last (also after a round that showed nothing) starts the round again.
    if (me->alarmScreenStep == 0 || me->alarmScreenStep > ERROR_STEPS) me->alarmScreenStep = 1;
    for (; me->alarmScreenStep <= ERROR_STEPS; ++me->alarmScreenStep) {
        const uint8_t step = me->alarmScreenStep;
        if (!showErrorStep(me, step, scan)) continue;
        LcdMenu_showStatusLine(me, step == 2 || step == 5 ? STATUS_START_TRAVEL : STATUS_ERROR);
        break;
    }
}

// --- car lines: standing, travelling, the pause after a stop ---
void enterCarLines(LcdMenu* me, LcdMenuCarLinesState state) {
    controller::enterState(me->carLinesRegion_subState, me->carLinesRegion_active, state);
    switch (state) {
        // standing: redrawn every 500 ms, left when the car moves
        case LcdMenu_CarStanding:
            LcdMenu_drawStandstillLines(me);
            controller::scheduleTimeout(me, STANDING_LINES_MS, LcdMenu_STANDING_LINES_TIMEOUT);
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
        // travelling: redrawn every 500 ms
        case LcdMenu_CarTravelling:
            LcdMenu_drawTravelLines(me);
            controller::scheduleTimeout(me, TRAVEL_LINES_MS, LcdMenu_TRAVEL_LINES_TIMEOUT);
            break;
        // the pause after a stop
        case LcdMenu_CarLinesPause:
            controller::scheduleTimeout(me, CAR_LINES_PAUSE_MS, LcdMenu_CAR_LINES_PAUSE_TIMEOUT);
            break;
    }
}
void exitCarLines(LcdMenu* me) {
    switch (static_cast<LcdMenuCarLinesState>(me->carLinesRegion_subState)) {
        // standing: its timeout and triggerless step
        case LcdMenu_CarStanding:
            controller::cancelTimeout(me, LcdMenu_STANDING_LINES_TIMEOUT);
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // travelling: its timeout
        case LcdMenu_CarTravelling:
            controller::cancelTimeout(me, LcdMenu_TRAVEL_LINES_TIMEOUT);
            break;
        // the pause: its timeout
        case LcdMenu_CarLinesPause:
            controller::cancelTimeout(me, LcdMenu_CAR_LINES_PAUSE_TIMEOUT);
            break;
    }
    controller::enterState(me->carLinesRegion_subState, me->carLinesRegion_active, 0);
}
int carLinesTransition(LcdMenu* me, LcdMenuCarLinesState target) {
    return transition(me, exitCarLines, enterCarLines, target);
}
int dispatchCarLines(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuCarLinesState>(me->carLinesRegion_active)) {
        // standing: redrawn on its timeout and on a status change; the car moves
        case LcdMenu_CarStanding:
            if (controller::isTimeout(me, id, LcdMenu_STANDING_LINES_TIMEOUT) || id == evTravelStatusChanged_id) {
                return carLinesTransition(me, LcdMenu_CarStanding);
            }
            if (id == RiC_NULL_EVENT_ID && carDirection != CAR_DIRECTION_STANDING) {
                return carLinesTransition(me, LcdMenu_CarTravelling);
            }
            break;
        // travelling: redrawn on its timeout and on a status change while moving; the car stopped
        case LcdMenu_CarTravelling:
            if (controller::isTimeout(me, id, LcdMenu_TRAVEL_LINES_TIMEOUT) ||
                (id == evTravelStatusChanged_id && carDirection != CAR_DIRECTION_STANDING)) {
                return carLinesTransition(me, LcdMenu_CarTravelling);
            }
            if (id == evCarStopped_id) return carLinesTransition(me, LcdMenu_CarLinesPause);
            break;
        // the pause: then the standing lines
        case LcdMenu_CarLinesPause:
            if (controller::isTimeout(me, id, LcdMenu_CAR_LINES_PAUSE_TIMEOUT))
                return carLinesTransition(me, LcdMenu_CarStanding);
            break;
    }
    return 0;
}

// --- progress and alarms: the START line, its pause, the notices and the error rotation ---
void enterAlarmScreen(LcdMenu* me, LcdMenuAlarmScreenState state) {
    controller::enterState(me->alarmScreens_subState, me->progressRegion_active, state);
    switch (state) {
        // notices: every second
        case LcdMenu_Notices:
            LcdMenu_drawNotices(me);
            controller::scheduleTimeout(me, NOTICES_MS, LcdMenu_NOTICES_TIMEOUT);
            break;
        // error rotation: one item every second
        case LcdMenu_ErrorRotation:
            LcdMenu_drawErrorScreens(me);
            controller::scheduleTimeout(me, ERROR_ROTATION_MS, LcdMenu_ERROR_ROTATION_TIMEOUT);
            break;
    }
}
void exitAlarmScreen(LcdMenu* me) {
    switch (static_cast<LcdMenuAlarmScreenState>(me->alarmScreens_subState)) {
        // notices: its timeout
        case LcdMenu_Notices:
            controller::cancelTimeout(me, LcdMenu_NOTICES_TIMEOUT);
            break;
        // error rotation: its timeout; the next call shows the next item
        case LcdMenu_ErrorRotation:
            controller::cancelTimeout(me, LcdMenu_ERROR_ROTATION_TIMEOUT);
            ++me->alarmScreenStep;
            break;
    }
    me->alarmScreens_subState = 0;
}
int alarmScreenTransition(LcdMenu* me, LcdMenuAlarmScreenState target, bool restartRound) {
    exitAlarmScreen(me);
    if (restartRound) me->alarmScreenStep = 1;
    enterAlarmScreen(me, target);
    return 1;
}

void enterProgress(LcdMenu* me, LcdMenuProgressState state) {
    switch (state) {
        // START line of a supervised start
        case LcdMenu_StartProgress:
            controller::enterState(me->progressRegion_subState, me->progressRegion_active, state);
            LcdMenu_drawStartProgress(me);
            controller::scheduleTimeout(me, START_PROGRESS_MS, LcdMenu_START_PROGRESS_TIMEOUT);
            break;
        // the pause after the START line
        case LcdMenu_ProgressPause:
            controller::enterState(me->progressRegion_subState, me->progressRegion_active, state);
            controller::scheduleTimeout(me, PROGRESS_PAUSE_MS, LcdMenu_PROGRESS_PAUSE_TIMEOUT);
            break;
        // alarms: a new round of the notices
        case LcdMenu_Alarms:
            me->progressRegion_subState = state;
            me->alarmScreenStep = 1;
            enterAlarmScreen(me, LcdMenu_Notices);
            break;
    }
}
void exitProgress(LcdMenu* me) {
    switch (static_cast<LcdMenuProgressState>(me->progressRegion_subState)) {
        // START line: its timeout
        case LcdMenu_StartProgress:
            controller::cancelTimeout(me, LcdMenu_START_PROGRESS_TIMEOUT);
            break;
        // the pause: its timeout
        case LcdMenu_ProgressPause:
            controller::cancelTimeout(me, LcdMenu_PROGRESS_PAUSE_TIMEOUT);
            break;
        // alarms: the active alarm screen
        case LcdMenu_Alarms:
            exitAlarmScreen(me);
            break;
    }
    controller::enterState(me->progressRegion_subState, me->progressRegion_active, 0);
}
int progressTransition(LcdMenu* me, LcdMenuProgressState target) {
    return transition(me, exitProgress, enterProgress, target);
}

// The transitions of the alarms state 34 itself.
int dispatchAlarms(LcdMenu* me, int16_t id) {
    if (id == evCarStopped_id) return progressTransition(me, LcdMenu_ProgressPause);
    if (id == evStartProgressDone_id && me->errorDetailView == 0) return progressTransition(me, LcdMenu_StartProgress);
    return 0;
}
// The active alarm screen first, then the alarms state itself.
int dispatchAlarmScreen(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuAlarmScreenState>(me->alarmScreens_subState)) {
        // notices: redrawn every second; an error starts the rotation
        case LcdMenu_Notices:
            if (controller::isTimeout(me, id, LcdMenu_NOTICES_TIMEOUT))
                return alarmScreenTransition(me, LcdMenu_Notices, false);
            if (id == evShowError_id) return alarmScreenTransition(me, LcdMenu_ErrorRotation, true);
            if (id == evTravelStatusChanged_id) return alarmScreenTransition(me, LcdMenu_Notices, true);
            break;
        // error rotation: the next item every second; back to the notices when all errors are gone
        case LcdMenu_ErrorRotation:
            if (controller::isTimeout(me, id, LcdMenu_ERROR_ROTATION_TIMEOUT)) {
                return alarmScreenTransition(me, LcdMenu_ErrorRotation, false);
            }
            if (id == evErrorCleared_id) return alarmScreenTransition(me, LcdMenu_Notices, true);
            if (id == evTravelStatusChanged_id) return alarmScreenTransition(me, LcdMenu_ErrorRotation, true);
            break;
    }
    return dispatchAlarms(me, id);
}
int dispatchProgress(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuProgressState>(me->progressRegion_subState)) {
        case LcdMenu_Alarms:
            return dispatchAlarmScreen(me, id);
        // START line: redrawn every 500 ms until the car moves or stops
        case LcdMenu_StartProgress:
            if (controller::isTimeout(me, id, LcdMenu_START_PROGRESS_TIMEOUT))
                return progressTransition(me, LcdMenu_StartProgress);
            if (id == evCarStopped_id || id == evShowStartProgress_id)
                return progressTransition(me, LcdMenu_ProgressPause);
            break;
        // the pause: then the alarms
        case LcdMenu_ProgressPause:
            if (controller::isTimeout(me, id, LcdMenu_PROGRESS_PAUSE_TIMEOUT))
                return progressTransition(me, LcdMenu_Alarms);
            break;
    }
    return 0;
}

void enterStatusLines(LcdMenu* me) {
    controller::enterState(me->operatingRegionB_subState, me->operatingRegionB_active, LcdMenu_StatusLines);
    enterCarLines(me, LcdMenu_CarStanding);
    enterProgress(me, LcdMenu_Alarms);
}

}  // namespace

void enterStatusRegion(LcdMenu* me) { enterStatusLines(me); }

void exitStatusRegion(LcdMenu* me) {
    switch (static_cast<LcdMenuStatusState>(me->operatingRegionB_subState)) {
        // status lines: both regions
        case LcdMenu_StatusLines:
            exitProgress(me);
            exitCarLines(me);
            break;
        // suspended: no exit action
        case LcdMenu_StatusSuspended:
            break;
    }
    controller::enterState(me->operatingRegionB_subState, me->operatingRegionB_active, 0);
}

int dispatchStatusRegion(LcdMenu* me, int16_t id) {
    switch (static_cast<LcdMenuStatusState>(me->operatingRegionB_active)) {
        // status lines: the progress and alarm region, then the car lines, then the suspension
        case LcdMenu_StatusLines: {
            int taken = dispatchProgress(me, id);
            if (dispatchCarLines(me, id) != 0) taken = 1;
            if (taken) return 1;
            if (id != evSuspendStatus_id) break;
            exitStatusRegion(me);
            controller::enterState(me->operatingRegionB_subState, me->operatingRegionB_active, LcdMenu_StatusSuspended);
            return 1;
        }
        // suspended: a page gave the rows back
        case LcdMenu_StatusSuspended:
            if (id != evResumeStatus_id) break;
            exitStatusRegion(me);
            enterStatusLines(me);
            return 1;
    }
    return 0;
}

}  // namespace lcdmenu
