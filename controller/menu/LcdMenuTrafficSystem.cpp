// Advanced page 6.6 Traffic control: the control system with the group pick-up option, the elevator's
// identity in its group, the owner of the landing buttons and the floor this elevator serves alone.
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuParamFields.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

constexpr int8_t CONTROL_SYSTEM = 1;
constexpr int8_t GROUP_CONTROL = 2;
constexpr int8_t IDENTITY = 21;
constexpr int8_t LANDING_BUTTONS = 22;
constexpr int8_t SOLITARY_FLOOR = 23;
constexpr int8_t ONECOL = 2;

const char* const CONTROL_SYSTEM_TEXTS[] = {"PICKUP", "FULCOL", "ONECOL", "DIRECT"};

EditorState state{.item = CONTROL_SYSTEM};

// Full collective and one-collective systems are the ones the group pick-up option changes.
bool takesGroupPickUp(double value) { return value == 1 || value == ONECOL; }

bool storeControlSystem(LcdMenu*, double value) {
    storeParam.ctrlstm = static_cast<int8_t>(value);
    if (takesGroupPickUp(value) && storeParam.grpPckp == 1) storeParam.grpPckp = 0;
    return true;
}
// One-collective with group pick-up is shown as pick-up.
const char* controlSystemStoredText(const LcdMenu*, double value) {
    return value == ONECOL && storeParam.grpPckp != 0 ? CONTROL_SYSTEM_TEXTS[0] : nullptr;
}
// Confirming the system unchanged still counts as a change while the group pick-up option is on: it is cleared.
EditorKeyResult confirmControlSystem(LcdMenu* me, EditorState& s, uint32_t key) {
    if (key != keyOk || s.newValue != s.actValue || !takesGroupPickUp(s.actValue) || storeParam.grpPckp != 1) {
        return EditorKeyResult::STANDARD;
    }
    storeControlSystem(me, s.newValue);
    me->paramsChanged = 1;
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    return EditorKeyResult::HANDLED;
}

// A new identity is written at once; the user is asked to restart. The unsaved-changes flag stays as it was
// so that earlier edits keep their save question.
EditorKeyResult confirmIdentity(LcdMenu* me, EditorState& s, uint32_t key) {
    if (key != keyOk || s.newValue == s.actValue) return EditorKeyResult::STANDARD;
    s.actValue = s.newValue;
    storeParam.elevid = static_cast<int8_t>(s.actValue);
    LcdMenu_writeLine(me, 1, 1, "%s", "Id changed!Shut down");
    LcdMenu_writeLine(me, 2, 1, "%s", "the controller and");
    LcdMenu_writeLine(me, 3, 1, "%s", "restart elevator");
    s.nextItem = s.prevItem = s.enterItem = s.backItem = IDENTITY;
    s.editMode = 0;
    GuiRefreshFloorLabels();
    if (me->itsIoInterface) controller::send(me->itsIoInterface, evRefresh_create());
    return EditorKeyResult::DRAWN;
}

constexpr const char* ADVANCED = "Advanced";
constexpr const char* TRAFFIC = "Traffic ctrl";
constexpr const char* GROUP = "Group control";

// clang-format off
const EditorItem ITEMS[] = {
//   code             number     title                   next             prev             enter  back
    {.code = CONTROL_SYSTEM, .number = "6.6.1", .title = "Select ctrl system", .nextItem = GROUP_CONTROL, .prevItem = GROUP_CONTROL, .maxValue = 3, .stepValue = 1, .texts = CONTROL_SYSTEM_TEXTS, .textCount = 4, .load = loadField<&StoreParam::ctrlstm>, .store = storeControlSystem, .menuWord = ADVANCED, .subMenu = TRAFFIC, .valueKey = confirmControlSystem, .storedText = controlSystemStoredText},
    {.code = GROUP_CONTROL, .number = "6.6.2", .title = "Group control", .nextItem = CONTROL_SYSTEM, .prevItem = CONTROL_SYSTEM, .enterItem = IDENTITY, .menuWord = ADVANCED, .subMenu = TRAFFIC},
    {.code = IDENTITY, .number = "6.6.2.1", .title = "Elevator Identity", .nextItem = LANDING_BUTTONS, .prevItem = SOLITARY_FLOOR, .backItem = GROUP_CONTROL, .minValue = 1, .maxValue = 3, .stepValue = 1, .load = loadField<&StoreParam::elevid>, .menuWord = TRAFFIC, .subMenu = GROUP, .valueKey = confirmIdentity},
    {.code = LANDING_BUTTONS, .number = "6.6.2.2", .title = "Loc btn on elevator ", .nextItem = SOLITARY_FLOOR, .prevItem = IDENTITY, .backItem = GROUP_CONTROL, .maxValue = 3, .stepValue = 1, .load = loadField<&StoreParam::locCB>, .store = storeField<&StoreParam::locCB>, .menuWord = TRAFFIC, .subMenu = GROUP},
    {.code = SOLITARY_FLOOR, .number = "6.6.2.3", .title = "Solitary floor", .nextItem = IDENTITY, .prevItem = LANDING_BUTTONS, .backItem = GROUP_CONTROL, .maxValue = 8, .stepValue = 1, .load = loadField<&StoreParam::locFlr>, .store = storeField<&StoreParam::locFlr>, .menuWord = TRAFFIC, .subMenu = GROUP},
};
// clang-format on

const Editor EDITOR{.state = &state,
                    .items = ITEMS,
                    .itemCount = std::size(ITEMS),
                    .initialItem = CONTROL_SYSTEM,
                    .menuWord = ADVANCED,
                    .subMenu = TRAFFIC,
                    .compareWithActual = true};

}  // namespace

void LcdMenu_trafficSystemEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }
