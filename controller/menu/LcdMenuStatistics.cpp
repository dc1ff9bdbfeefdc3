// Show page 1.1 Statistics: the drive's trip counter and the hours in service, each with the date of its last
// reset, and their resets for a logged-in service technician.
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr uint32_t DRIVE_TRIP_COUNTER = 66;  // the drive's parameter index of the trip counter
constexpr int32_t SECONDS_PER_HOUR = 3600;
constexpr int32_t SECONDS_PER_MINUTE = 60;

// Item codes.
enum : int8_t {
    NONE = 0,
    // A two-digit code lies under the heading of its first digit: 11 and 12 under TRIP, 21 and 22
    // under HOURS, 31 under ENCODER.
    TRIP = 1,     // 1.1.1
    HOURS = 2,    // 1.1.2
    ENCODER = 3,  // 1.1.3
    TRIP_VALUE = 11,
    TRIP_RESET = 12,
    HOURS_VALUE = 21,
    HOURS_RESET = 22,
    ENCODER_ITEM = 31,
};

EditorState statistics = screenState(TRIP);

// Only the service and the first superuser level may reset.
bool mayReset(const LcdMenu* me) { return me->userLevel == 2 || me->userLevel == 3; }

// drawItem sets these for the item it draws, and LcdMenu_stepItem works on the same state at the
// next key, so a draw prepares the step that follows.
void setTargets(EditorState& s, int8_t next, int8_t prev, int8_t enter, int8_t back) {
    s.nextItem = next;
    s.prevItem = prev;
    s.enterItem = enter;
    s.backItem = back;
}

void drawHeading(LcdMenu* me, const char* number, const char* title) {
    LcdMenu_writeLine(me, 1, 1, "Show%16s", number);
    LcdMenu_writeLine(me, 2, 1, "%s", "Statistics");
    LcdMenu_writeLine(me, 3, 1, "%s", title);
}

void writeHoursValue(LcdMenu* me) {
    // Seconds below a full minute are cut: 7384 s gives 2 h, and the rest of 184 s gives 3 min.
    const int32_t seconds = static_cast<int32_t>(serviceSeconds);
    LcdMenu_writeLine(me, 2, 1, "Act=%dh  %dmin", seconds / SECONDS_PER_HOUR,
                      seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE);
}

void writeResetPrompt(LcdMenu* me) {
    LcdMenu_writeLine(me, 3, 1, "%s", mayReset(me) ? "Reset with <OK>" : "Log in to reset");
}

// The reset is stamped with the clock of the moment it is made.
void resetTrips(LcdMenu* me) {
    // The drive holds the counter and may refuse the write. Returning here leaves the reset date,
    // the change flags and the current item as they were.
    if (!PlatformWriteDriveParam(DRIVE_TRIP_COUNTER, 0)) {
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_ACCEPTED);
        return;
    }
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    me->driveParamsChanged = 1;
    me->paramsChanged = 1;
    LcdMenu_writeLine(me, 2, 1, "Act=%d", PlatformReadDriveLong(DRIVE_TRIP_COUNTER));
    tripResetTime = LcdMenu_getCurrentTime(me);
    statistics.item = TRIP_VALUE;
}

void resetHours(LcdMenu* me) {
    // Comes before serviceSeconds is cleared, so row 2 shows the hours that this reset ends; the
    // next draw of the value shows the new count.
    writeHoursValue(me);
    serviceHoursResetTime = LcdMenu_getCurrentTime(me);
    serviceSeconds = 0;
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    me->paramsChanged = 1;
    statistics.item = HOURS_VALUE;
}

void drawItem(LcdMenu* me, uint32_t key) {
    EditorState& s = statistics;
    // A user with the right level gets the reset item as its own enter target, 12 for the trips,
    // so OK stays on it and reaches the key test below; others get 0.
    const int8_t resetEnter = mayReset(me) ? s.item : int8_t{NONE};
    switch (s.item) {
        case TRIP:
            drawHeading(me, "1.1.1", "Trip counter");
            setTargets(s, HOURS, ENCODER, TRIP_VALUE, NONE);
            break;
        case TRIP_VALUE:
            LcdMenu_writeLine(me, 1, 1, "%s", "Trip counter");
            LcdMenu_writeLine(me, 2, 1, "Act=%d", PlatformReadDriveLong(DRIVE_TRIP_COUNTER));
            writeDateTimeLine(me, 3, tripResetTime);
            s.nextItem = s.prevItem = TRIP_RESET;
            s.backItem = TRIP;
            break;
        case TRIP_RESET:
            // Draws row 3 alone; title and count are still on the display from TRIP_VALUE, the
            // item that leads here.
            writeResetPrompt(me);
            setTargets(s, TRIP_VALUE, TRIP_VALUE, resetEnter, TRIP);
            // Last in the case, since a reset overwrites the prompt on row 3 with its result and
            // may move the current item.
            if (key == keyOk && mayReset(me)) resetTrips(me);
            break;
        case HOURS:
            drawHeading(me, "1.1.2", "Hours in Service    ");
            setTargets(s, ENCODER, TRIP, HOURS_VALUE, NONE);
            break;
        case HOURS_VALUE:
            LcdMenu_writeLine(me, 1, 1, "%s", "Hours in Service    ");
            writeHoursValue(me);
            writeDateTimeLine(me, 3, serviceHoursResetTime);
            s.nextItem = s.prevItem = HOURS_RESET;
            s.backItem = HOURS;
            break;
        case HOURS_RESET:
            LcdMenu_writeLine(me, 1, 1, "%s", "Hours in Service    ");
            writeResetPrompt(me);
            setTargets(s, HOURS_VALUE, HOURS_VALUE, resetEnter, HOURS);
            if (key == keyOk && mayReset(me)) resetHours(me);
            break;
        case ENCODER:
            LcdMenu_writeLine(me, 1, 1, "Show%16s", "1.1.3");
            LcdMenu_writeLine(me, 2, 1, "%s", "Statistics");
            LcdMenu_writeText(me, 3, 1, "Encoder Read Error  ");
            setTargets(s, TRIP, HOURS, ENCODER_ITEM, NONE);
            break;
        // the encoder item shows nothing and keeps the targets of 1.1.3
        case ENCODER_ITEM:
            break;
        default:
            LcdMenu_trace(me, "statistics: no item %d", 1, s.item);
            s.item = TRIP;
            // The repeated call goes one level deep, since TRIP has a case of its own;
            // keyFirstDraw replaces the key that met the unknown item.
            drawItem(me, keyFirstDraw);
            break;
    }
}

}  // namespace

void editStatistics(LcdMenu* me, uint32_t key) {
    if (!me) return;
    // The step uses the targets of the last draw and so runs before the new one. On leaving, the
    // item returns to TRIP for the next visit, and the heading 1.1.1 is still drawn below.
    if (LcdMenu_stepItem(statistics, key) == EditorStep::LEAVE) {
        statistics.item = TRIP;
        LcdMenu_editDone(me);
    }
    drawItem(me, key);
}
