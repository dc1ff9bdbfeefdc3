// Settings page 5.6 "Traffic ctrl": its seven nested pages 5.6.1 to 5.6.7 and the four question chains
// 5.6.1 Auto return, 5.6.2 Fire service BR1, 5.6.3 Entrance and 5.6.4 Evacuation. Which questions are asked
// follows the door sides of the chosen floors and the input functions assigned to terminals.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "controller/car/CarState.h"
#include "controller/car/DoorCodes.h"
#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceInput.h"

using namespace lcdmenu;

namespace {

// Questions, by the codes the chains share.
constexpr int8_t FLOOR = 20;
constexpr int8_t TIME = 30;       // 5.6.1: the return time; 5.6.2: the floor of fire alarm 2
constexpr int8_t FLOOR_3 = 35;    // 5.6.2: the floor of fire alarm 3
constexpr int8_t MAIN_DOOR = 40;  // or the door of 5.6.4
constexpr int8_t SECOND_DOOR = 45;
constexpr int8_t BOTH_SECOND = 50;  // the second door of a floor with both sides; 5.6.4: the return time
constexpr int8_t NONE = 0;

// Door sides (floorDoorSides).

constexpr double RETURN_TIME_MIN = 5;
constexpr double RETURN_TIME_MAX = 1800;
constexpr double SECONDS_SHOWN_UP_TO = 60;  // longer return times are shown and stepped in minutes
constexpr double MINUTE = 60;
constexpr int FLOOR_TEXTS = FLOOR_SLOTS + 1;  // floors 0..10 and the "itm floor" above the top floor

const char* const DOOR_TEXTS[] = {"Closed door", "Opened door", "Open with Call"};
constexpr size_t TWO_DOOR_TEXTS = 2;

bool assigned(const LcdMenu* me, int32_t function) {
    return me->itsIoInterface && IoInterface_isInputFunction(me->itsIoInterface, function, IO_LEVEL_ANY);
}
bool isMainOrBoth(uint8_t sides) { return sides == DOOR_SIDE_MAIN || sides == DOOR_SIDE_BOTH; }

// A door question edits whether the door stays open (1) or closed (0).
template <auto Field>
double loadDoorOpen(const LcdMenu*) {
    return storeParam.*Field != 0 ? 1 : 0;
}

// --- 5.6.1 Auto return ---
// The floor texts: the floor numbers, and "itm floor" for the floor above the top floor (no return floor).
char floorNumbers[FLOOR_TEXTS][4];
const char* floorTexts[FLOOR_TEXTS];
// With "itm floor" the doors show closed whatever is chosen.
const char* returnDoorTexts[] = {DOOR_TEXTS[0], DOOR_TEXTS[1]};

int32_t noReturnFloor() { return topFloor + 1; }

void prepareAutoReturnTexts() {
    for (int i = 0; i < FLOOR_TEXTS; ++i) {
        std::snprintf(floorNumbers[i], sizeof floorNumbers[i], "%d", i);
        floorTexts[i] = i == noReturnFloor() ? "itm floor" : floorNumbers[i];
    }
    returnDoorTexts[1] = storeParam.aRtFlr == noReturnFloor() ? DOOR_TEXTS[0] : DOOR_TEXTS[1];
}

int8_t afterReturnFloor(const LcdMenu*) { return storeParam.aRtFlr != 0 ? TIME : NONE; }
int8_t afterReturnTime(const LcdMenu*) {
    const uint8_t sides = CarState_floorDoorSides(storeParam.aRtFlr);
    if (isMainOrBoth(sides)) return MAIN_DOOR;
    return sides == DOOR_SIDE_SECONDARY ? SECOND_DOOR : NONE;
}
int8_t afterReturnMainDoor(const LcdMenu*) {
    return CarState_floorDoorSides(storeParam.aRtFlr) == DOOR_SIDE_BOTH ? BOTH_SECOND : NONE;
}

constexpr EditorItem AUTO_RETURN[] = {
    {.code = FLOOR,
     .title = "to floor number",
     .maxValue = FLOOR_SLOTS,
     .stepValue = 1,
     .texts = floorTexts,
     .textCount = std::size(floorTexts),
     .load = loadParam<&StoreParam::aRtFlr>,
     .store = storeParamField<&StoreParam::aRtFlr>,
     .successor = afterReturnFloor},
    {.code = TIME,
     .title = "after ? Seconds",
     .minValue = RETURN_TIME_MIN,
     .maxValue = RETURN_TIME_MAX,
     .stepValue = 1,
     .load = loadParam<&StoreParam3::autReturnTime>,
     .store = storeParamField<&StoreParam3::autReturnTime>,
     .successor = afterReturnTime},
    {.code = MAIN_DOOR,
     .title = "opened/closed door",
     .maxValue = 1,
     .stepValue = 1,
     .texts = returnDoorTexts,
     .textCount = TWO_DOOR_TEXTS,
     .load = loadDoorOpen<&StoreParam::kpRDrOp>,
     .store = storeParamField<&StoreParam::kpRDrOp>,
     .successor = afterReturnMainDoor},
    {.code = SECOND_DOOR,
     .title = "opened/closed door",
     .backItem = NONE,
     .maxValue = 1,
     .stepValue = 1,
     .texts = returnDoorTexts,
     .textCount = TWO_DOOR_TEXTS,
     .load = loadDoorOpen<&StoreParam::kpLDrOp>,
     .store = storeParamField<&StoreParam::kpLDrOp>},
    {.code = BOTH_SECOND,
     .title = "open/closed 2nd door",
     .backItem = NONE,
     .maxValue = 1,
     .stepValue = 1,
     .texts = returnDoorTexts,
     .textCount = TWO_DOOR_TEXTS,
     .load = loadDoorOpen<&StoreParam::kpLDrOp>,
     .store = storeParamField<&StoreParam::kpLDrOp>},
};

// --- 5.6.2 Fire service BR1 ---
uint8_t fireFloorSides(int n) {
    const int8_t floors[] = {storeParam.FrSrvcFlr, storeParam.FrSrvcFlr2, storeParam.FrSrvcFlr3};
    return CarState_floorDoorSides(floors[n]);
}
int8_t afterFireFloor(const LcdMenu* me) {
    if (assigned(me, INFN_BR1_FIRE_2) || assigned(me, INFN_FIRE_RECALL_2)) return TIME;
    return fireFloorSides(0) != DOOR_SIDE_SECONDARY ? MAIN_DOOR : SECOND_DOOR;
}
int8_t afterFireFloor2(const LcdMenu* me) {
    if (assigned(me, INFN_FIRE_RECALL_3)) return FLOOR_3;
    const uint8_t s1 = fireFloorSides(0), s2 = fireFloorSides(1);
    const bool main = isMainOrBoth(s1) || isMainOrBoth(s2) || (s1 != DOOR_SIDE_SECONDARY && s2 != DOOR_SIDE_SECONDARY);
    return main ? MAIN_DOOR : SECOND_DOOR;
}
int8_t afterFireFloor3(const LcdMenu*) {
    const uint8_t s1 = fireFloorSides(0), s2 = fireFloorSides(1), s3 = fireFloorSides(2);
    const bool main = isMainOrBoth(s1) || isMainOrBoth(s2) || isMainOrBoth(s3) ||
                      (s1 != DOOR_SIDE_SECONDARY && s2 != DOOR_SIDE_SECONDARY && s3 != DOOR_SIDE_SECONDARY);
    return main ? MAIN_DOOR : SECOND_DOOR;
}
int8_t afterFireMainDoor(const LcdMenu*) {
    for (int n = 0; n < 3; ++n) {
        const uint8_t s = fireFloorSides(n);
        if (s == DOOR_SIDE_BOTH || s == DOOR_SIDE_SECONDARY) return BOTH_SECOND;
    }
    return NONE;
}

constexpr EditorItem FIRE_SERVICE[] = {
    {.code = FLOOR,
     .title = "to floor number",
     .stepValue = 1,
     .load = loadParam<&StoreParam::FrSrvcFlr>,
     .store = storeParamField<&StoreParam::FrSrvcFlr>,
     .successor = afterFireFloor},
    {.code = TIME,
     .title = "to floor no, alarm 2",
     .stepValue = 1,
     .load = loadParam<&StoreParam::FrSrvcFlr2>,
     .store = storeParamField<&StoreParam::FrSrvcFlr2>,
     .successor = afterFireFloor2},
    {.code = FLOOR_3,
     .title = "to floor no, alarm 3",
     .stepValue = 1,
     .load = loadParam<&StoreParam::FrSrvcFlr3>,
     .store = storeParamField<&StoreParam::FrSrvcFlr3>,
     .successor = afterFireFloor3},
    {.code = MAIN_DOOR,
     .title = "opened/closed door",
     .maxValue = 2,
     .stepValue = 1,
     .texts = DOOR_TEXTS,
     .textCount = std::size(DOOR_TEXTS),
     .load = loadParam<&StoreParam::kpRDrOpFi>,
     .store = storeParamField<&StoreParam::kpRDrOpFi>,
     .successor = afterFireMainDoor},
    {.code = SECOND_DOOR,
     .title = "opened/closed door",
     .backItem = NONE,
     .maxValue = 2,
     .stepValue = 1,
     .texts = DOOR_TEXTS,
     .textCount = std::size(DOOR_TEXTS),
     .load = loadParam<&StoreParam::kpLDrOpFi>,
     .store = storeParamField<&StoreParam::kpLDrOpFi>},
    {.code = BOTH_SECOND,
     .title = "open/closed 2nd door",
     .backItem = NONE,
     .maxValue = 2,
     .stepValue = 1,
     .texts = DOOR_TEXTS,
     .textCount = std::size(DOOR_TEXTS),
     .load = loadParam<&StoreParam::kpLDrOpFi>,
     .store = storeParamField<&StoreParam::kpLDrOpFi>},
};

// --- 5.6.3 Entrance and 5.6.4 Evacuation ---
constexpr EditorItem ENTRANCE[] = {
    {.code = FLOOR,
     .title = "to floor number",
     .backItem = NONE,
     .stepValue = 1,
     .load = loadParam<&StoreParam::EntrFlr>,
     .store = storeParamField<&StoreParam::EntrFlr>},
};

int8_t afterEvacuationFloor(const LcdMenu* me) { return assigned(me, INFN_EMRGPOW_DSBL) ? MAIN_DOOR : NONE; }

constexpr EditorItem EVACUATION[] = {
    {.code = FLOOR,
     .title = "to floor number",
     .stepValue = 1,
     .load = loadParam<&StoreParam::EvFlr>,
     .store = storeParamField<&StoreParam::EvFlr>,
     .successor = afterEvacuationFloor},
    {.code = MAIN_DOOR,
     .title = "opened/closed door",
     .backItem = BOTH_SECOND,
     .maxValue = 1,
     .stepValue = 1,
     .texts = DOOR_TEXTS,
     .textCount = TWO_DOOR_TEXTS,
     .load = loadDoorOpen<&StoreParam::kpDrOpEv>,
     .store = storeParamField<&StoreParam::kpDrOpEv>},
    {.code = BOTH_SECOND,
     .title = "after ? minutes",
     .backItem = NONE,
     .maxValue = 30,
     .stepValue = 1,
     .load = loadParam<&StoreParam::EvRtnTm>,
     .store = storeParamField<&StoreParam::EvRtnTm>},
};

EditorState autoReturnState{.item = FLOOR};
EditorState fireServiceState{.item = FLOOR};
EditorState entranceState{.item = FLOOR};
EditorState evacuationState{.item = FLOOR};

constexpr Editor chain(EditorState* state, const EditorItem* items, size_t count) {
    return {.state = state,
            .items = items,
            .itemCount = count,
            .initialItem = FLOOR,
            .menuWord = "Settings",
            .subMenu = "Traffic ctrl",
            .kind = EditorKind::QUESTION_CHAIN};
}
constexpr Editor AUTO_RETURN_EDITOR = chain(&autoReturnState, AUTO_RETURN, std::size(AUTO_RETURN));
constexpr Editor FIRE_SERVICE_EDITOR = chain(&fireServiceState, FIRE_SERVICE, std::size(FIRE_SERVICE));
constexpr Editor ENTRANCE_EDITOR = chain(&entranceState, ENTRANCE, std::size(ENTRANCE));
constexpr Editor EVACUATION_EDITOR = chain(&evacuationState, EVACUATION, std::size(EVACUATION));

// One call of a chain; the floor questions are bounded by the floor table as it is now, and never beyond
// what their signed-byte fields hold.
void runChain(LcdMenu* me, const Editor& editor, uint32_t key, int8_t lastFloorQuestion, int32_t floorMax) {
    LcdMenu_runEditor(me, editor, key);
    EditorState& state = *editor.state;
    if (state.item >= FLOOR && state.item <= lastFloorQuestion) state.maxValue = std::min<int32_t>(floorMax, INT8_MAX);
}

// The form of a return time: seconds up to a minute, whole minutes above. While the time is chosen, a minute
// itself is shown in the form of the step that reached it: in minutes after a step of a minute.
bool inMinutes(double seconds, bool byMinuteStep = false) {
    return seconds > SECONDS_SHOWN_UP_TO || (seconds == SECONDS_SHOWN_UP_TO && byMinuteStep);
}

void writeReturnTime(LcdMenu* me, int32_t row, const char* label, double seconds, bool minutes) {
    const int32_t value = static_cast<int32_t>(seconds);
    if (minutes) {
        LcdMenu_writeLine(me, row, 1, "%s%d (min.)", label, value / static_cast<int32_t>(MINUTE));
    } else {
        LcdMenu_writeLine(me, row, 1, "%s%d (sec.)", label, value);
    }
}

}  // namespace

