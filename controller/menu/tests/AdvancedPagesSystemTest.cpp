// The Advanced pages in a running system, worked with the panel keys: the controller acts on what they
// store (the floor nodes' top floor and door sides after the save, an extra terminal's function), and a
// floor-node table from a setup file with bad values is refused at the border and edits safely.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controller/menu/LcdMenuSetupKeys.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/tests/MenuProcedureFixture.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/supervision/ErrorState.h"

namespace {

class AdvancedPages : public MenuSystemTest {
protected:
    // Taps the keys of `sequence`: O OK, U Up, D Down, E ESC; a digit repeats the next key that many times.
    void keys(const std::string& sequence) {
        int repeat = 0;
        for (char key : sequence) {
            if (key >= '0' && key <= '9') {
                repeat = repeat * 10 + (key - '0');
                continue;
            }
            const uint32_t point = key == 'O'   ? IN_KEY_OK
                                   : key == 'U' ? IN_KEY_UP
                                   : key == 'D' ? IN_KEY_DOWN
                                                : IN_KEY_ESC;
            for (int i = 0; i < (repeat == 0 ? 1 : repeat); ++i) tap(point);
            repeat = 0;
        }
    }
    std::string trimmedRow(int number) {
        std::string text = row(number);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // From the operating screen to the heading of Advanced page 6.n.
    void toAdvancedPage(int n) {
        keys("OUO");
        for (int page = 1; page < n; ++page) keys("D");
    }
};

TEST_F(AdvancedPages, ANewFloorNodeSetsTheTopFloorAndDoorSidesWhenSaved) {
    passWelcome();
    const uint8_t topBefore = topFloor;
    ASSERT_LT(topBefore, 6);
    toAdvancedPage(4);
    EXPECT_EQ(trimmedRow(2), "Floor");
    // 6.4.1, floor 6, main side, the first free chain position.
    keys("OO5UOOU");
    EXPECT_EQ(trimmedRow(1), "Safety circuit order");
    keys("O");
    EXPECT_EQ(trimmedRow(3), "Value is changed");
    EXPECT_EQ(actualError, ERR_SP);
    EXPECT_EQ(storeParam.floorNodeTable[14].flrNo, 6);
    EXPECT_EQ(topFloor, topBefore);  // derived at the save
    keys("EEEE");                    // the floor, 6.4.1, the page
    EXPECT_EQ(actualError, ERR_NONE);
    keys("E");
    EXPECT_EQ(trimmedRow(1), "Save parameters?");
    keys("D");
    fw.runUntilIdle();
    EXPECT_EQ(topFloor, 6);
    EXPECT_EQ(floorDoorSides[6], 1);  // main side only

    // Read back: the parameter dump as setup lines gives the same table again.
    std::vector<std::pair<std::string, std::string>> lines;
    SetupKeys_forEachDumpLine(
        [](const char* line, void* context) {
            const std::string text(line);
            const size_t equals = text.find('=');
            if (text.rfind("flr", 0) != 0 || equals == std::string::npos) return;
            static_cast<decltype(lines)*>(context)->emplace_back(text.substr(0, equals), text.substr(equals + 1));
        },
        &lines);
    const FloorNodeEntry node = storeParam.floorNodeTable[14];
    const uint32_t chained = storeParam.flrId[node.flrOrdr];
    storeParam.floorNodeTable[14] = FloorNodeEntry{0, 0, 0};
    storeParam.flrId[node.flrOrdr] = 0;
    for (const auto& [key, value] : lines) sys.entry.SetParameter(key.c_str(), value.c_str());
    fw.runUntilIdle();
    EXPECT_EQ(storeParam.floorNodeTable[14].flrNo, 6);
    EXPECT_EQ(storeParam.floorNodeTable[14].flrSi, 1);
    EXPECT_EQ(storeParam.floorNodeTable[14].flrOrdr, node.flrOrdr);
    EXPECT_EQ(storeParam.flrId[node.flrOrdr], chained);

    // Deleted again under 6.4.2: the top floor and the door sides follow at the next save.
    keys("ODDDODOO5UOOO");
    EXPECT_EQ(trimmedRow(3), "FloorNode DELETED!!");
    EXPECT_EQ(storeParam.floorNodeTable[14].flrNo, 0);
    keys("EEEEE");
    EXPECT_EQ(trimmedRow(1), "Save parameters?");
    keys("D");
    fw.runUntilIdle();
    EXPECT_EQ(topFloor, topBefore);
    EXPECT_EQ(floorDoorSides[6], 3);  // no door
}

TEST_F(AdvancedPages, AnExtraTerminalCarriesTheFunctionAssignedToIt) {
    passWelcome();
    toAdvancedPage(5);
    EXPECT_EQ(trimmedRow(2), "IN/OUT-puts");
    // 6.5.1: control node input 1 takes "Fulload Ext" (40), control node output 1 "Fulload Ind" (61).
    keys("OOOO40UO");
    EXPECT_EQ(trimmedRow(3), "Value is changed");
    keys("EEEDOO61UO");
    EXPECT_EQ(trimmedRow(3), "Value is changed");
    EXPECT_EQ(storeParam.EXINCtrl[1], 40u);
    EXPECT_EQ(storeParam.EXOUTCtr[1], 61u);
    keys("EEEE");
    EXPECT_EQ(trimmedRow(1), "Advanced       6.5.1");
    keys("E");
    EXPECT_EQ(trimmedRow(1), "Advanced         6.5");
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
    host.Click(IN_CTRL_EXTRA_1, 1);
    fw.runUntilIdle();
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 1);
    host.Click(IN_CTRL_EXTRA_1, 0);
    fw.runUntilIdle();
    EXPECT_EQ(host.Output(OUT_CTRL_EXTRA_BASE + 1), 0);
}

TEST_F(AdvancedPages, ANewIdentityIsUsedAtOnceAndAsksForARestart) {
    passWelcome();
    menu().paramsChanged = 1;  // an earlier change, not saved yet
    toAdvancedPage(6);
    EXPECT_EQ(trimmedRow(2), "Traffic ctrl");
    keys("ODOOUO");
    EXPECT_EQ(trimmedRow(1), "Id changed!Shut down");
    EXPECT_EQ(storeParam.elevid, 2);
    EXPECT_EQ(menu().paramsChanged, 1);
    // The window's own panels still reach the controller under the new identity: the next key draws the
    // item again, a car call clicked is taken, and the earlier change can still be saved.
    keys("E");
    EXPECT_EQ(trimmedRow(1), "Traffic ctrl 6.6.2.1");
    constexpr uint32_t FLOOR = 3;  // served on the secondary side
    host.Click(IN_CAR_CALL_SEC_FLOOR + FLOOR, 1);
    host.Click(IN_CAR_CALL_SEC_FLOOR + FLOOR, 0);
    fw.runUntilIdle();
    EXPECT_EQ(host.Output(OUT_CAR_CALL_ACK_SEC_FLOOR + FLOOR), 1);
    keys("EEE");
    EXPECT_EQ(trimmedRow(1), "Save parameters?");
}

TEST_F(AdvancedPages, BadFloorNodeLinesFromASetupFileAreRefusedAndTheEditorStaysSafe) {
    passWelcome();
    const ParameterRecords before = storeParam;
    const std::pair<const char*, const char*> lines[] = {
        {"flrOrdr5", "100"}, {"flrNo5", "120"}, {"flrSi5", "7"}, {"flrId3", "99"}, {"flrOrdr17", "1"},
    };
    for (const auto& [key, value] : lines) sys.entry.SetParameter(key, value);
    fw.runUntilIdle();
    for (int n = 0; n < FLOOR_NODE_ENTRIES; ++n) {
        EXPECT_EQ(storeParam.floorNodeTable[n].flrOrdr, before.floorNodeTable[n].flrOrdr) << n;
        EXPECT_EQ(storeParam.flrId[n], before.flrId[n]) << n;
    }
    // The editor walks every mode over the table it finds.
    toAdvancedPage(4);
    keys(
        "OOOOUOEEE"
        "DOOOOEE"
        "DOUOOUOEEE"
        "EE");
    EXPECT_EQ(actualError, ERR_NONE);
    for (uint32_t id : storeParam.flrId) EXPECT_LE(id, 16u);
}

// Page 6.3 with Supervision's events recorded.
class AntiCreepPage : public MenuProcedureTest {
protected:
    size_t antiCreepCommands() {
        return static_cast<size_t>(std::count(supervision.ids.begin(), supervision.ids.end(), evAntiCreepCommand_id));
    }
};

// However the editor's visit ends, by its own OK or ESC or by an end that comes from outside, Supervision
// hears of it once.
TEST_F(AntiCreepPage, EveryEndOfTheEditorSendsTheCommandOnce) {
    spyOnSupervision();
    storeParam.acd = 0;
    struct Way {
        const char* name;
        std::vector<uint32_t> keys;  // after OK on the page
        bool endedFromOutside;
    };
    const Way ways[] = {
        {"OK on the complete choice", {IN_KEY_OK, IN_KEY_OK}, false},
        {"ESC confirms, ESC leaves", {IN_KEY_ESC, IN_KEY_ESC}, false},
        {"an end from outside", {}, true},
    };
    for (uint32_t key : {IN_KEY_OK, IN_KEY_UP, IN_KEY_OK, IN_KEY_DOWN, IN_KEY_DOWN}) tap(key);
    ASSERT_EQ(row(1), "Advanced         6.3");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        supervision.clear();
        tap(IN_KEY_OK);
        EXPECT_EQ(menu().MenuPageRegion_pageWords[LcdMenu_AntiCreepWord], 253);  // the run sub-state
        for (uint32_t key : way.keys) tap(key);
        if (way.endedFromOutside) toMenu(evMenuEditDone_create());
        EXPECT_EQ(menu().MenuPageRegion_pageWords[LcdMenu_AntiCreepWord], 252);
        EXPECT_EQ(antiCreepCommands(), 1u);
    }
    // The editor resumes its choice at the next visit: it is left by its own ESC for the tests after this one.
    tap(IN_KEY_OK);
    for (int i = 0; i < 4 && menu().MenuPageRegion_pageWords[LcdMenu_AntiCreepWord] == 253; ++i) tap(IN_KEY_ESC);
    EXPECT_EQ(menu().MenuPageRegion_pageWords[LcdMenu_AntiCreepWord], 252);
    EXPECT_EQ(storeParam.acd, 0);
}

}  // namespace
