// The single-value editors of page 5.6: 5.6.5 automatic evacuation on battery, 5.6.6 the floors whose car
// calls are disabled (a row of six) and 5.6.7 the days between synchronisation travels. Their pages open them
// with OK, so that they start in value mode.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/car/ElevatorControl.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

constexpr int8_t ONLY_ITEM = 10;

const char* const SYNC_TRAVEL_TEXTS[] = {"OFF", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                         "11",  "12", "13", "14", "15", "16", "17", "18", "19", "20", "21",
                                         "22",  "23", "24", "25", "26", "27", "28", "29", "30", "31", "TEST (1 min)"};
constexpr double SYNC_TRAVEL_MAX = std::size(SYNC_TRAVEL_TEXTS) - 1;

// A new interval restarts the synchronisation-travel timer.
bool storeSyncTravel(LcdMenu* me, double value) {
    storeParamField<&StoreParam3::syncTrav>(me, value);
    if (me->itsElevatorControl) controller::send(me->itsElevatorControl, evRestartSyncTravel_create());
    return true;
}

constexpr EditorItem AUTO_EVACUATION[] = {
    {.code = ONLY_ITEM,
     .title = "0=No   1=Yes",
     .nextItem = ONLY_ITEM,
     .prevItem = ONLY_ITEM,
     .maxValue = 2,
     .stepValue = 1,
     .load = loadParam<&StoreParam::Battrvl>,
     .store = storeParamField<&StoreParam::Battrvl>},
};
constexpr EditorItem SYNC_TRAVEL[] = {
    {.code = ONLY_ITEM,
     .title = "Days between travels",
     .nextItem = ONLY_ITEM,
     .prevItem = ONLY_ITEM,
     .maxValue = SYNC_TRAVEL_MAX,
     .stepValue = 1,
     .texts = SYNC_TRAVEL_TEXTS,
     .textCount = std::size(SYNC_TRAVEL_TEXTS),
     .load = loadParam<&StoreParam3::syncTrav>,
     .store = storeSyncTravel},
};

EditorState autoEvacuationState{.item = ONLY_ITEM};
EditorState syncTravelState{.item = ONLY_ITEM};

constexpr Editor AUTO_EVACUATION_EDITOR{.state = &autoEvacuationState,
                                        .items = AUTO_EVACUATION,
                                        .itemCount = std::size(AUTO_EVACUATION),
                                        .initialItem = ONLY_ITEM,
                                        .menuWord = "Settings",
                                        .subMenu = "Traffic ctrl",
                                        .singleValue = true};
constexpr Editor SYNC_TRAVEL_EDITOR{.state = &syncTravelState,
                                    .items = SYNC_TRAVEL,
                                    .itemCount = std::size(SYNC_TRAVEL),
                                    .initialItem = ONLY_ITEM,
                                    .menuWord = "Settings",
                                    .subMenu = "Traffic ctrl",
                                    .singleValue = true};

// --- 5.6.6: the row of six floors, edited one entry at a time ---
constexpr int DISABLED_FLOORS = 6;
constexpr int LAST_POSITION = DISABLED_FLOORS - 1;

struct DisabledFloorsEditor {
    uint8_t editMode;
    int8_t position;  // the entry that Up, Down and OK act on
    int8_t newValue[DISABLED_FLOORS];
    int8_t actValue[DISABLED_FLOORS];
};
DisabledFloorsEditor disabled{0, 0, {}, {}};

void writeFloors(LcdMenu* me, int32_t row, const char* label, const int8_t (&floors)[DISABLED_FLOORS]) {
    LcdMenu_writeLine(me, row, 1, "%s%d %d %d %d %d %d", label, floors[0], floors[1], floors[2], floors[3], floors[4],
                      floors[5]);
}

// One step of the entry at the position, wrapping between 0 and the top floor (at most what the entry holds).
void stepFloor(int direction) {
    int8_t& entry = disabled.newValue[disabled.position];
    const int top = std::min<int>(topFloor, INT8_MAX);
    const int next = entry + direction;
    if (direction > 0 && next > top) {
        entry = 0;
    } else if (direction < 0 && next < 0) {
        entry = static_cast<int8_t>(top);
    } else {
        entry = static_cast<int8_t>(next);
    }
}

}  // namespace

void LcdMenu_autoEvacuationEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, AUTO_EVACUATION_EDITOR, key); }

void LcdMenu_syncTravelEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, SYNC_TRAVEL_EDITOR, key); }

void LcdMenu_disableCarCallEditor(LcdMenu* me, uint32_t key) {
    DisabledFloorsEditor& e = disabled;
    if (e.editMode == 0) {
        if (key == keyEsc) {
            e.position = 0;
            LcdMenu_editDone(me);
            return;
        }
        if (key != keyOk) return;
        // Opening reloads all six entries and keeps the position.
        for (int i = 0; i < DISABLED_FLOORS; ++i) e.newValue[i] = e.actValue[i] = storeParam.dsblFlr[i];
        e.editMode = 1;
        writeFloors(me, 3, "New=", e.newValue);
    } else {
        const int p = e.position;
        switch (key) {
            case keyUp:
                stepFloor(1);
                writeFloors(me, 3, "New=", e.newValue);
                break;
            case keyDown:
                stepFloor(-1);
                writeFloors(me, 3, "New=", e.newValue);
                break;
            // OK stores the entry when it changed, and always at the last position, then moves on
            case keyOk:
                if (e.newValue[p] != storeParam.dsblFlr[p] || p == LAST_POSITION) {
                    storeParam.dsblFlr[p] = e.actValue[p] = e.newValue[p];
                    me->paramsChanged = 1;
                    if (p == LAST_POSITION) LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
                }
                e.position = static_cast<int8_t>(p == LAST_POSITION ? 0 : p + 1);
                break;
            // ESC gives the entry at the position its stored value back
            case keyEsc:
                LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
                e.newValue[p] = e.actValue[p] = storeParam.dsblFlr[p];
                e.editMode = 0;
                break;
            default:
                break;
        }
    }
    LcdMenu_writeLine(me, 1, 1, "%s", "Dsble CarCall floor");
    writeFloors(me, 2, "Act=", e.actValue);
}