void LcdMenu_autoReturnEditor(LcdMenu* me, uint32_t key) {
    EditorState& state = autoReturnState;
    const bool onTime = state.editMode == 1 && state.item == TIME;
    // The return time steps by a second up to a minute and by a minute above.
    if (onTime && key == keyUp) state.stepValue = state.newValue < SECONDS_SHOWN_UP_TO ? 1 : MINUTE;
    if (onTime && key == keyDown) state.stepValue = state.newValue > SECONDS_SHOWN_UP_TO ? MINUTE : 1;
    prepareAutoReturnTexts();
    runChain(me, AUTO_RETURN_EDITOR, key, FLOOR, noReturnFloor());
    const double stored = storeParam.autReturnTime;
    if (onTime && key == keyOk) {
        // The answer shows the time stored and the time chosen, each in the form of its value, no message.
        writeReturnTime(me, 2, "Act=", stored, inMinutes(stored));
        writeReturnTime(me, 3, "New=", state.newValue, inMinutes(state.newValue));
    } else if (state.item == TIME && (state.editMode == 1 || key == keyEsc)) {
        const bool stepped = onTime && (key == keyUp || key == keyDown);
        const bool chosenInMinutes = inMinutes(state.newValue, stepped && state.stepValue == MINUTE);
        LcdMenu_writeLine(me, 1, 1, "%s", chosenInMinutes ? "after ? minutes" : "after ? Seconds");
        writeReturnTime(me, 2, "Act=", stored, inMinutes(stored));
        writeReturnTime(me, 3, "New=", state.newValue, chosenInMinutes);
    }
}

