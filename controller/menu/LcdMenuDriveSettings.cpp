// Settings page 5.7 "Drive": accelerations, installation-travel and inspection speeds, inspection stop
// distances, motor run times and servo frequency, most of them parameters of the drive behind the host. The
// elevator is out of group service while the editor is open.
#include <cstdint>
#include <iterator>

#include "controller/menu/LcdMenuItemRows.h"
#include "controller/menu/LcdMenuSettingsEditors.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/HostServices.h"

using namespace lcdmenu;

namespace {

// Drive parameter indexes.
constexpr uint32_t DRIVE_UP_ACCELERATION = 8;
constexpr uint32_t DRIVE_UP_DECELERATION = 9;
// Written by this page but not read back: the installation-travel items load their value from the
// parameter record.
constexpr uint32_t DRIVE_UP_INSTALLATION = 24;
constexpr uint32_t DRIVE_UP_INSPECTION = 25;
constexpr uint32_t DRIVE_DOWN_ACCELERATION = 32;
constexpr uint32_t DRIVE_DOWN_DECELERATION = 33;
constexpr uint32_t DRIVE_DOWN_INSTALLATION = 51;
constexpr uint32_t DRIVE_DOWN_INSPECTION = 52;
// This index and the two after it are read as whole numbers and written as a float without
// fraction; the acceleration and inspection speed indexes are read and written with decimals.
constexpr uint32_t DRIVE_LONGEST_RUN = 62;
constexpr uint32_t DRIVE_ADDITIONAL_RUN = 63;
constexpr uint32_t DRIVE_SERVO_FREQUENCY = 64;
constexpr int8_t BLOCKED_DISTANCES = 1;  // storeParam.blckDist: the stop distances cannot be changed

// The up installation-travel speeds, in percent, in the order Up walks them.
constexpr double INSTALLATION_SPEEDS[] = {5, 10, 25, 50, 75, 100};

// Set by a drive store that the drive refused; the value is then set back to the item's minimum.
bool refused = false;

// The index is a template argument so that each drive parameter gets its own plain function, the
// only form an item row can hold. The value is fetched from the drive when the item is opened, not
// kept in the parameter record.
template <uint32_t Index>
double loadDriveFloat(const LcdMenu*) {
    return PlatformReadDriveFloat(Index);
}
template <uint32_t Index>
double loadDriveLong(const LcdMenu*) {
    return PlatformReadDriveLong(Index);
}
// The common way of the drive stores. The result goes two ways: returned, it makes the editor show
// "not accepted" and keep the old actual value; in refused, it tells LcdMenu_driveSettingsEditor
// to reset the new value. Each write overwrites refused, so after several writes only the last one
// counts.
bool writeDrive(uint32_t index, float value) {
    const bool accepted = PlatformWriteDriveParam(index, value);
    refused = !accepted;
    return accepted;
}
template <uint32_t Index>
bool storeDriveFloat(LcdMenu*, double value) {
    return writeDrive(Index, static_cast<float>(value));
}
template <uint32_t Index>
bool storeDriveInteger(LcdMenu*, double value) {
    // The inner cast drops a fraction toward zero, so the drive gets a whole number although the
    // call takes a float.
    return writeDrive(Index, static_cast<float>(static_cast<int32_t>(value)));
}
// The installation-travel speed goes to the drive and, when the drive takes it, to its parameter field.
template <uint32_t Index, auto Field>
bool storeInstallationSpeed(LcdMenu* me, double value) {
    // The order matters: && skips the parameter field when the drive refuses, so the field, which
    // is also what the item shows, keeps the last speed the drive accepted.
    return storeDriveInteger<Index>(me, value) && storeParamField<Field>(me, value);
}
// The inspection speed is written twice: the first accepted write marks the parameters as changed, the
// second the drive. The inspection speed settings of the parameter record stay as they are.
template <uint32_t Index>
bool storeInspectionSpeed(LcdMenu* me, double value) {
    const bool first = writeDrive(Index, static_cast<float>(value));
    if (first) me->paramsChanged = 1;
    const bool second = writeDrive(Index, static_cast<float>(value));
    if (second) me->driveParamsChanged = 1;
    // Replaces what the second writeDrive left in refused. If the first write is accepted and the
    // second refused, the store still counts as done: only paramsChanged is set, the function
    // returns true and the new value is not reset.
    refused = !(first || second);
    return first || second;
}

// Codes are unique over the whole page and nonzero, as 0 in a link means "none". They follow the
// menu numbers only where these fit into int8_t: 5.7.1.1.1 is 111, but 5.7.1.3.1 would be 131,
// above 127, and has code 16.
enum : int8_t {
    UP_PARAMS = 1,
    DOWN_PARAMS,
    MOTOR,
    SERVO,
    RELEVEL,
    RELEVEL_NOTE,
    UP_CURVE = 11,
    UP_INSTALLATION,
    UP_INSPECTION,
    UP_ACCELERATION = 111,
    UP_DECELERATION,
    UP_REGULATED,
    UP_INSPECTION_SPEED = 16,
    UP_STOP_DISTANCE,
    DOWN_CURVE = 21,
    DOWN_INSTALLATION,
    DOWN_INSPECTION,
    DOWN_ACCELERATION = 24,
    DOWN_DECELERATION,
    DOWN_INSPECTION_SPEED,
    DOWN_STOP_DISTANCE,
    LONGEST_RUN = 31,
    ADDITIONAL_RUN,
};

// The editor raises the flag of an item only after its store returned true: PARAMS marks the
// parameter record as changed, DRIVE the drive parameters.
constexpr auto PARAMS = EditorStoreFlag::PARAMS;
constexpr auto DRIVE = EditorStoreFlag::DRIVE;
constexpr auto OWN_FLAGS = EditorStoreFlag::NONE;  // the store sets the flags of the writes it made

// RELEVEL_NOTE links to itself for Up, Down and OK, so it stays on display until ESC; its enter
// link also keeps OK from opening a value. The limits 5 and 100 of UP_INSTALLATION must match the
// ends of INSTALLATION_SPEEDS, and its step of 5 is replaced at each key. The down speed uses its
// plain step of 25.
constexpr EditorItem ITEMS[] = {
    group(UP_PARAMS, DOWN_PARAMS, RELEVEL, UP_CURVE, 0),
    group(DOWN_PARAMS, MOTOR, UP_PARAMS, DOWN_CURVE, 0),
    group(MOTOR, SERVO, DOWN_PARAMS, LONGEST_RUN, 0),
    ringValue(SERVO, "Servo frequency", RELEVEL, MOTOR, 0, 50, 130, 5, 0, loadDriveLong<DRIVE_SERVO_FREQUENCY>,
              storeDriveInteger<DRIVE_SERVO_FREQUENCY>, DRIVE),
    group(RELEVEL, UP_PARAMS, SERVO, RELEVEL_NOTE, 0),
    group(RELEVEL_NOTE, RELEVEL_NOTE, RELEVEL_NOTE, RELEVEL_NOTE, RELEVEL),
    group(UP_CURVE, UP_INSTALLATION, UP_INSPECTION, UP_ACCELERATION, UP_PARAMS),
    ringValue(UP_INSTALLATION, "Installation travel", UP_INSPECTION, UP_CURVE, UP_PARAMS, 5, 100, 5, 0,
              loadParam<&StoreParam::NEvlUp>, storeInstallationSpeed<DRIVE_UP_INSTALLATION, &StoreParam::NEvlUp>,
              PARAMS),
    group(UP_INSPECTION, UP_CURVE, UP_INSTALLATION, UP_INSPECTION_SPEED, UP_PARAMS),
    ringValue(UP_ACCELERATION, "Acceleration", UP_DECELERATION, UP_REGULATED, UP_CURVE, 0.1, 1.0, 0.1, 2,
              loadDriveFloat<DRIVE_UP_ACCELERATION>, storeDriveFloat<DRIVE_UP_ACCELERATION>, DRIVE),
    ringValue(UP_DECELERATION, "Deceleration", UP_REGULATED, UP_ACCELERATION, UP_CURVE, 0.1, 1.0, 0.1, 2,
              loadDriveFloat<DRIVE_UP_DECELERATION>, storeDriveFloat<DRIVE_UP_DECELERATION>, DRIVE),
    ringValue(UP_REGULATED, "0=No   1=Yes", UP_ACCELERATION, UP_DECELERATION, UP_CURVE, 0, 1, 1, 0,
              loadParam<&StoreParam::rgUpSpd>, storeParamField<&StoreParam::rgUpSpd>, PARAMS),
    ringValue(UP_INSPECTION_SPEED, "Speed", UP_STOP_DISTANCE, UP_STOP_DISTANCE, UP_INSPECTION, 0.1, 0.5, 0.01, 2,
              loadDriveFloat<DRIVE_UP_INSPECTION>, storeInspectionSpeed<DRIVE_UP_INSPECTION>, OWN_FLAGS),
    ringValue(UP_STOP_DISTANCE, "Dist Top floor->stop", UP_INSPECTION_SPEED, UP_INSPECTION_SPEED, UP_INSPECTION, 0.0,
              3.0, 0.1, 2, loadParam<&StoreParam::insDstUp>, storeParamField<&StoreParam::insDstUp>, PARAMS),
    group(DOWN_CURVE, DOWN_INSTALLATION, DOWN_INSPECTION, DOWN_ACCELERATION, DOWN_PARAMS),
    ringValue(DOWN_INSTALLATION, "Installation travel", DOWN_INSPECTION, DOWN_CURVE, DOWN_PARAMS, 25, 100, 25, 0,
              loadParam<&StoreParam::NEvlDw>, storeInstallationSpeed<DRIVE_DOWN_INSTALLATION, &StoreParam::NEvlDw>,
              PARAMS),
    group(DOWN_INSPECTION, DOWN_CURVE, DOWN_INSTALLATION, DOWN_INSPECTION_SPEED, DOWN_PARAMS),
    ringValue(DOWN_ACCELERATION, "Acceleration", DOWN_DECELERATION, DOWN_DECELERATION, DOWN_CURVE, 0.1, 1.0, 0.1, 2,
              loadDriveFloat<DRIVE_DOWN_ACCELERATION>, storeDriveFloat<DRIVE_DOWN_ACCELERATION>, DRIVE),
    ringValue(DOWN_DECELERATION, "Deceleration", DOWN_ACCELERATION, DOWN_ACCELERATION, DOWN_CURVE, 0.1, 1.0, 0.1, 2,
              loadDriveFloat<DRIVE_DOWN_DECELERATION>, storeDriveFloat<DRIVE_DOWN_DECELERATION>, DRIVE),
    ringValue(DOWN_INSPECTION_SPEED, "Speed", DOWN_STOP_DISTANCE, DOWN_STOP_DISTANCE, DOWN_INSPECTION, 0.1, 0.5, 0.01,
              2, loadDriveFloat<DRIVE_DOWN_INSPECTION>, storeInspectionSpeed<DRIVE_DOWN_INSPECTION>, OWN_FLAGS),
    ringValue(DOWN_STOP_DISTANCE, "Dist Low floor->stop", DOWN_INSPECTION_SPEED, DOWN_INSPECTION_SPEED, DOWN_INSPECTION,
              0.0, 3.0, 0.1, 2, loadParam<&StoreParam::insDstDw>, storeParamField<&StoreParam::insDstDw>, PARAMS),
    ringValue(LONGEST_RUN, "Longest run time", ADDITIONAL_RUN, ADDITIONAL_RUN, MOTOR, 40, 120, 5, 0,
              loadDriveLong<DRIVE_LONGEST_RUN>, storeDriveInteger<DRIVE_LONGEST_RUN>, DRIVE),
    ringValue(ADDITIONAL_RUN, "Additional run time", LONGEST_RUN, LONGEST_RUN, MOTOR, 5, 40, 5, 0,
              loadDriveLong<DRIVE_ADDITIONAL_RUN>, storeDriveInteger<DRIVE_ADDITIONAL_RUN>, DRIVE),
};

// Needs a row for each code in ITEMS. The yes/no item UP_REGULATED carries only the legend as its
// title, so its name is found here alone.
constexpr ItemHeading HEADINGS[] = {
    {UP_PARAMS, "Settings", "5.7.1", "Drive", "Up params"},
    {DOWN_PARAMS, "Settings", "5.7.2", "Drive", "Down param"},
    {MOTOR, "Settings", "5.7.3", "Drive", "Motor parameters"},
    {SERVO, "Settings", "5.7.4", "Drive", "Servo frequency"},
    {RELEVEL, "Settings", "5.7.5", "Drive", "Relevel"},
    {RELEVEL_NOTE, "Drive", "", "Relevel", "See 6.1.4.3.2       "},
    {UP_CURVE, "Drive", "5.7.1.1", "Up params", "Trv curve"},
    {UP_INSTALLATION, "Drive", "5.7.1.2", "Up params", "Installation travel"},
    {UP_INSPECTION, "Drive", "5.7.1.3", "Up params", "INSPECTION"},
    {UP_ACCELERATION, "Up params", "5.7.1.1.1", "Trv curve", "Acceleration"},
    {UP_DECELERATION, "Up params", "5.7.1.1.2", "Trv curve", "Deceleration"},
    {UP_REGULATED, "Up params", "5.7.1.1.3", "Trv curve", "Regulated speed(m/s)"},
    {UP_INSPECTION_SPEED, "Up params", "5.7.1.3.1", "INSPECTION", "Speed"},
    {UP_STOP_DISTANCE, "Up params", "5.7.1.3.2", "INSPECTION", "Dist Top floor->stop"},
    {DOWN_CURVE, "Drive", "5.7.2.1", "Down param", "Trv curve"},
    {DOWN_INSTALLATION, "Drive", "5.7.2.2", "Down param", "Installation travel"},
    {DOWN_INSPECTION, "Drive", "5.7.2.3", "Down param", "INSPECTION"},
    {DOWN_ACCELERATION, "Down param", "5.7.2.1.1", "Trv curve", "Acceleration"},
    {DOWN_DECELERATION, "Down param", "5.7.2.1.2", "Trv curve", "Deceleration"},
    {DOWN_INSPECTION_SPEED, "Down param", "5.7.2.3.1", "INSPECTION", "Speed"},
    {DOWN_STOP_DISTANCE, "Down param", "5.7.2.3.2", "INSPECTION", "Dist Low floor->stop"},
    {LONGEST_RUN, "Drive", "5.7.3.1", "Motor parameters", "Longest run time"},
    {ADDITIONAL_RUN, "Drive", "5.7.3.2", "Motor parameters", "Additional run time"},
};

EditorState state{.item = UP_PARAMS};

// With outOfService, the first draw sets ERR_SP, but only if no other error is present, and
// leaving clears it only if it is still ERR_SP. An error raised by something else is thus neither
// hidden nor erased. compareWithActual spares a new read from the drive on OK.
constexpr Editor EDITOR{.state = &state,
                        .items = ITEMS,
                        .itemCount = std::size(ITEMS),
                        .initialItem = UP_PARAMS,
                        .menuWord = "Settings",
                        .subMenu = "Drive",
                        .compareWithActual = true,
                        .outOfService = true};

void runItems(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }

// The next up installation-travel speed in the direction of the key; a speed off the list goes to the first
// (Up) or the last (Down) speed of the list.
double nextInstallationSpeed(double speed, bool up) {
    // The list is a ring: Up from 100 gives 5, Down from 5 gives 100. Adding count before
    // subtracting 1 keeps the unsigned index from running below zero at i = 0. A speed of 30 is
    // not in the list, so Up gives 5 and Down gives 100.
    const size_t count = std::size(INSTALLATION_SPEEDS);
    for (size_t i = 0; i < count; ++i) {
        if (INSTALLATION_SPEEDS[i] != speed) continue;
        return up ? INSTALLATION_SPEEDS[(i + 1) % count] : INSTALLATION_SPEEDS[(i + count - 1) % count];
    }
    return up ? INSTALLATION_SPEEDS[0] : INSTALLATION_SPEEDS[count - 1];
}

}  // namespace

