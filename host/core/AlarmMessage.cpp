#include "host/core/AlarmMessage.h"

#include "host/core/TextEncoding.h"

namespace {

// Bytes of the record that the host reads.
constexpr size_t kCodeLetter = 2;
constexpr size_t kCodeDigit = 3;
constexpr size_t kFloorAndFlags = 4;
constexpr size_t kDistance = 5;

// Low four bits of byte 4; the floor minus 1 is in the high four.
constexpr uint8_t kBelowFloor = 0x01;
constexpr uint8_t kScaleBits = 0x06;  // 0 or 2 (outside the floor zone): mm; 4: 10 mm; 6: 100 mm
constexpr uint8_t kTensOfMm = 0x04;
constexpr uint8_t kHundredsOfMm = 0x06;
constexpr uint8_t kMoving = 0x08;
constexpr int kFloorShift = 4;

int Position(uint8_t flags, uint8_t distance) {
    int position = (flags & kBelowFloor) != 0 ? -distance : distance;
    if ((flags & kScaleBits) == kHundredsOfMm) position *= 100;
    if ((flags & kScaleBits) == kTensOfMm) position *= 10;
    return position;
}

}  // namespace

CAlarmMessage DecodeAlarmRecord(const CAlarmRecord& record, CUserMessages& messages) {
    const uint8_t flags = record[kFloorAndFlags];
    CAlarmMessage message;
    message.idCode = CAlarmMessage::kIdCode;
    TextEncoding::AppendUtf8(message.errorCode, TextEncoding::Cp1252ToCodePoint(record[kCodeLetter]));
    message.errorCode += std::to_string(record[kCodeDigit]);
    message.errorMessage = messages.Find(message.errorCode);
    message.floor = std::to_string((flags >> kFloorShift) + 1);
    message.position = std::to_string(Position(flags, record[kDistance]));
    message.floorZone = (flags & kScaleBits) == 0 ? "Yes" : "No";
    message.status = (flags & kMoving) != 0 ? "Moving" : "Stopped";
    return message;
}