void LcdMenu_fireServiceEditor(LcdMenu* me, uint32_t key) { runChain(me, FIRE_SERVICE_EDITOR, key, FLOOR_3, topFloor); }

// ESC on the entrance floor cancels the change first; the next ESC leaves.
void LcdMenu_entranceEditor(LcdMenu* me, uint32_t key) {
    EditorState& state = entranceState;
    if (state.editMode == 1 && key == keyEsc) {
        LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
        state.newValue = state.minValue;
        state.backItem = NONE;
        state.editMode = 0;
        return;
    }
    runChain(me, ENTRANCE_EDITOR, key, FLOOR, topFloor);
}

void LcdMenu_evacuationEditor(LcdMenu* me, uint32_t key) { runChain(me, EVACUATION_EDITOR, key, FLOOR, topFloor); }

// --- page 5.6 and its nested pages ---
namespace {

struct NestedPage {
    const char* number;
    const char* title;
    LcdMenuOperation op;
    uint32_t firstKey;  // the key the page's editor is opened with
};
constexpr NestedPage TRAFFIC_PAGES[] = {
    {"5.6.1", "Auto return", LcdMenu_autoReturnEditor, keyFirstDraw},
    {"5.6.2", "Fire service BR1", LcdMenu_fireServiceEditor, keyFirstDraw},
    {"5.6.3", "Entrance", LcdMenu_entranceEditor, keyFirstDraw},
    {"5.6.4", "Evacuation", LcdMenu_evacuationEditor, keyFirstDraw},
    {"5.6.5", "Aut. evacuation 24V", LcdMenu_autoEvacuationEditor, keyOk},
    {"5.6.6", "Dsble CarCall floor", LcdMenu_disableCarCallEditor, keyOk},
    {"5.6.7", "Synk. travel", LcdMenu_syncTravelEditor, keyOk},
};
constexpr size_t TRAFFIC_PAGE_COUNT = std::size(TRAFFIC_PAGES);

struct NestedPageState {
    size_t page;   // the nested page shown
    bool running;  // its editor has the keys
};
NestedPageState traffic{0, false};

void drawNestedHeading(LcdMenu* me, const NestedPage& page) {
    LcdMenu_writeLine(me, 1, 1, "Settings%12s", page.number);
    LcdMenu_writeLine(me, 2, 1, "Traffic ctrl%8s", "");
    LcdMenu_writeLine(me, 3, 1, "%s", page.title);
}

}  // namespace

