// Settings pages 5.3 COM1 function, 5.4 emergency equipment, 5.8 tableaux and 5.9 extra: their items, the
// wrap at each bound, the stores and where the next visit starts.
#include <algorithm>
#include <string>
#include <vector>

#include "controller/menu/tests/SettingsEditorFixture.h"

namespace {

class SettingsValues : public SettingsEditorTest {};

TEST_F(SettingsValues, Com1OffersTwoFunctionsOfWhichOnlyNoFunctionActs) {
    // Starts at 1 so that the two items can be told apart: OK on Programs leaves the level at 1,
    // OK on No function sets it to 0.
    me().debugLevel = 1;
    expectSteps(editCom1Function,
                {
                    {"F", {"Settings       5.3.1", "COM1 Function", "Programs"}},
                    {"O", {"Settings       5.3.1", "COM1 Function", "No programs exist"}},
                    {"UD", {"Settings       5.3.1", "COM1 Function", "No programs exist"}},  // nothing
                });
    EXPECT_EQ(me().debugLevel, 1);
    keys(editCom1Function, "E");
    EXPECT_EQ(doneCount(), 1u);
    expectSteps(editCom1Function, {
                                      {"FD", {"Settings       5.3.2", "COM1 Function", "No function"}},
                                      {"O", {"Settings       5.3.2", "COM1 Function", "No function on COM1"}},
                                  });
    EXPECT_EQ(me().debugLevel, 0);
    keys(editCom1Function, "E");
    EXPECT_EQ(doneCount(), 2u);
    // The last visit ended on 5.3.2, yet this one opens on Programs: the page does not remember
    // its item.
    expectSteps(editCom1Function, {{"F", {nullptr, nullptr, "Programs"}}});
    keys(editCom1Function, "E");
}

TEST_F(SettingsValues, EmergencyEquipmentWrapsAndResumesAtTheItemLastShown) {
    storeParam.alrmFrwTm = 60;
    storeParam.AlrmFwRel = 0;
    // The range is 1 to 60, so Up from 60 gives 1 and Down from 1 gives 60 again. Moving New
    // stores nothing until OK: DO steps to 59 and stores it, and Act follows. Two ESC lead from an
    // open value back to the item list, whether or not it was stored, and a third leaves the page,
    // which is why EEE ends in a single done event.
    expectSteps(editEmergencyEquipment, {
                                            {"F", {"Settings       5.4.1", "Emerg.equip", "Alarm forward time"}},
                                            {"O", {"Alarm forward time", "Act=60", "New=60"}},
                                            {"U", {nullptr, nullptr, "New=1"}},
                                            {"D", {nullptr, nullptr, "New=60"}},
                                            {"DO", {"Alarm forward time", "Act=59", "Value is changed"}},
                                            {"EED", {"Settings       5.4.2", "Emerg.equip", "Manual Alarm Reset"}},
                                            {"OU", {"Manual Alarm Reset", "Act=0", "New=1"}},
                                            {"U", {nullptr, nullptr, "New=0"}},
                                            {"EEE", {nullptr, nullptr, nullptr}},
                                        });
    EXPECT_EQ(storeParam.alrmFrwTm, 59);
    EXPECT_EQ(doneCount(), 1u);
    // Unlike the COM1 page, this one opens again on the item it was left on.
    expectSteps(editEmergencyEquipment, {{"F", {"Settings       5.4.2", "Emerg.equip", "Manual Alarm Reset"}}});
    // Down steps off 5.4.2 before ESC leaves, as the page would otherwise open there again on its
    // next visit.
    keys(editEmergencyEquipment, "DE");
}

TEST_F(SettingsValues, TableauxCodesShowTheirTextsAndWrap) {
    storeParam.FlrInd = 7;
    storeParam.ArrvlSgnl = 3;
    // Code 7 is the last floor indicator text, so Up wraps to code 0, NONE, and Down returns to
    // BCDQV. In the item list Up goes backwards: from 5.8.1 it wraps to 5.8.3, then goes on to
    // 5.8.2.
    expectSteps(LcdMenu_tableauxEditor, {
                                            {"F", {"Settings       5.8.1", "Tableaux", "FloorIndicator Car"}},
                                            {"O", {"FloorIndicator Car", "Act=BCDQV", "New=BCDQV"}},
                                            {"U", {nullptr, nullptr, "New=NONE"}},
                                            {"D", {nullptr, nullptr, "New=BCDQV"}},
                                            {"UO", {nullptr, "Act=NONE", "Value is changed"}},
                                            {"EEU", {"Settings       5.8.3", "Tableaux", "Arrival signal"}},
                                            {"OU", {"Arrival signal", "Act=Gong U/D", "New=CarHere"}},
                                            {"EEU", {"Settings       5.8.2", "Tableaux", "FloorIndicator Floor"}},
                                        });
    EXPECT_EQ(storeParam.FlrInd, 0u);
    // CarHere was chosen but left with ESC instead of OK, so the stored code is still 3.
    EXPECT_EQ(storeParam.ArrvlSgnl, 3);
    keys(LcdMenu_tableauxEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
    // The visit before ended on 5.8.2, but this page starts at its first item again.
    expectSteps(LcdMenu_tableauxEditor, {{"F", {"Settings       5.8.1", nullptr, nullptr}}});
    keys(LcdMenu_tableauxEditor, "E");
}

TEST_F(SettingsValues, ExtraValuesStepWithinTheirBounds) {
    me().debugLevel = 1;
    storeParam.exTm = 241;  // from a setup file
    storeParam.spec1 = 0;
    storeParam.spec2 = 3600;
    // A stored value above its bound is shown as it is, and Up takes 241 to 0 instead of counting
    // on. Special 2 moves in steps of 5 below its upper bound: Up from 3600 wraps to 0, Down
    // returns to 3600 and the next Down gives 3595.
    expectSteps(LcdMenu_extraEditor, {
                                         {"F", {"Settings       5.9.1", "Extra", "CabinLight Timer"}},
                                         {"O", {"CabinLight Timer", "Act=241", "New=241"}},
                                         {"U", {nullptr, nullptr, "New=0"}},
                                         {"EEU", {"Settings       5.9.3", "Extra", "Special 2"}},
                                         {"OU", {"Special 2", "Act=3600", "New=0"}},
                                         {"D", {nullptr, nullptr, "New=3600"}},
                                         {"D", {nullptr, nullptr, "New=3595"}},
                                         {"O", {nullptr, "Act=3595", "Value is changed"}},
                                         // Special 1 is a signed byte: it is never edited past 127.
                                         {"EEUO", {"Special 1", "Act=0", "New=0"}},
                                         {"D", {nullptr, nullptr, "New=127"}},
                                         {"OU", {nullptr, "Act=127", "New=0"}},
                                     });
    EXPECT_EQ(storeParam.spec2, 3595);
    EXPECT_EQ(storeParam.spec1, 127);
    const std::vector<std::string> lines = host.DebugLines();
    // OK was pressed five times. Three of them opened an item, 5.9.1, 5.9.3 and 5.9.2, and wrote a
    // select line; the two that stored 3595 and 127 did not.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "select"), 3);
    // Special 1 is still open with New=0, so two ESC return to the item list and the third leaves
    // the page, giving one done event.
    keys(LcdMenu_extraEditor, "EEE");
    EXPECT_EQ(doneCount(), 1u);
}

}  // namespace
