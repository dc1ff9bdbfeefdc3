// Settings page 5.6 Traffic ctrl: its nested pages, the question chains 5.6.1 to 5.6.4 with the questions the
// floor table and the terminals choose, and the single-value editors 5.6.5 to 5.6.7.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/menu/tests/SettingsEditorFixture.h"
#include "controller/system/IoFunctions.h"

namespace {

class TrafficChains : public SettingsEditorTest {
protected:
    void SetUp() override {
        SettingsEditorTest::SetUp();
        // Floors 1 main side, 2 both sides, 3 second side, 4 main side.
        std::fill(std::begin(floorDoorSides), std::end(floorDoorSides), 3);
        floorDoorSides[1] = 1;
        floorDoorSides[2] = 2;
        floorDoorSides[3] = 0;
        floorDoorSides[4] = 1;
        topFloor = 4;
    }
};

TEST_F(TrafficChains, AutoReturnAsksTheDoorsOfTheChosenFloor) {
    storeParam.aRtFlr = 0;
    storeParam3.autReturnTime = 59;
    storeParam.kpRDrOp = 0;
    // No return floor: the chain ends after the floor.
    expectSteps(LcdMenu_autoReturnEditor, {
                                              {"F", {"to floor number", "Act=0", "New=0"}},
                                              {"O", {"to floor number", "Act=0", "Value is not changed"}},
                                          });
    keys(LcdMenu_autoReturnEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
    expectSteps(LcdMenu_autoReturnEditor, {
                                              {"FUU", {"to floor number", "Act=0", "New=2"}},
                                              {"O", {"to floor number", "Act=2", "Value is changed"}},
                                              {"O", {"after ? Seconds", "Act=59 (sec.)", "New=59 (sec.)"}},
                                              {"U", {"after ? Seconds", "Act=59 (sec.)", "New=60 (sec.)"}},
                                              {"U", {"after ? minutes", "Act=59 (sec.)", "New=2 (min.)"}},
                                              {"O", {nullptr, "Act=2 (min.)", "New=2 (min.)"}},
                                              {"O", {"opened/closed door", "Act=Closed door", "New=Closed door"}},
                                              {"U", {nullptr, nullptr, "New=Opened door"}},
                                              {"O", {nullptr, "Act=Opened door", "Value is changed"}},
                                              {"O", {"open/closed 2nd door", "Act=Closed door", "New=Closed door"}},
                                          });
    EXPECT_EQ(storeParam.aRtFlr, 2);
    EXPECT_EQ(storeParam3.autReturnTime, 120);
    EXPECT_EQ(storeParam.kpRDrOp, 1);
    keys(LcdMenu_autoReturnEditor, "UE");  // skipped: not stored, and the chain ends
    EXPECT_EQ(storeParam.kpLDrOp, 0);
    EXPECT_EQ(doneCount(), 2u);
    // A floor with only the second side asks for the second door.
    storeParam.aRtFlr = 3;
    expectSteps(LcdMenu_autoReturnEditor, {
                                              {"FOOOO", {"opened/closed door", nullptr, nullptr}},
                                              {"UO", {nullptr, "Act=Opened door", "Value is changed"}},
                                              // The chain has ended: the question answered last is shown again.
                                              {"U", {"opened/closed door", "Act=Opened door", "New=Opened door"}},
                                          });
    EXPECT_EQ(storeParam.kpLDrOp, 1);
    keys(LcdMenu_autoReturnEditor, "E");
    EXPECT_EQ(doneCount(), 3u);
}

// While stepping, a minute is shown in the form of the step that reached it; the answer shows the value's form.
TEST_F(TrafficChains, TheReturnTimeStepsInSecondsThenMinutes) {
    storeParam.aRtFlr = 1;
    struct Case {
        int32_t stored;
        const char* keys;
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {1800, "U", "after ? Seconds", "New=5 (sec.)"},
        {5, "D", "after ? minutes", "New=30 (min.)"},
        {6, "D", "after ? Seconds", "New=5 (sec.)"},
        {120, "D", "after ? minutes", "New=1 (min.)"},
        {900, "DDDDDDDDDDDDDD", "after ? minutes", "New=1 (min.)"},
        {59, "U", "after ? Seconds", "New=60 (sec.)"},
        {60, "U", "after ? minutes", "New=2 (min.)"},
        {60, "D", "after ? Seconds", "New=59 (sec.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        storeParam3.autReturnTime = c.stored;
        keys(LcdMenu_autoReturnEditor, "FEO");  // the floor question skipped, the time opened
        keys(LcdMenu_autoReturnEditor, c.keys);
        EXPECT_EQ(row(1), c.title);
        EXPECT_EQ(row(3), c.shown);
        keys(LcdMenu_autoReturnEditor, "EE");  // skipped to the door, skipped again: the chain ends
        EXPECT_EQ(storeParam3.autReturnTime, c.stored);
    }
    // The answer shows the stored time in the form of its value alone: a minute in seconds.
    const struct Answer {
        int32_t stored;
        const char* keys;
        int32_t answered;
        const char* act;
        const char* shown;
    } answers[] = {
        {120, "D", 60, "Act=60 (sec.)", "New=60 (sec.)"},
        {900, "DDDDDDDDDDDDDD", 60, "Act=60 (sec.)", "New=60 (sec.)"},
        {180, "D", 120, "Act=2 (min.)", "New=2 (min.)"},
        {59, "U", 60, "Act=60 (sec.)", "New=60 (sec.)"},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.stored);
        storeParam3.autReturnTime = a.stored;
        keys(LcdMenu_autoReturnEditor, "FEO");
        keys(LcdMenu_autoReturnEditor, a.keys);
        expectSteps(LcdMenu_autoReturnEditor, {{"O", {nullptr, a.act, a.shown}}});
        EXPECT_EQ(storeParam3.autReturnTime, a.answered);
        keys(LcdMenu_autoReturnEditor, "EE");
    }
}

TEST_F(TrafficChains, NoReturnFloorShowsTheDoorsClosedAndReadsNoFloorBeyondTheTable) {
    topFloor = 10;
    storeParam.aRtFlr = 11;  // the floor above the top floor: no return floor
    storeParam3.autReturnTime = 30;
    expectSteps(LcdMenu_autoReturnEditor,
                {
                    {"F", {"to floor number", "Act=itm floor", "New=itm floor"}},
                    {"D", {nullptr, nullptr, "New=10"}},
                    {"U", {nullptr, nullptr, "New=itm floor"}},
                    {"OO", {"after ? Seconds", "Act=30 (sec.)", "New=30 (sec.)"}},
                    // The floor beyond the door-side table has no door: the chain ends after the time.
                    {"O", {nullptr, "Act=30 (sec.)", "New=30 (sec.)"}},
                });
    keys(LcdMenu_autoReturnEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
}

TEST_F(TrafficChains, FireServiceAsksTheDoorsOfTheFireFloors) {
    storeParam.FrSrvcFlr = 1;
    storeParam.FrSrvcFlr2 = 4;
    storeParam.FrSrvcFlr3 = 4;
    storeParam.kpRDrOpFi = 2;
    expectSteps(LcdMenu_fireServiceEditor,
                {
                    {"F", {"to floor number", "Act=1", "New=1"}},
                    {"O", {"to floor number", "Act=1", "Value is not changed"}},
                    {"O", {"opened/closed door", "Act=Open with Call", "New=Open with Call"}},
                    {"O", {nullptr, nullptr, "Value is not changed"}},
                });
    keys(LcdMenu_fireServiceEditor, "E");  // no floor with a second side: the chain has ended
    EXPECT_EQ(doneCount(), 1u);
    // Fire floor 3 has only the second side: its door is asked, then nothing more.
    storeParam.FrSrvcFlr = 3;
    storeParam.kpLDrOpFi = 0;
    expectSteps(LcdMenu_fireServiceEditor, {
                                               {"FO", {"to floor number", nullptr, nullptr}},
                                               {"O", {"opened/closed door", "Act=Closed door", "New=Closed door"}},
                                               {"DO", {nullptr, "Act=Open with Call", "Value is changed"}},
                                           });
    EXPECT_EQ(storeParam.kpLDrOpFi, 2);
    keys(LcdMenu_fireServiceEditor, "E");
    // A main-side fire floor with a second-side floor for alarm 2: the second door follows the main door.
    storeParam.FrSrvcFlr = 1;
    storeParam.FrSrvcFlr2 = 3;
    expectSteps(LcdMenu_fireServiceEditor, {
                                               {"FOOOO", {"open/closed 2nd door", nullptr, nullptr}},
                                           });
    keys(LcdMenu_fireServiceEditor, "E");
    EXPECT_EQ(doneCount(), 3u);
}

TEST_F(TrafficChains, EvacuationAndEntranceAskOnlyTheFloorWithoutTheirTerminals) {
    storeParam.EvFlr = 4;
    storeParam.EntrFlr = 0;
    expectSteps(LcdMenu_evacuationEditor, {
                                              {"F", {"to floor number", "Act=4", "New=4"}},
                                              {"U", {nullptr, nullptr, "New=0"}},  // the top floor wraps
                                              {"O", {nullptr, "Act=0", "Value is changed"}},
                                          });
    keys(LcdMenu_evacuationEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
    EXPECT_EQ(storeParam.EvFlr, 0);
    expectSteps(LcdMenu_entranceEditor, {
                                            {"FD", {"to floor number", "Act=0", "New=4"}},
                                        });
    keys(LcdMenu_entranceEditor, "E");  // cancelled: nothing stored
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(storeParam.EntrFlr, 0);
    EXPECT_EQ(doneCount(), 1u);
    keys(LcdMenu_entranceEditor, "E");
    EXPECT_EQ(doneCount(), 2u);
    EXPECT_EQ(me().paramsChanged, 1);
    // A floor table beyond what the signed floor fields hold: the floors end at 127.
    topFloor = 200;
    expectSteps(LcdMenu_evacuationEditor, {{"FD", {nullptr, nullptr, "New=127"}}});
    keys(LcdMenu_evacuationEditor, "E");
    EXPECT_EQ(doneCount(), 3u);
}

class TrafficValues : public TrafficChains {};

TEST_F(TrafficValues, SingleValuesOpenInValueModeAndLeaveAtTheSecondEsc) {
    storeParam.Battrvl = 1;
    expectSteps(LcdMenu_autoEvacuationEditor, {
                                                  {"O", {"0=No   1=Yes", "Act=1", "New=1"}},
                                                  {"U", {nullptr, nullptr, "New=2"}},
                                                  {"U", {nullptr, nullptr, "New=0"}},
                                                  {"DO", {nullptr, "Act=2", "Value is changed"}},
                                                  {"E", {nullptr, "Act=2", ""}},
                                              });
    EXPECT_EQ(storeParam.Battrvl, 2);
    EXPECT_EQ(doneCount(), 0u);
    keys(LcdMenu_autoEvacuationEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
    // The synchronisation interval restarts the timer of car control once per changed value.
    storeParam3.syncTrav = 0;
    expectSteps(LcdMenu_syncTravelEditor, {
                                              {"O", {"Days between travels", "Act=OFF", "New=OFF"}},
                                              {"D", {nullptr, nullptr, "New=TEST (1 min)"}},
                                              {"U", {nullptr, nullptr, "New=OFF"}},
                                              {"UO", {nullptr, "Act=1", "Value is changed"}},
                                              {"O", {nullptr, "Act=1", "Value is not changed"}},
                                          });
    EXPECT_EQ(storeParam3.syncTrav, 1);
    EXPECT_EQ(car.ids, std::vector<int16_t>{evRestartSyncTravel_id});
    keys(LcdMenu_syncTravelEditor, "EE");
    EXPECT_EQ(doneCount(), 2u);
}

TEST_F(TrafficValues, TheDisabledFloorsAreSetOneEntryAtATime) {
    std::fill(std::begin(storeParam.dsblFlr), std::end(storeParam.dsblFlr), 0);
    storeParam.dsblFlr[0] = 4;
    expectSteps(LcdMenu_disableCarCallEditor, {
                                                  {"O", {"Dsble CarCall floor", "Act=4 0 0 0 0 0", "New=4 0 0 0 0 0"}},
                                                  {"U", {nullptr, nullptr, "New=0 0 0 0 0 0"}},  // the top floor wraps
                                                  {"D", {nullptr, nullptr, "New=4 0 0 0 0 0"}},
                                                  {"OOOOO", {nullptr, "Act=4 0 0 0 0 0", "New=4 0 0 0 0 0"}},
                                              });
    EXPECT_EQ(me().paramsChanged, 0);
    expectSteps(LcdMenu_disableCarCallEditor, {{"O", {nullptr, nullptr, "Value is changed"}}});
    EXPECT_EQ(me().paramsChanged, 1);
    // The seventh OK acts on the first entry again.
    expectSteps(LcdMenu_disableCarCallEditor, {
                                                  {"DDO", {nullptr, "Act=2 0 0 0 0 0", nullptr}},
                                                  {"U", {nullptr, nullptr, "New=2 1 0 0 0 0"}},
                                                  {"E", {nullptr, "Act=2 0 0 0 0 0", ""}},
                                              });
    EXPECT_EQ(storeParam.dsblFlr[0], 2);
    EXPECT_EQ(storeParam.dsblFlr[1], 0);
    keys(LcdMenu_disableCarCallEditor, "E");
    EXPECT_EQ(doneCount(), 1u);
    // Left by ESC: the next visit starts at the first entry.
    expectSteps(LcdMenu_disableCarCallEditor, {{"OU", {nullptr, nullptr, "New=3 0 0 0 0 0"}}});
    keys(LcdMenu_disableCarCallEditor, "EE");
}

class TrafficPages : public MenuSystemTest {
protected:
    void keys(const std::string& sequence) {
        for (char key : sequence) {
            tap(key == 'O' ? IN_KEY_OK : key == 'U' ? IN_KEY_UP : key == 'D' ? IN_KEY_DOWN : IN_KEY_ESC);
        }
    }
    std::string heading() {
        std::string text = row(1) + "|" + row(2) + "|" + row(3);
        return text;
    }
};

TEST_F(TrafficPages, TheNestedPagesAreWalkedOneLevelBelowThePage) {
    passWelcome();
    menu().userLevel = 2;
    keys("OUUODDDDD");
    ASSERT_EQ(row(2), "Traffic ctrl        ");
    const std::string page = heading();
    keys("O");
    EXPECT_EQ(heading(), "Settings       5.6.1|Traffic ctrl        |Auto return         ");
    keys("D");
    EXPECT_EQ(row(3), "Fire service BR1    ");
    keys("UU");
    EXPECT_EQ(row(1), "Settings       5.6.7");
    EXPECT_EQ(row(3), "Synk. travel        ");
    // OK opens the nested page's editor in value mode; its end shows the nested page again.
    keys("O");
    EXPECT_EQ(row(1), "Days between travels");
    keys("EE");
    EXPECT_EQ(row(1), "Settings       5.6.7");
    keys("D");
    EXPECT_EQ(row(1), "Settings       5.6.1");
    keys("OE");  // the chain's floor question skipped, the chain ends at once
    EXPECT_EQ(row(1), "Settings       5.6.1");
    // ESC on a nested page returns to the page, Down there to the next Settings page.
    keys("E");
    EXPECT_EQ(heading(), page);
    keys("D");
    EXPECT_EQ(row(1), "Settings         5.7");
}

// The questions after the first follow the functions of the terminals.
TEST_F(TrafficPages, TerminalFunctionsAddTheirQuestions) {
    struct Case {
        InputFunction function;
        const char* toPage;  // from 5.6.1
        const char* page;    // row 3 of the nested page
        const char* questions[2];
    };
    const Case cases[] = {
        {INFN_EMRGPOW_DSBL, "DDD", "Evacuation          ", {"opened/closed door  ", "after ? minutes     "}},
        {INFN_BR1_FIRE_2, "D", "Fire service BR1    ", {"to floor no, alarm 2", nullptr}},
        {INFN_FIRE_RECALL_2, "D", "Fire service BR1    ", {"to floor no, alarm 2", nullptr}},
    };
    passWelcome();
    menu().userLevel = 2;
    keys("OUUODDDDDO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        storeParam.EXINCtrl[1] = c.function;
        keys(c.toPage);
        keys("O");
        ASSERT_EQ(row(1), "to floor number     ");
        for (const char* question : c.questions) {
            if (!question) continue;
            keys("OO");
            EXPECT_EQ(row(1), question);
        }
        // Every further question skipped: the nested page again.
        for (int i = 0; i < 6 && row(1).rfind("Settings", 0) != 0; ++i) keys("E");
        EXPECT_EQ(row(3), c.page);
        keys("E");  // the page 5.6, and into its nested pages again
        keys("O");
    }
}

}  // namespace
