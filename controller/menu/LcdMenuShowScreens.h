// The screens of the Show menu (its pages in LcdMenuTree.def): one operation op(me, key) per page under the editor
// contract of LcdMenuEditor.h, and the views and reads they are built from.
#pragma once

#include <cstdint>

#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuEditor.h"

// 1.1 Statistics: the trip counter and the hours in service, each with its reset.
void editStatistics(LcdMenu* me, uint32_t key);

// 1.2 System log: the three error logs, their merged total log and the counters of every error number.
void editSystemLog(LcdMenu* me, uint32_t key);
// Field 0 number, 1 time, 2 phase, 3 floor, 4 offset in mm of entry `index` of log 1 error, 2 warning or
// 3 information; 0 for any other log, index or field.
int32_t getLogEntryField(const LcdMenu* me, int32_t log, int32_t index, int32_t field);

// 1.3 PC printouts: the drive printout, the debug level and the periodic printouts.
void editPcPrintouts(LcdMenu* me, uint32_t key);

// 1.4 Commission info: the control system, the door types and every node with its state.
void editCommissionInfo(LcdMenu* me, uint32_t key);

// 1.5 Safety circuit: the picture of every contact, and the page's operation around it (ESC leaves).
void showSafetyCircuit(LcdMenu* me);
void editSafetyCircuit(LcdMenu* me, uint32_t key);

// 1.6 Door: both car doors with relays, contacts and the cause of the last opening.
void editDoorInfo(LcdMenu* me, uint32_t key);

// 1.7 IN/OUT-puts: the extra terminals, the supervision inputs and every point by number.
void editInOutPuts(LcdMenu* me, uint32_t key);
void showExtraInOut(LcdMenu* me, uint32_t key, uint8_t inputs);
void showSupervisionInputs(LcdMenu* me, uint32_t key, uint8_t kind);
void showIoById(LcdMenu* me, uint32_t key, uint8_t inputs);

// 1.8 Drive: speed and position of the car.
void showDrive(LcdMenu* me, uint32_t key);

namespace lcdmenu {

// The state of a screen without value mode, at its initial item.
constexpr EditorState screenState(int8_t item) {
    EditorState state{};
    state.item = item;
    return state;
}
// Writes a text on `row`: one of 20 characters as it stands, a shorter one padded to the row.
void writeRow(const LcdMenu* me, int32_t row, const char* text);
// Writes the date and time line of the controller time `time` on `row` as it stands (20 characters).
void writeDateTimeLine(const LcdMenu* me, int32_t row, uint32_t time);
// "ACT  " while `active`, else "INACT": the state of a node or a switch.
inline const char* activityText(bool active) { return active ? "ACT  " : "INACT"; }

}  // namespace lcdmenu
