// The host services the controller calls, reaching the installed host. Without one they do nothing and
// read 0. The drive-interface services answer the constants of the simulated installation.
#include "controller/system/HostServices.h"

#include "host/core/HostCore.h"

namespace {

// Answers a float read for whatever parameter number is asked; the number is ignored.
constexpr float kDriveFloat = 2.5f;
constexpr uint8_t kDriveByte = 60;
constexpr int32_t kDriveLong = 60;

}  // namespace

// Takes the SetInput path, not the ChangeInput one that serves clicks. Like the other functions
// here it loads Active() once, so the null test and the call see the same host.
void GuiSetInput(uint32_t point, int32_t value) {
    if (CHostCore* host = CHostCore::Active()) host->SetInput(point, value);
}

int32_t GuiGetInput(uint32_t point) {
    const CHostCore* host = CHostCore::Active();
    return host != nullptr ? host->GetInput(point) : 0;
}

// The int8_t instance is widened to the int that GetPeerInput takes, sign included; no range check
// is made here.
int32_t GuiGetPeerInput(int8_t instance, uint32_t point) {
    const CHostCore* host = CHostCore::Active();
    return host != nullptr ? host->GetPeerInput(instance, point) : 0;
}

// The result is 0 with or without a host, so a caller cannot tell from it whether the value was
// stored. GuiGetOutput reads the point back.
int32_t GuiSetOutput(uint32_t point, int32_t value) {
    if (CHostCore* host = CHostCore::Active()) host->SetOutput(point, value);
    return 0;
}

int32_t GuiGetOutput(uint32_t point) {
    const CHostCore* host = CHostCore::Active();
    return host != nullptr ? host->GetOutput(point) : 0;
}

void GuiPostPeerOutput(int8_t instance, uint32_t point, uint8_t value) {
    if (CHostCore* host = CHostCore::Active()) host->PostPeerOutput(instance, point, value);
}

// The bytes go into the message in parameter order: elevatorNumber is byte 0 and b1..b16 are bytes
// 1..16, 17 in all. Swapping two parameters would change the message without a compile error,
// since all have the same type.
void GuiBroadcastGroupMessage(uint8_t elevatorNumber, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                              uint8_t b6, uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, uint8_t b12,
                              uint8_t b13, uint8_t b14, uint8_t b15, uint8_t b16) {
    if (CHostCore* host = CHostCore::Active()) {
        host->BroadcastGroupMessage(
            {elevatorNumber, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16});
    }
}

void GuiDisplayText(uint8_t row, uint8_t column, const char* text) {
    if (CHostCore* host = CHostCore::Active()) host->DrawDisplayText(row, column, text);
}

void GuiDebugLog(const char* text) {
    if (CHostCore* host = CHostCore::Active()) host->AddDebugLine(text);
}

void GuiTerminalWrite(const char* text) {
    if (CHostCore* host = CHostCore::Active()) host->WriteTerminal(text);
}

// The bool from HandleAlarmRecord is dropped, so the caller does not learn whether the alarm
// device took the record.
void GuiSendAlarmRecord(const uint8_t* record) {
    if (CHostCore* host = CHostCore::Active()) host->HandleAlarmRecord(record);
}

// Returns 0 in every case, as GuiSetDoorPosition does; the result carries no information.
int32_t GuiSetCarPosition(int32_t position) {
    if (CHostCore* host = CHostCore::Active()) host->SetCarPosition(position);
    return 0;
}

int32_t GuiSetDoorPosition(uint8_t side, int32_t opening) {
    if (CHostCore* host = CHostCore::Active()) host->SetDoorPosition(side, opening);
    return 0;
}

void GuiSetStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    if (CHostCore* host = CHostCore::Active()) host->SetStatus(floor, direction, zone);
}

// The labels are refreshed by reading the floor-node table again from the controller's parameters,
// so changed parameters must be in place before this call.
void GuiRefreshFloorLabels() {
    if (CHostCore* host = CHostCore::Active()) host->LoadFloorNodes();
}

bool PlatformWriteFloorAdjust(int32_t, int32_t) { return false; }

float PlatformReadDriveFloat(uint32_t) { return kDriveFloat; }

uint8_t PlatformReadDriveByte(uint32_t) { return kDriveByte; }

// Reports success but keeps nothing: after writing 7.0, PlatformReadDriveFloat still answers 2.5.
// That also leaves PlatformSaveDriveParams with nothing to do.
bool PlatformWriteDriveParam(uint32_t, float) { return true; }

int32_t PlatformReadDriveLong(uint32_t) { return kDriveLong; }

void PlatformSaveDriveParams() {}

void PlatformSetDrivePrintout(uint8_t) {}
