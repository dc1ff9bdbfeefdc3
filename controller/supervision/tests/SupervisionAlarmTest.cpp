// The alarm record byte by byte, and the alarm report that sends it once per successful start while an error
// blocks the elevator.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenu.h"
#include "controller/supervision/SupervisionStates.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/events/Events.h"

namespace {

using AlarmRecord = SupervisionFixture;
using Bytes = std::array<uint8_t, 7>;

// Copies through the record's index operator into an array, so one EXPECT_EQ can compare a whole
// record. It reads indices 0 to 6, so the record must hold at least seven bytes.
Bytes bytesOf(const CAlarmRecord& record) {
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = record[i];
    return bytes;
}

}  // namespace

// Bytes 2 and 3 carry the letter and the digit as a number. Byte 4 has floor - 1 in its high
// nibble (floor 3 gives 0x20), and 0x08 is set in the rows with direction 1 and 2 but not with 3.
// Byte 6 brings the XOR of all seven bytes to 0xFF: for H8, 80^04^48^08^20^0C is E8, whose
// complement is 17.
TEST_F(AlarmRecord, TheRecordsOfTheExamplesAndTheUnitEdges) {
    const struct {
        const char* code;
        int8_t floor;
        float distance;
        uint32_t zone;
        uint32_t direction;
        Bytes expected;
    } rows[] = {
        {"H8", 3, 0.012f, 1, 3, {0x80, 0x04, 0x48, 0x08, 0x20, 0x0C, 0x17}},
        {"E7", 2, 0.3f, 2, 2, {0x80, 0x04, 0x45, 0x07, 0x1C, 0x1E, 0x3B}},
        {"J4", 1, -3.0f, 0, 1, {0x80, 0x04, 0x4A, 0x04, 0x0F, 0x1E, 0x24}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // Emptied for each row, so that the size of 1 below counts this call alone.
        host.ClearRecords();
        EXPECT_TRUE(Supervision_sendAlarmRecord(sup, 0, row.code, row.floor, row.distance, row.zone, row.direction));
        const std::vector<CAlarmRecord> sent = host.AlarmRecords();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(bytesOf(sent[0]), row.expected);
    }
}

// The distance is cut to whole millimetres, then to the finest unit that fits one byte: 0.2565 m
// is 256 mm, too much for 255, so byte 5 holds 25 and byte 4 gets 0x04 for tens; 2551 mm needs
// hundreds and 0x06. The extra half millimetre keeps the other edge rows clear of float rounding,
// which turns 0.255f into 254. Floor 17 gives 16, whose low four bits are 0.
TEST_F(AlarmRecord, PositionUnitsFloorNibbleAndCodeLength) {
    const struct {
        const char* name;
        int8_t floor;
        float distance;
        uint32_t zone;
        uint8_t byte4;
        uint8_t byte5;
    } rows[] = {
        {"255 mm stays in mm", 1, 0.2555f, 1, 0x00, 255},
        {"256 mm in units of 10", 1, 0.2565f, 1, 0x04, 25},
        {"2550 mm in units of 10", 1, 2.5505f, 2, 0x04, 255},
        {"2551 mm in units of 100", 1, 2.5515f, 2, 0x06, 25},
        {"0.255 m stored just below: 254 mm", 1, 0.255f, 1, 0x00, 254},
        {"outside the zone in mm", 1, 0.1f, 2, 0x02, 100},
        {"below the level", 1, 0.1f, 3, 0x01, 100},
        {"floor 17 wraps to nibble 0", 17, 0.0f, 1, 0x00, 0},
        {"floor 16", 16, 0.0f, 1, 0xF0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.ClearRecords();
        // Direction 3 leaves bit 0x08 clear, so byte 4 shows only floor, unit and side.
        ASSERT_TRUE(Supervision_sendAlarmRecord(sup, 0, "A1", row.floor, row.distance, row.zone, 3));
        const Bytes bytes = bytesOf(host.AlarmRecords().at(0));
        EXPECT_EQ(bytes[4], row.byte4);
        EXPECT_EQ(bytes[5], row.byte5);
    }
    // Only codes of two characters are sent; a longer text is cut to the buffer, never read past.
    host.ClearRecords();
    EXPECT_FALSE(Supervision_sendAlarmRecord(sup, 0, "S10", 1, 0.0f, 1, 3));
    EXPECT_FALSE(Supervision_sendAlarmRecord(sup, 0, "", 1, 0.0f, 1, 3));
    EXPECT_FALSE(Supervision_sendAlarmRecord(sup, 0, nullptr, 1, 0.0f, 1, 3));
    // The text begins with the valid code "A1", yet it is refused as a whole instead of being sent
    // as A1.
    EXPECT_FALSE(Supervision_sendAlarmRecord(sup, 0, "A1 and more", 1, 0.0f, 1, 3));
    EXPECT_TRUE(host.AlarmRecords().empty());
    // The second argument ends up in the low bits of the first byte: 0x80 with 1 gives 0x81.
    EXPECT_TRUE(Supervision_sendAlarmRecord(sup, 1, "A1", 1, 0.0f, 1, 3));
    EXPECT_EQ(host.AlarmRecords().at(0)[0], 0x81);
}

// The actual error comes first, then the up-travel block before the self-test error. A skipped SP
// or PC does not end the search: with SP and T8 set, T8 is reported. The pending start error
// counts at 5 start attempts but not yet at 4, and 0 means nothing to report.
TEST_F(AlarmRecord, TheReportedErrorIsTheFirstBlockingOneButNeverTheMenusBlocks) {
    const struct {
        const char* name;
        ErrorNumber actual, upTravel, selfTest, finalLimit;
        uint8_t startAttempts;
        ErrorNumber expected;
    } rows[] = {
        {"up travel before self test", ERR_NONE, ERR_A7, ERR_S9, ERR_NONE, 0, ERR_A7},
        {"actual error first", ERR_H8, ERR_A7, ERR_S9, ERR_J4, 0, ERR_H8},
        {"parameter edit is skipped", ERR_SP, ERR_NONE, ERR_T8, ERR_NONE, 0, ERR_T8},
        {"service PC is skipped", ERR_PC, ERR_NONE, ERR_NONE, ERR_J4, 0, ERR_J4},
        {"the start error of a given-up order", ERR_NONE, ERR_NONE, ERR_NONE, ERR_NONE, 5, ERR_G6},
        {"nothing", ERR_SP, ERR_NONE, ERR_NONE, ERR_NONE, 4, 0},
    };
    // Stays set through all rows, so startAttempts alone decides whether G6 is reported.
    sup->pendingErrors[0] = ERR_G6;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        actualError = row.actual;
        upTravelBlockError = row.upTravel;
        selfTestError = row.selfTest;
        finalLimitBlockError = row.finalLimit;
        sup->startAttempts = row.startAttempts;
        EXPECT_EQ(Supervision_alarmError(sup), row.expected);
    }
}

TEST_F(AlarmRecord, TheReportSendsOncePerSuccessfulStart) {
    upTravelBlockError = ERR_A7;
    selfTestError = ERR_S9;
    carFloor = 2;
    floorDistance = 0.0f;
    carZone = CAR_ZONE_INFLOOR;
    carDirection = CAR_DIRECTION_STANDING;
    host.ClearRecords();
    // Both requests are sent before the framework runs to idle; the first leads to AlarmSent,
    // where the second adds no record.
    controller::send(sup, evSendAlarm_create());
    controller::send(sup, evSendAlarm_create());
    fw.runUntilIdle();
    const std::vector<CAlarmRecord> sent = host.AlarmRecords();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 'A');
    EXPECT_EQ(sent[0][3], 7);  // the digit of "A7"
    EXPECT_EQ(sup->alarmReport_active, Supervision_AlarmSent);
    // Re-armed by a start that moved the car.
    controller::send(sup, evAlarmRearm_create());
    fw.runUntilIdle();
    EXPECT_EQ(sup->alarmReport_active, Supervision_AlarmArmed);

    // A blocking error with a three-character code produces no record.
    upTravelBlockError = ERR_V13;
    // ERR_S9 is still set and has a sendable two-character code, but the search stops at V13, so
    // the later error does not take its place.
    host.ClearRecords();
    controller::send(sup, evSendAlarm_create());
    fw.runUntilIdle();
    EXPECT_TRUE(host.AlarmRecords().empty());
    const std::vector<std::string> lines = host.DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Larm ej skickat"), lines.end());
}

TEST_F(AlarmRecord, ARecordTheDeviceDidNotTakeIsSentAgainOnTheNextRound) {
    upTravelBlockError = ERR_A7;
    carFloor = 2;
    carZone = CAR_ZONE_INFLOOR;
    carDirection = CAR_DIRECTION_STANDING;
    menu->debugLevel = 1;
    // Fetches the lines anew at each call and counts exact matches, so a message traced twice
    // would show up.
    const auto count = [this](const std::string& line) {
        const std::vector<std::string> lines = host.DebugLines();
        return std::count(lines.begin(), lines.end(), line);
    };
    host.ClearRecords();
    host.SetAlarmDelivery(false);
    controller::send(sup, evSendAlarm_create());
    fw.runUntilIdle();
    // The host keeps a record even when it reports it as not delivered, so this counts attempts,
    // not deliveries.
    EXPECT_EQ(host.AlarmRecords().size(), 1u);
    EXPECT_EQ(count("Larm ej skickat"), 1);
    EXPECT_EQ(count("Larm skickat"), 0);
    EXPECT_EQ(sup->alarmReport_active, Supervision_AlarmArmed);

    // The next round (SupvCheck's evSendAlarm of the next second) sends it again, now delivered.
    host.SetAlarmDelivery(true);
    controller::send(sup, evSendAlarm_create());
    controller::send(sup, evSendAlarm_create());
    fw.runUntilIdle();
    // One refused attempt plus one delivered; the second request of this round finds the report
    // already sent and adds nothing.
    EXPECT_EQ(host.AlarmRecords().size(), 2u);
    EXPECT_EQ(host.AlarmRecords()[0], host.AlarmRecords()[1]);
    EXPECT_EQ(count("Larm skickat"), 1);
    EXPECT_EQ(sup->alarmReport_active, Supervision_AlarmSent);
}
