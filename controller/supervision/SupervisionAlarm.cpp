// The alarm record for the emergency-alarm device, and the alarm-report region that sends it once per
// successful travel start while an error blocks the elevator; a record the device did not take is sent again
// on the next round.
#include <cmath>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionChecks.h"
#include "controller/system/HostServices.h"
#include "controller/system/events/Events.h"

namespace {

constexpr int ALARM_RECORD_SIZE = 7;
constexpr uint8_t RECORD_START = 0x80;
constexpr uint8_t RECORD_KIND = 0x04;
constexpr uint8_t MOVING_BIT = 0x08;
constexpr uint8_t BELOW_LEVEL_BIT = 0x01;
// Bits 2..1 of byte 4: the unit of the position byte and whether the car is in the floor zone.
constexpr uint8_t UNIT_MM_IN_ZONE = 0;
constexpr uint8_t UNIT_MM_OUT_OF_ZONE = 2;
constexpr uint8_t UNIT_10_MM = 4;
constexpr uint8_t UNIT_100_MM = 6;
constexpr uint32_t MM_LIMIT = 255;
constexpr uint32_t TEN_MM_LIMIT = 2550;

// The menu's blocks (service PC, parameter edit) are no error of the installation.
bool isReportable(ErrorNumber number) { return number != ERR_NONE && number != ERR_PC && number != ERR_SP; }

}  // namespace

bool Supervision_sendAlarmRecord(Supervision* /*me*/, uint8_t flag, const char* code, int8_t floor, float distance,
                                 uint32_t zone, uint32_t direction) {
    if (!Supervision_isAlarmCode(code)) return false;
    const char text[2] = {code[0], code[1]};

    uint8_t record[ALARM_RECORD_SIZE] = {};
    record[0] = static_cast<uint8_t>(RECORD_START + (flag != 0 ? 1 : 0));
    record[1] = RECORD_KIND;
    record[2] = static_cast<uint8_t>(text[0]);
    record[3] = static_cast<uint8_t>(text[1] - '0');
    record[4] = zone == CAR_ZONE_UNDER || zone == CAR_ZONE_INUNDER ? BELOW_LEVEL_BIT : 0;
    // Millimetres from the product in double precision: a stored 0.255 m (just below it) gives 254 mm.
    const auto mm = static_cast<uint32_t>(std::fabs(static_cast<double>(distance)) * 1000.0);
    uint32_t magnitude = mm;
    if (mm <= MM_LIMIT) {
        record[4] |= CarState_isDoorZone(zone) ? UNIT_MM_IN_ZONE : UNIT_MM_OUT_OF_ZONE;
    } else if (mm <= TEN_MM_LIMIT) {
        record[4] |= UNIT_10_MM;
        magnitude = mm / 10;
    } else {
        record[4] |= UNIT_100_MM;
        magnitude = mm / 100;
    }
    if (direction == CAR_DIRECTION_DOWN || direction == CAR_DIRECTION_UP) record[4] |= MOVING_BIT;
    record[4] = static_cast<uint8_t>(record[4] | (((floor - 1) & 0x0F) << 4));
    record[5] = static_cast<uint8_t>(magnitude & 0xFFu);
    uint8_t check = 0;
    for (int i = 0; i < ALARM_RECORD_SIZE - 1; ++i) check ^= record[i];
    record[6] = static_cast<uint8_t>(~check);
    return GuiSendAlarmRecord(record);
}

bool Supervision_isAlarmCode(const char* code) {
    return code != nullptr && code[0] != '\0' && code[1] != '\0' && code[2] == '\0';
}

ErrorNumber Supervision_alarmError(const Supervision* me) {
    for (const ErrorNumber blocking : {actualError, upTravelBlockError, selfTestError, finalLimitBlockError}) {
        if (isReportable(blocking)) return blocking;
    }
    return me->startAttempts == START_ATTEMPTS_GIVE_UP ? me->pendingErrors[PENDING_START_TRAVEL] : 0;
}

void Supervision_alarmReportEntry(Supervision* me) {
    controller::enterState(me->alarmReport_subState, me->alarmReport_active, Supervision_AlarmArmed);
}

int Supervision_alarmReportDispatch(Supervision* me, int16_t id) {
    if (me->alarmReport_active == Supervision_AlarmArmed && id == evSendAlarm_id) {
        char code[ERROR_CODE_SIZE] = {};
        Supervision_formatErrorCode(me, Supervision_alarmError(me), code);
        const bool sent = Supervision_sendAlarmRecord(me, 0, code, carFloor, floorDistance, carZone, carDirection);
        LcdMenu_trace(me->itsLcdMenu, sent ? "Larm skickat" : "Larm ej skickat", 1);
        // An error without a record of its own waits for the re-arm like a sent one; a record the device did
        // not take stays armed for the next round.
        if (sent || !Supervision_isAlarmCode(code)) {
            controller::enterState(me->alarmReport_subState, me->alarmReport_active, Supervision_AlarmSent);
        }
        return 1;
    }
    if (me->alarmReport_active == Supervision_AlarmSent && id == evAlarmRearm_id) {
        controller::enterState(me->alarmReport_subState, me->alarmReport_active, Supervision_AlarmArmed);
        return 1;
    }
    return 0;
}