void LcdMenu_driveSettingsEditor(LcdMenu* me, uint32_t key) {
    // Taken before the key is handled, because the handling can change the item and the edit mode.
    const bool stepping = state.editMode == 1 && (key == keyUp || key == keyDown);
    const bool blocked = stepping && state.item == UP_STOP_DISTANCE && storeParam.blckDist == BLOCKED_DISTANCES;
    // A step of the installation-travel speed goes along its list; the blocked top distance does not move.
    if (stepping && state.item == UP_INSTALLATION) {
        const double next = nextInstallationSpeed(state.newValue, key == keyUp);
        // The editor adds the step for Up and subtracts it for Down, so the difference is turned
        // round to land on the listed speed. From 10, Up gets a step of 15 and reaches 25. At the
        // wrap the step is negative: 100 plus -95 is 5, and 5 minus -95 is 100, both within the
        // limits.
        state.stepValue = key == keyUp ? next - state.newValue : state.newValue - next;
    }
    const double step = state.stepValue;
    // With a step of 0 the key runs its normal way and redraws the rows, but the distance stays.
    if (blocked) state.stepValue = 0;
    const bool storing = state.editMode == 1 && key == keyOk;
    // Cleared before each key, so a refusal from an earlier OK cannot reset the value again.
    refused = false;
    runWithHeadings(me, runItems, state, HEADINGS, std::size(HEADINGS), key);
    if (blocked) {
        // The step is put back because the table's step is not taken over again while the value is
        // being edited; otherwise it would stay 0. The message comes after the run, which itself
        // writes the "New=" line to row 3.
        state.stepValue = step;
        LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
    }
    // Only the working value goes to the minimum; the actual value stays. If the drive refuses a
    // servo frequency of 90, the next Up starts from 50 and shows 55.
    if (storing && refused) state.newValue = state.minValue;
}
