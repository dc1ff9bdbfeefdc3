// What the alarm-message window shows of an alarm record: the values of its seven fields, in UTF-8.
#pragma once

#include <string>

#include "host/core/HostView.h"
#include "host/core/UserMessages.h"

struct CAlarmMessage {
    static constexpr const char* kIdCode = "20128";

    std::string idCode;
    std::string errorCode;     // the code's letter and its digit as a number: "P1"
    std::string errorMessage;  // the code's line in "UserMsg.txt" in UTF-8, "" when none
    std::string floor;
    std::string position;   // signed, in millimetres
    std::string floorZone;  // "Yes" or "No"
    std::string status;     // "Moving" or "Stopped"
    bool operator==(const CAlarmMessage&) const = default;
};

CAlarmMessage DecodeAlarmRecord(const CAlarmRecord& record, CUserMessages& messages);