// Runs the nested pages of 5.6 one level below its heading: OK on the page opens 5.6.1; Up and Down walk the
// ring of nested pages, OK opens the page's editor, whose end shows the nested page again; ESC on a nested
// page returns to the heading of 5.6.
void LcdMenu_trafficControlPage(LcdMenu* me, uint32_t key) {
    if (key == keyFirstDraw) traffic = {0, false};
    const NestedPage& page = TRAFFIC_PAGES[traffic.page];
    if (traffic.running) {
        if (LcdMenu_runNested(me, page.op, key)) {
            traffic.running = false;
            drawNestedHeading(me, page);
        }
        return;
    }
    switch (key) {
        case keyDown:
            traffic.page = (traffic.page + 1) % TRAFFIC_PAGE_COUNT;
            break;
        case keyUp:
            traffic.page = (traffic.page + TRAFFIC_PAGE_COUNT - 1) % TRAFFIC_PAGE_COUNT;
            break;
        case keyEsc:
            LcdMenu_editDone(me);
            return;
        case keyOk:
            traffic.running = true;
            if (LcdMenu_runNested(me, page.op, page.firstKey)) {
                traffic.running = false;
                drawNestedHeading(me, page);
            }
            return;
        default:
            break;
    }
    drawNestedHeading(me, TRAFFIC_PAGES[traffic.page]);
}
