// Settings page 5.5 Doors and Advanced page 6.2 door type: the item rings, the open-time steps, the tenths,
// the shared fields, the float speed, stored values out of bounds, and the settings a door type derives.
#include <string>
#include <vector>

#include "controller/car/DoorTypes.h"
#include "controller/menu/tests/SettingsEditorFixture.h"

namespace {

// Drives the door settings and door type editors key by key and compares the rows they show, then
// checks what reached storeParam. Each test first puts chosen values into storeParam, opens an
// editor with F, moves with U and D, enters or stores with O and goes back with E. The editor
// keeps its place between steps, so each step starts where the last one ended and inserting or
// reordering one shifts all that follow. The change flags, the count of finished visits,
// actualError and the group's events show the side effects.
class DoorSettings : public SettingsEditorTest {};

TEST_F(DoorSettings, TheItemTreeIsWalkedAndItsValuesStored) {
    // 59 is where the step size changes: Up gives 60, then 70, while two Downs from 70 give 50 and
    // a third gives 49. The twelve Ups from 49 are ten single steps to 59, one to 60 and one of
    // ten to 70.
    storeParam.SwgDrTmOpn = 59;
    // 30 is the upper bound, so Up wraps to 0.0 and Down returns to 3.0. Seven further Downs of a
    // tenth give 2.3, stored as 23.
    storeParam.TrvlRDly = 30;
    storeParam.drRnTm = 1;
    storeParam.drClsDst = 1;
    expectSteps(LcdMenu_doorSettingsEditor, {
                                                {"F", {"Settings       5.5.1", "Doors", "Auto. Door"}},
                                                {"U", {"Settings       5.5.5", "Doors", "Relvl with open door"}},
                                                {"D", {"Settings       5.5.1", "Doors", "Auto. Door"}},
                                                {"DO", {"Function     5.5.2.1", "Swing door", "Close on destination"}},
                                                {"D", {"Function     5.5.2.2", "Swing door", "Open time"}},
                                                {"O", {"Open time", "Act=59", "New=59"}},
                                                {"U", {"Open time", "Act=59", "New=60"}},
                                                {"U", {"Open time", "Act=59", "New=70"}},
                                                {"DD", {"Open time", "Act=59", "New=50"}},  // steps of ten above 59
                                                {"D", {"Open time", "Act=59", "New=49"}},
                                                {"UUUUUUUUUUUUO", {"Open time", "Act=70", "Value is changed"}},
                                                {"E", {"Open time", "Act=70", ""}},
                                                {"E", {"Function     5.5.2.2", "Swing door", "Open time"}},
                                                {"UO", {"0=No   1=Yes", "Act=1", "New=1"}},
                                                {"DO", {"0=No   1=Yes", "Act=0", "Value is changed"}},
                                                {"EEE", {"Settings       5.5.2", "Doors", "Swing door"}},
                                                // One field behind 5.5.2.1 and 5.5.1.2.1.
                                                {"UOD", {"Settings     5.5.1.2", "Auto. Door", "Function"}},
                                                {"OO", {"0=No   1=Yes", "Act=0", "New=0"}},
                                                {"EED", {"Auto. Door 5.5.1.2.2", "Function", "Op/Close OpenButton"}},
                                                {"DDO", {"Door run time", "Act=1", "New=1"}},
                                                {"D", {"Door run time", "Act=1", "New=60"}},  // never below 1
                                                {"EED", {"Auto. Door 5.5.1.2.5", "Function", "Release relay -idle"}},
                                                {"O", {"Function 5.5.1.2.5.1", "Release relay -idle", "The main door"}},
                                                {"U", {"Function 5.5.1.2.5.3", "Release relay -idle", "At Inspection"}},
                                                {"E", {"Auto. Door 5.5.1.2.5", "Function", "Release relay -idle"}},
                                                {"DDO", {"Park with door open", "Act=None", "New=None"}},
                                                {"D", {"Park with door open", "Act=None", "New=Both"}},
                                                {"EEE", {"Settings     5.5.1.2", "Auto. Door", "Function"}},
                                                {"E", {"Settings       5.5.1", "Doors", "Auto. Door"}},
                                                // The tenths: stored 30 is 3.0 s.
                                                {"DDOO", {"Delay before start", "Act=3.0", "New=3.0"}},
                                                {"U", {"Delay before start", "Act=3.0", "New=0.0"}},
                                                {"D", {"Delay before start", "Act=3.0", "New=3.0"}},
                                                {"DDDDDDDO", {"Delay before start", "Act=2.3", "Value is changed"}},
                                            });
    EXPECT_EQ(storeParam.SwgDrTmOpn, 70u);
    EXPECT_EQ(storeParam.drClsDst, 0);
    // Down on the park item only offered Both; ESC left it without an OK, so the stored value
    // stays 3.
    EXPECT_EQ(storeParam.kpDrOp, 3u);
    EXPECT_EQ(storeParam.TrvlRDly, 23);
    // Three values were stored on this visit, yet this reads 1: it marks that something changed
    // and does not count the changes.
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(me().driveParamsChanged, 0);
    // ESC from the top ring leaves; the next visit starts at 5.5.1 again.
    keys(LcdMenu_doorSettingsEditor, "EEEE");
    // The four ESC leave the new value, the value page, the item and the top ring in turn. Only
    // the last one ends the visit.
    EXPECT_EQ(doneCount(), 1u);
    expectSteps(LcdMenu_doorSettingsEditor, {{"F", {"Settings       5.5.1", "Doors", "Auto. Door"}}});
}

TEST_F(DoorSettings, BoundsAreReachedAndOutOfBoundsValuesMoveTowardThem) {
    // Twenty Ups of 0.01 reach the bound 0.50, and one more wraps to 0.00. After the way back to
    // 0.30, OK must still find the value unchanged, so rounding gathered over the steps must not
    // count as a change.
    storeParam.ErlyDrOpSp = 0.3f;
    // The bound is 300, as Down from 0 shows, so 400 can be displayed but not reached by stepping
    // up.
    storeParam.AutTmOpn = 400;  // from a setup file
    expectSteps(LcdMenu_doorSettingsEditor,
                {
                    {"FUUOUO", {"Speed during opening", "Act=0.30", "New=0.30"}},
                    {"UUUUUUUUUUUUUUUUUUUU", {nullptr, nullptr, "New=0.50"}},
                    {"U", {nullptr, nullptr, "New=0.00"}},
                    {"D", {nullptr, nullptr, "New=0.50"}},
                    {"DDDDDDDDDDDDDDDDDDDD", {nullptr, nullptr, "New=0.30"}},
                    {"O", {nullptr, "Act=0.30", "Value is not changed"}},
                    {"EEEUUUOOO", {"Open button", "Act=400", "New=400"}},
                    {"D", {nullptr, nullptr, "New=390"}},  // steps of ten down toward the bound
                    {"U", {nullptr, nullptr, "New=0"}},    // Up above the bound wraps
                    {"D", {nullptr, nullptr, "New=300"}},
                });
    // The speed was confirmed with its old value and the open time was never confirmed, so neither
    // marks the parameters.
    EXPECT_EQ(me().paramsChanged, 0);
    keys(LcdMenu_doorSettingsEditor, "EEEEE");
    EXPECT_EQ(doneCount(), 1u);
}

// Inside this namespace the fixture hides the global type of the same name, which is why the
// helper below has to write ::DoorType.
class DoorType : public SettingsEditorTest {};

// What the editor shows of a door type: its row's editor text, without the padding.
std::string editorText(::DoorType type) {
    // The table takes the second column of each row in the .def file. A type's number is used as
    // the index, so the rows must stand in the order of the type values.
    constexpr const char* TEXTS[] = {
#define DOOR_TYPE(name, editor, ...) editor,
#include "controller/car/DoorTypes.def"
    };
    std::string text = TEXTS[type];
    // For a text of seven letters and three blanks the last non-blank is at 6, so erasing starts
    // at 7. An all-blank text gives npos, which plus one is 0, and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST_F(DoorType, StoringATypeDerivesTheParkAndSequenceSettings) {
    storeParam.DrR = 1;
    // Starting on the last type lets a single Up test the wrap to the first.
    storeParam.DrL = LAST_DOOR_TYPE;
    // Starts away from 2, so that the value derived from the main door's new type is visible.
    storeParam.DrSelctv = 0;
    expectSteps(LcdMenu_doorTypeEditor, {
                                            {"F", {"Advanced       6.2.1", "Doors", "The main door"}},
                                            {"O", {"The main door", "Act=AUTOMAT", "New=AUTOMAT"}},
                                            {"UUU", {nullptr, nullptr, "New=SWG+CARDOOR"}},
                                            {"O", {"The main door", "Act=SWG+CARDOOR", "Value is changed"}},
                                        });
    EXPECT_EQ(storeParam.DrR, 4);
    EXPECT_EQ(storeParam.kpDrOp, 2u);
    EXPECT_EQ(storeParam.DrSelctv, 2);
    // The second door to an automatic door: only the main side stays open; the sequence stays.
    // Up from the last type wraps to the first.
    storeParam.kpDrOp = 3;
    // The expected texts come from the type table, so they follow it when the last type changes.
    const std::string actLast = "Act=" + editorText(LAST_DOOR_TYPE);
    const std::string newLast = "New=" + editorText(LAST_DOOR_TYPE);
    const std::string newFirst = "New=" + editorText(DOOR_TYPE_NONE);
    expectSteps(LcdMenu_doorTypeEditor, {
                                            {"EED", {"Advanced       6.2.2", "Doors", "The 2nd door"}},
                                            {"O", {"The 2nd door", actLast.c_str(), newLast.c_str()}},
                                            {"U", {nullptr, nullptr, newFirst.c_str()}},
                                            {"D", {nullptr, nullptr, newLast.c_str()}},
                                            {"O", {nullptr, nullptr, "Value is not changed"}},
                                        });
    EXPECT_EQ(storeParam.kpDrOp, 3u);  // nothing derived from an unchanged value
    // One Down for each type between the last and the automatic door; if the last were 6, that
    // would be five. The editor is still on the value after the unchanged OK, so the steps count
    // from the last type.
    keys(LcdMenu_doorTypeEditor, std::string(LAST_DOOR_TYPE - DOOR_TYPE_AUTOMATIC, 'D') + "O");
    EXPECT_EQ(storeParam.DrL, 1);
    EXPECT_EQ(storeParam.kpDrOp, 1u);
    // Still the value derived from the main door; storing the second door's type left it alone.
    EXPECT_EQ(storeParam.DrSelctv, 2);
    EXPECT_EQ(me().paramsChanged, 1);
    // The next visit starts on the item last shown.
    keys(LcdMenu_doorTypeEditor, "EEE");
    EXPECT_EQ(doneCount(), 1u);
    expectSteps(LcdMenu_doorTypeEditor, {{"F", {"Advanced       6.2.2", "Doors", "The 2nd door"}}});
    // No value page is open, so one ESC closes the editor and ends its out-of-service state.
    keys(LcdMenu_doorTypeEditor, "E");
}

TEST_F(DoorType, TheElevatorIsOutOfServiceWhileTheEditorIsOpen) {
    keys(LcdMenu_doorTypeEditor, "F");
    EXPECT_EQ(actualError, ERR_SP);
    // Compares the whole list, so opening must send the disable event exactly once and nothing
    // else.
    EXPECT_EQ(group.ids, std::vector<int16_t>{evElevatorDisable_id});
    keys(LcdMenu_doorTypeEditor, "DUD");
    // Moving between the items redraws the page but must not send the event again.
    EXPECT_EQ(group.ids.size(), 1u);
    keys(LcdMenu_doorTypeEditor, "E");
    EXPECT_EQ(actualError, ERR_NONE);
    // Another error pending when it opens is left alone, and stays when it is left.
    group.clear();
    // Any error other than ERR_SP serves here; the editor may clear only the one it set itself.
    actualError = 152;
    keys(LcdMenu_doorTypeEditor, "FE");
    EXPECT_EQ(actualError, 152u);
    EXPECT_TRUE(group.ids.empty());
}

}  // namespace
