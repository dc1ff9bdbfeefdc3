// The pages with procedures of their own, and the reads and prompts their sources share.
#include <cstdio>

#include "controller/car/CarState.h"
#include "controller/car/ControlFunction.h"
#include "controller/car/ElevatorControl.h"
#include "controller/menu/LcdMenuProcedure.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoPoints.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {
namespace {

// findPageProcedure searches this table from the front and takes the first match, so each page
// needs one entry, and a procedure left out of it is never found.
constexpr const PageProcedure* PROCEDURES[] = {
    &DOOR_COMMAND_PROCEDURE,        &BATTERY_TEST_PROCEDURE,     &AIRBLEED_PROCEDURE,
    &INSTALLATION_TRAVEL_PROCEDURE, &LEARN_HYDRAULICS_PROCEDURE, &LEARN_FLOORS_PROCEDURE,
    &RUPTURE_TEST_PROCEDURE,        &FINAL_LIMIT_TEST_PROCEDURE, &UCM_TEST_PROCEDURE,
};

constexpr float MM_PER_M = 1000.0f;

}  // namespace

// Returns null for a page without a procedure of its own, so the caller must test the result.
const PageProcedure* findPageProcedure(int32_t page) {
    for (const PageProcedure* procedure : PROCEDURES) {
        if (procedure->page == page) return procedure;
    }
    return nullptr;
}

// A part that is not linked reads as missing: no input, no drive, no travel mode, no order.
int32_t readInput(LcdMenu* me, int32_t point) {
    return me->itsIoInterface ? IoInterface_readInput(me->itsIoInterface, point) : 0;
}
// Without ControlFunction the mode reads as INSTALLATION, so that driveNormal and the checks for a
// normal drive fail.
DriveMode driveMode(const LcdMenu* me) {
    return me->itsControlFunction ? ControlFunction_getDriveMode(me->itsControlFunction) : DriveMode::INSTALLATION;
}
bool driveReady(const LcdMenu* me) {
    return me->itsControlFunction && ControlFunction_isDriveReady(me->itsControlFunction);
}
bool driveNormal(const LcdMenu* me) { return driveMode(me) == DriveMode::NORMAL && driveReady(me); }
bool switchesNormal(LcdMenu* me) {
    return readInput(me, IN_RECALL_SWITCH) == 1 && readInput(me, IN_NORMAL_INSPECTION) == 1;
}
uint32_t inspTravelMode(const LcdMenu* me) {
    return me->itsSupervision ? Supervision_getInspTravelMode(me->itsSupervision) : 0;
}
int32_t travelReason(const LcdMenu* me) {
    return me->itsElevatorControl ? ElevatorControl_getTravelReason(me->itsElevatorControl) : 0;
}
// The event is created only when there is a receiver; without ElevatorControl the order is dropped
// silently.
void sendTravelCommand(LcdMenu* me, int32_t code) {
    if (me->itsElevatorControl) controller::send(me->itsElevatorControl, evTravelCommand_create(code));
}

// Sets the travel mode before the commissioning flag; leaveCommissioningMode undoes the two in
// reverse order. The flag changes even without Supervision.
void enterCommissioningMode(LcdMenu* me, uint32_t mode) {
    if (me->itsSupervision) Supervision_setInspTravelMode(me->itsSupervision, mode, MODE_SOURCE_MENU);
    LcdMenu_setCommissioningTravel(me, 1);
}
void leaveCommissioningMode(LcdMenu* me) {
    LcdMenu_setCommissioningTravel(me, 0);
    if (me->itsSupervision) Supervision_setInspTravelMode(me->itsSupervision, INSP_MODE_NORMAL, MODE_SOURCE_MENU);
}

// The first unmet condition wins, so the user is led through one step at a time. Null means that
// no text fits, for instance when a switch input reads neither 0 nor 1.
const char* readinessText(LcdMenu* me, const ReadinessTexts& texts) {
    if (carNodeActive != 1) return "Connect cabin node";
    if (driveMode(me) != DriveMode::NORMAL || (texts.needsDriveReady && !driveReady(me))) {
        return texts.driveMissing;
    }
    if (texts.needsFloor1DoorZone && !(readInput(me, IN_DOOR_ZONE) == 1 && carFloor == 1))
        return "Start fr. DoorZone 1";
    const int32_t recall = readInput(me, IN_RECALL_SWITCH);
    const int32_t inspection = readInput(me, IN_NORMAL_INSPECTION);
    if (recall == 1 && inspection == 1) {
        const bool atTop = carFloor == static_cast<int8_t>(topFloor);
        const bool level = carZone == CAR_ZONE_INFLOOR;
        // needsLevel counts only together with needsTopFloor: a procedure that does not need the
        // top floor gets the OK prompt at any level.
        if (texts.needsTopFloor && !(atTop && (!texts.needsLevel || level))) return "Start from top floor";
        return "Press OK button";
    }
    // With both switches off normal the inspection text comes first, and the recall text follows
    // once inspection reads 1.
    if (inspection == 0) return texts.inspection;
    if (recall == 0) return texts.recall;
    return nullptr;
}

// A null text leaves row 3 as it stands instead of blanking it.
void writeRow3Unless(LcdMenu* me, const char* text) {
    if (text) LcdMenu_writeLine(me, 3, 1, "%s", text);
}

// Turns the sign round and converts metres to millimetres: a floorDistance of -0.012 shows "+12",
// one of 0.005 shows "-5". The left-aligned field and the trailing blanks overwrite the digits of
// a longer earlier value.
void writeStopDistance(LcdMenu* me) {
    char text[2 * LCD_COLUMNS];
    const float above = -floorDistance * MM_PER_M;
    std::snprintf(text, sizeof text, floorDistance < 0.0f ? "Distance +%-5.0f     " : "Distance  %-5.0f     ",
                  static_cast<double>(above));
    LcdMenu_writeText(me, 3, 1, text);
}

}  // namespace lcdmenu
