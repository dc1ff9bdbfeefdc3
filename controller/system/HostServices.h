// The controller's only way to its surroundings: the services of the host that runs it.
// The window host and the headless host (tests) implement them with the same logic.
// All are called on the main task's thread unless noted; none blocks on the GUI thread.
#pragma once

#include <cstdint>

// Input and output points of this instance's block of the shared image.
void GuiSetInput(uint32_t point, int32_t value);  // stores the low byte, then re-enters IoInterface_guiInput
int32_t GuiGetInput(uint32_t point);
int32_t GuiGetPeerInput(int8_t instance, uint32_t point);
int32_t GuiSetOutput(uint32_t point, int32_t value);
int32_t GuiGetOutput(uint32_t point);
void GuiPostPeerOutput(int8_t instance, uint32_t point, uint8_t value);

// The 17-byte group message to every running instance, this one included.
void GuiBroadcastGroupMessage(uint8_t elevatorNumber, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                              uint8_t b6, uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, uint8_t b12,
                              uint8_t b13, uint8_t b14, uint8_t b15, uint8_t b16);

// Display, trace and alarm device.
void GuiDisplayText(uint8_t row, uint8_t column, const char* text);  // row 1..4, column 1..20
void GuiDebugLog(const char* text);
void GuiTerminalWrite(const char* text);
void GuiSendAlarmRecord(const uint8_t* record);  // 7 bytes

// Car, doors, status bar and floor labels.
int32_t GuiSetCarPosition(int32_t position);             // 0 (lowest floor) .. 315
int32_t GuiSetDoorPosition(uint8_t side, int32_t opening);  // side 0 secondary, 1 main; opening 0..18
void GuiSetStatus(uint8_t floor, uint8_t direction, uint8_t zone);
void GuiRefreshFloorLabels();

// Drive interface: the simulated installation has no drive board; these answer constants.
bool PlatformWriteFloorAdjust(int32_t floorIndex, int32_t millimetres);
float PlatformReadDriveFloat(uint32_t index);
uint8_t PlatformReadDriveByte(uint32_t index);
bool PlatformWriteDriveParam(uint32_t index, float value);
int32_t PlatformReadDriveLong(uint32_t index);
void PlatformSaveDriveParams();
void PlatformSetDrivePrintout(uint8_t flag);
