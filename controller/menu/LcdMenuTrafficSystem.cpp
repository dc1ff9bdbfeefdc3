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

EditorState state{CONTROL_SYSTEM, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0};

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
    {CONTROL_SYSTEM,  "6.6.1",   "Select ctrl system",   GROUP_CONTROL,   GROUP_CONTROL,   0,     0,
     0, 3, 1, 0, CONTROL_SYSTEM_TEXTS, 4, loadField<&StoreParam::ctrlstm>, storeControlSystem, EditorStoreFlag::PARAMS, nullptr,
     ADVANCED, TRAFFIC, nullptr, nullptr, confirmControlSystem, nullptr, controlSystemStoredText},
    {GROUP_CONTROL,   "6.6.2",   "Group control",        CONTROL_SYSTEM,  CONTROL_SYSTEM,  IDENTITY, 0,
     0, 0, 0, 0, nullptr, 0, nullptr, nullptr, EditorStoreFlag::PARAMS, nullptr,
     ADVANCED, TRAFFIC, nullptr, nullptr, nullptr, nullptr, nullptr},
    {IDENTITY,        "6.6.2.1", "Elevator Identity",    LANDING_BUTTONS, SOLITARY_FLOOR,  0,     GROUP_CONTROL,
     1, 3, 1, 0, nullptr, 0, loadField<&StoreParam::elevid>, nullptr, EditorStoreFlag::PARAMS, nullptr,
     TRAFFIC, GROUP, nullptr, nullptr, confirmIdentity, nullptr, nullptr},
    {LANDING_BUTTONS, "6.6.2.2", "Loc btn on elevator ", SOLITARY_FLOOR,  IDENTITY,        0,     GROUP_CONTROL,
     0, 3, 1, 0, nullptr, 0, loadField<&StoreParam::locCB>, storeField<&StoreParam::locCB>, EditorStoreFlag::PARAMS, nullptr,
     TRAFFIC, GROUP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {SOLITARY_FLOOR,  "6.6.2.3", "Solitary floor",       IDENTITY,        LANDING_BUTTONS, 0,     GROUP_CONTROL,
     0, 8, 1, 0, nullptr, 0, loadField<&StoreParam::locFlr>, storeField<&StoreParam::locFlr>, EditorStoreFlag::PARAMS, nullptr,
     TRAFFIC, GROUP, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

const Editor EDITOR{
    &state, ITEMS, std::size(ITEMS), CONTROL_SYSTEM, ADVANCED, TRAFFIC, EditorKind::STANDARD, false, true,
    false,  false, nullptr};

}  // namespace

void LcdMenu_trafficSystemEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }
