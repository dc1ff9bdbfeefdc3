// The Show-menu screens that picture inputs and outputs: the safety circuit 1.5 and the IN/OUT-puts 1.7, with
// node chains holding bad entries and function codes beyond the name tables.
#include <cstdint>
#include <string>

#include "controller/car/CarState.h"
#include "controller/menu/tests/ShowScreensTestSupport.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

const std::string BLANK(20, ' ');

class ShowIoScreens : public ShowScreenTest {
protected:
    void SetUp() override {
        ShowScreenTest::SetUp();
        for (uint32_t& node : storeParam.flrId) node = 0;
    }
    void chain(std::initializer_list<uint32_t> nodes) {
        for (uint32_t& node : storeParam.flrId) node = 0;
        uint32_t position = 1;
        for (uint32_t node : nodes) storeParam.flrId[position++] = node;
    }
    // The picture as opening the page draws it: rows 3 and 4 blank first.
    void drawPicture() {
        LcdMenu_writeText(me(), 3, 1, BLANK.c_str());
        LcdMenu_writeText(me(), 4, 1, BLANK.c_str());
        showSafetyCircuit(me());
    }
    // The extra terminals' view at position 1 of its list.
    void firstPosition(uint8_t inputs) {
        showExtraInOut(me(), keyFirstDraw, inputs);
        const std::string first = inputs ? "no 1 at P206:11" : "no 1 at P206:2";
        for (int i = 0; i < 50 && row(2) != padded(first); ++i) showExtraInOut(me(), keyDown, inputs);
        ASSERT_EQ(row(2), padded(first));
    }
    // Row 1 and 2 after `count` presses of `key` on the extra terminals' view.
    std::string after(uint32_t key, int count, uint8_t inputs) {
        for (int i = 0; i < count; ++i) showExtraInOut(me(), key, inputs);
        return row(1) + "|" + row(2);
    }
};

// --- 1.5 ---
TEST_F(ShowIoScreens, TheSafetyCircuitPictureShowsEveryContactInChainOrder) {
    const uint8_t machine[] = {1, 0, 1, 1, 1};
    for (int32_t point = 1; point <= 5; ++point) input(point, machine[point - 1]);
    for (int32_t point = 6; point <= 16; ++point) input(point, point == 10 ? 0 : 1);
    input(IN_CAR_DOOR_SEC_CLOSED, 0);
    chain({9, 10, 2, 3, 12, 13});
    for (int32_t n : {9, 2, 3, 12, 13}) input(IN_NODE_ACTIVE + n, 1);
    input(IN_NODE_ACTIVE + 10, 0);
    for (int32_t n : {9, 3, 12, 13}) {
        input(IN_SHAFT_DOOR_NODE + n, 1);
        input(IN_SHAFT_DOOR_LOCK_NODE + n, 1);
    }
    input(IN_SHAFT_DOOR_NODE + 2, 0);
    input(IN_SHAFT_DOOR_LOCK_NODE + 2, 0);
    input(IN_SWING_DOOR, 1);
    output(OUT_TRAVEL_RELAY, 1);
    input(IN_CAR_DOOR_MAIN_LOCKED, 1);
    input(IN_CAR_DOOR_SEC_LOCKED, 0);
    input(IN_SAFETY_CIRCUIT_OK, 1);
    input(IN_RECALL_SAFETY_CIRCUIT, 0);
    struct Case {
        uint32_t carNode;
        int8_t mainDoor;
        const char* row2;
        const char* row3;
        const char* row4;
    };
    const Case cases[] = {
        // Swing doors: the landing doors on row 3, the swing-door contact at column 8, the relay at 10.
        {1, 2, "IoIII IIIIoIIIIIIo  ", "I-oIII I R Io", "I-oIII I o"},
        // Automatic doors: row 3 starts with the swing-door contact.
        {1, 1, "IoIII IIIIoIIIIIIo  ", " I R Io", "I-oIII I o"},
        {0, 1, "IoIII ------------  ", " I R --", "I-oIII - o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row3);
        carNodeActive = c.carNode;
        storeParam.DrR = c.mainDoor;
        storeParam.DrL = 1;
        drawPicture();
        EXPECT_EQ(row(1), padded("Safety circuit"));
        EXPECT_EQ(row(2), c.row2);
        EXPECT_EQ(row(3), c.row3);
        EXPECT_EQ(row(4), c.row4);
    }
    // The relay off; a chain entry naming no node shows a blank in its column.
    output(OUT_TRAVEL_RELAY, 0);
    chain({9, 40, 2});
    carNodeActive = 1;
    drawPicture();
    EXPECT_EQ(row(3), " I r Io");
    EXPECT_EQ(row(4), "I o I o");
}

// --- 1.7: the sub-pages ---
TEST_F(ShowIoScreens, TheSubPagesRingAndOkOpensTheirViews) {
    restart(editInOutPuts);
    EXPECT_EQ(row(1), heading("Show", "1.7.1"));
    EXPECT_EQ(row(2), padded("IN/OUT-puts"));
    EXPECT_EQ(row(3), padded("Extra inputs"));
    EXPECT_EQ(row(4), BLANK);
    run(editInOutPuts, "U");
    EXPECT_EQ(row(3), padded("Outputs/Id number"));
    run(editInOutPuts, "D");
    EXPECT_EQ(row(3), padded("Extra inputs"));
    run(editInOutPuts, "DDDO");
    EXPECT_EQ(row(1), padded("Pressure switches"));
    run(editInOutPuts, "E");
    EXPECT_EQ(row(1), heading("Show", "1.7.4"));
    run(editInOutPuts, "EF");  // leaves: the next visit starts on 1.7.1
    EXPECT_EQ(row(1), heading("Show", "1.7.1"));
}

TEST_F(ShowIoScreens, TheExtraPositionsFollowTheNodeChainToItsFirstEntryThatNamesNoNode) {
    storeParam.noFlNdsMR = 0;
    chain({9, 10, 2, 3, 12, 13});
    for (const FloorNodeEntry& e : {FloorNodeEntry{1, 1, 1}}) storeParam.floorNodeTable[9] = e;
    storeParam.floorNodeTable[13] = FloorNodeEntry{5, 0, 6};
    firstPosition(1);
    EXPECT_EQ(after(keyUp, 1, 1), padded("Floor 5 side 2  no:2") + "|" + padded("at terminal P4:4"));  // 25
    EXPECT_EQ(after(keyDown, 1, 1), padded("Control node input") + "|" + padded("no 1 at P206:11"));
    EXPECT_EQ(after(keyDown, 13, 1), padded("Floor 1 side 1  no:1") + "|" + padded("at terminal P4:3"));  // 14

    // On the output list position 5 does not exist.
    firstPosition(0);
    EXPECT_EQ(after(keyDown, 4, 0), padded("Cabin node output") + "|" + padded("no 1 at X50:13"));
    EXPECT_EQ(after(keyUp, 1, 0), padded("Control node output") + "|" + padded("no 4 at P206:8"));

    // All sixteen slots: 45 is the last position.
    chain({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    storeParam.floorNodeTable[1] = FloorNodeEntry{3, 0, 1};
    firstPosition(1);
    EXPECT_EQ(after(keyUp, 32, 1), padded("Floor 3 side 2  no:1") + "|" + padded("at terminal P4:3"));  // 14
    firstPosition(1);
    showExtraInOut(me(), keyUp, 1);  // 45
    EXPECT_EQ(after(keyDown, 1, 1), padded("Control node input") + "|" + padded("no 1 at P206:11"));

    // A chain entry beyond the sixteen nodes ends the list as a 0 does: two slots, positions 14 to 17.
    chain({9, 10, 40, 12});
    firstPosition(1);
    EXPECT_EQ(after(keyUp, 5, 1), padded("Cabin node input") + "|" + padded("no 8 at X55:18"));
    EXPECT_EQ(after(keyDown, 5, 1), padded("Control node input") + "|" + padded("no 1 at P206:11"));

    // No slot at all: Up from 1 stops at the last cabin terminal, Down from there leads to 1.
    chain({0});
    firstPosition(1);
    EXPECT_EQ(after(keyUp, 1, 1), padded("Cabin node input") + "|" + padded("no 8 at X55:18"));
    EXPECT_EQ(after(keyDown, 1, 1), padded("Control node input") + "|" + padded("no 1 at P206:11"));

    // The machine-room node: one slot, entry 1, with the functions of entries 17 and 18.
    storeParam.noFlNdsMR = 1;
    storeParam.EXINFlr[17] = 59;
    storeParam.EXINFlr[18] = 1;
    firstPosition(1);
    EXPECT_EQ(after(keyUp, 1, 1), padded("Floor node input") + "|" + padded("at terminal P4:4"));
    EXPECT_EQ(row(3), padded("Act=Disable Flr 1"));
    EXPECT_EQ(after(keyUp, 1, 1), padded("Floor node input") + "|" + padded("at terminal P4:3"));
    EXPECT_EQ(row(3), padded("Act=Open Door"));
    EXPECT_EQ(after(keyDown, 2, 1), padded("Control node input") + "|" + padded("no 1 at P206:11"));
    storeParam.noFlNdsMR = 0;
}

TEST_F(ShowIoScreens, TheExtraTerminalsShowFunctionStateAndPolarity) {
    chain({9, 10});
    storeParam.floorNodeTable[9] = FloorNodeEntry{1, 1, 1};
    storeParam.floorNodeTable[10] = FloorNodeEntry{2, 0, 2};
    storeParam.EXINCtrl[1] = 90;  // a standard terminal
    storeParam.EXINCab[1] = 59;
    storeParam.EXINFlr[2 * 10 - 1] = -3;
    storeParam.EXOUTFlr[2 * 9] = 200;
    storeParam.SgnCtrl1 = 0;
    storeParam.SgnCb[0] = 3;
    storeParam.Sgn1Fl = 1;
    storeParam.ExO2Fl = 0;
    input(IO_CTRL_EXTRA_INPUT_TERMINALS[0], 0);
    input(IN_CAB_EXTRA_BASE + 1, 1);
    input(IN_NODE_ACTIVE + 10, 0);
    input(IN_FLOOR_EXTRA_BASE + 2 * 10 - 1, 1);
    output(OUT_FLOOR_EXTRA_BASE + 2 * 9, 0);
    output(OUT_CTRL_EXTRA_BASE + 1, 1);
    struct Case {
        uint8_t inputs;
        int downs;  // from position 1
        std::string row3;
        std::string row4;
    };
    const Case cases[] = {
        {1, 0, padded("Act=Std terminal"), "Status=OPEN  ,ACTIVE"},
        {1, 5, padded("Act=Open Door"), "Status=CLSED ,ACTIVE"},  // type 3 is always active
        {1, 15, padded("Act=Code -3"), "Status=INACT  ,ACTIV"},   // node 10 does not answer; cut to the row
        {0, 0, padded("Act=NONE"), "Status=ACTIVE"},
        {0, 13, padded("Act=Std terminal"), "Status=ACTIVE, com -"},  // output 2 of node 9 at 0, common -
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row3);
        firstPosition(c.inputs);
        for (int i = 0; i < c.downs; ++i) showExtraInOut(me(), keyDown, c.inputs);
        EXPECT_EQ(row(3), c.row3);
        EXPECT_EQ(row(4), c.row4);
    }
}

TEST_F(ShowIoScreens, TheSupervisionViewsAndTheViewsByNumber) {
    carNodeActive = 0;
    showSupervisionInputs(me(), keyFirstDraw, 0);
    EXPECT_EQ(row(1), padded("Anti creep device"));
    EXPECT_EQ(row(2), BLANK);
    EXPECT_EQ(row(3), padded("Cabin Node Inactive"));
    carNodeActive = 1;
    for (int32_t point : {101, 102, 103, 104, 105, 270}) input(point, point == 103 || point == 270 ? 1 : 0);
    showSupervisionInputs(me(), keyFirstDraw, 0);
    EXPECT_EQ(row(2), "SKN 1=Op  SKN 2=Cl  ");
    EXPECT_EQ(row(3), "KKN 1=Op  KKN 2=Op  ");
    EXPECT_EQ(row(4), "Buff.1=Op Buff.2=Cl ");
    input(IN_MAX_LOAD, 1);
    input(IN_FULL_LOAD, 0);
    input(IN_MIN_LOAD, 1);
    showSupervisionInputs(me(), keyDown, 1);
    EXPECT_EQ(row(2), "Max. pressure(PH)=1 ");
    EXPECT_EQ(row(3), "Fulload press(PF)=0 ");
    input(IN_RECALL_SWITCH, 0);
    input(IN_RECALL_UP, 1);
    input(IN_RECALL_DOWN, 0);
    input(IN_RECALL_SAFETY_CIRCUIT, 1);
    showSupervisionInputs(me(), keyFirstDraw, 2);
    EXPECT_EQ(row(2), padded("Recall switch=ACT"));
    EXPECT_EQ(row(3), padded("Up=ACT    Down=INACT"));
    EXPECT_EQ(row(4), padded("Safety circuit=ACT"));

    // By number: Down from 1 wraps to the limit, Up at the limit back to 1.
    for (int i = 0; i < 300 && row(1).rfind("Id 1=", 0) != 0; ++i) showIoById(me(), keyUp, 1);
    ASSERT_EQ(row(1).rfind("Id 1=", 0), 0u) << row(1);
    input(268, 1);
    showIoById(me(), keyDown, 1);
    EXPECT_EQ(row(1), "Id 268=1  Id 269=0  ");
    EXPECT_EQ(row(4).rfind("Id 274=", 0), 0u);
    for (int i = 0; i < 267; ++i) showIoById(me(), keyDown, 1);
    EXPECT_EQ(row(1).rfind("Id 1=", 0), 0u);
    output(4, 1);
    showIoById(me(), keyUp, 0);
    EXPECT_EQ(row(2), "Id 4=1  Id 5=0      ");
}

}  // namespace
