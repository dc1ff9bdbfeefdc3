// The Advanced editors 6.1 and 6.3 to 6.6 run by hand: key sequences, the rows they leave and the values they
// store, the out-of-service rule, and the guards against bad values (table values checked before they index,
// no node twice in the chain, no half-configured node, floors within the per-floor arrays, names within the
// tables).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controller/car/ControlFunction.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/ErrorState.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// The drive behind the drive services: values by index, the writes it got, the indexes it refuses.
struct FakeDrive {
    std::map<uint32_t, float> values;
    std::vector<std::pair<uint32_t, float>> writes;
    std::vector<uint32_t> refused;
    int floorLabelRefreshes = 0;
};
FakeDrive* drive = nullptr;

class AdvancedEditors : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        actualError = ERR_NONE;
        me().itsGroupControl = &group.object;
        me().itsSupervision = &supervision.object;
        me().itsIoInterface = &io.object;
        me().itsControlFunction = &control;
        me().debugLevel = 1;
        drive = &fakeDrive;
        services = *HostServices_installed();
        services.readDriveFloat = [](uint32_t index) { return drive->values[index]; };
        services.readDriveByte = [](uint32_t index) { return static_cast<uint8_t>(drive->values[index]); };
        services.readDriveLong = [](uint32_t index) { return static_cast<int32_t>(drive->values[index]); };
        services.writeDriveParam = [](uint32_t index, float value) {
            for (uint32_t refused : drive->refused) {
                if (refused == index) return false;
            }
            drive->writes.emplace_back(index, value);
            drive->values[index] = value;
            return true;
        };
        services.refreshFloorLabels = [] { ++drive->floorLabelRefreshes; };
        hostServices = HostServices_installed();
        HostServices_install(&services);
        // Every editor keeps its state for the life of the process: each test starts them from their first item.
        for (LcdMenuOperation op : {LcdMenu_setDriveEditor, LcdMenu_antiCreepEditor, LcdMenu_floorNodeEditor,
                                    LcdMenu_ioPages, LcdMenu_trafficSystemEditor}) {
            leave(op);
        }
        for (const char* sub : {"O", "DO", "UO"}) {
            keys(LcdMenu_ioPages, "F");
            keys(LcdMenu_ioPages, sub);
            leave(LcdMenu_ioPages);
        }
        ParameterRecords_setDefaults();
        actualError = ERR_NONE;
        me().paramsChanged = me().driveParamsChanged = 0;
        spy.clear();
        group.clear();
        supervision.clear();
        io.clear();
        host.ClearRecords();
    }
    void TearDown() override {
        HostServices_install(hostServices);
        actualError = ERR_NONE;
        MenuTest::TearDown();
    }

    LcdMenu& me() { return spy.object; }
    // Calls `op` for each key of `sequence`: F first draw, U Up, D Down, O OK, E ESC.
    void keys(LcdMenuOperation op, const std::string& sequence) {
        for (char key : sequence) {
            const uint32_t code = key == 'F'   ? keyFirstDraw
                                  : key == 'U' ? keyUp
                                  : key == 'D' ? keyDown
                                  : key == 'O' ? keyOk
                                               : keyEsc;
            op(&me(), code);
            framework.runUntilIdle();
        }
    }
    // ESC until the operation ends its visit.
    void leave(LcdMenuOperation op) {
        const size_t before = done();
        for (int i = 0; i < 12 && done() == before; ++i) keys(op, "E");
    }
    size_t done() { return spy.codes(evMenuEditDone_id).size(); }
    std::string row(int number) {
        std::string text = host.DisplayRow(number);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string rows() { return row(1) + " | " + row(2) + " | " + row(3); }
    // A function name as a row shows it, without its trailing blanks.
    static std::string name(const char* text) {
        std::string shown(text);
        shown.erase(shown.find_last_not_of(' ') + 1);
        return shown;
    }

    EventSpy<LcdMenu> spy{framework.mainTask()};
    EventSpy<GroupControl> group{framework.mainTask()};
    EventSpy<Supervision> supervision{framework.mainTask()};
    EventSpy<IoInterface> io{framework.mainTask()};
    ControlFunction control{};
    FakeDrive fakeDrive;
    HostServices services{};
    const HostServices* hostServices = nullptr;
};

struct Case {
    const char* keys;
    const char* rows;
};

// --- 6.1 Set drive ---
TEST_F(AdvancedEditors, SetDriveWalksItsTreeAndTakesTheElevatorOutOfService) {
    const Case cases[] = {
        {"F", "Advanced       6.1.1 | Set drive | Commissioned"},
        {"FU", "Advanced       6.1.6 | Set drive | Others"},
        {"FDDDDDD", "Advanced       6.1.1 | Set drive | Commissioned"},
        {"FD", "Advanced       6.1.2 | Set drive | Up params"},
        {"FDO", "Set drive    6.1.2.1 | Up params | Regulator"},
        {"FDOO", "Up params  6.1.2.1.1 | Regulator | Speed"},
        {"FDOOO", "Regulator6.1.2.1.1.1 | Speed | Amplification"},
        {"FDOOOU", "Regulator6.1.2.1.1.4 | Speed | Integration Acc"},
        {"FDOOOE", "Up params  6.1.2.1.1 | Regulator | Speed"},
        {"FDODOUUU", "Up params  6.1.2.2.4 | Trv curve | Jerk"},
        {"FDODOUUUO", "Trv curve6.1.2.2.4.1 | Jerk | J1"},
        {"FDDDO", "Set drive    6.1.4.1 | Floor params | Number of floors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(LcdMenu_setDriveEditor, c.keys);
        EXPECT_EQ(rows().substr(0, std::string(c.rows).size()), c.rows);
        EXPECT_EQ(actualError, ERR_SP);
        leave(LcdMenu_setDriveEditor);
        EXPECT_EQ(actualError, ERR_NONE);
    }
    EXPECT_EQ(group.ids.size(), std::size(cases));  // one evElevatorDisable per visit
    // Another pending error is left alone and nothing is sent.
    group.clear();
    actualError = 57;
    keys(LcdMenu_setDriveEditor, "F");
    leave(LcdMenu_setDriveEditor);
    EXPECT_EQ(actualError, 57u);
    EXPECT_TRUE(group.ids.empty());
}

TEST_F(AdvancedEditors, SetDriveStepsWrapsAndWritesTheDrive) {
    fakeDrive.values[2] = 2500;
    keys(LcdMenu_setDriveEditor, "FDOOOO");
    EXPECT_EQ(rows(), "Amplification | Act=2500 | New=2500");
    keys(LcdMenu_setDriveEditor, "U");
    EXPECT_EQ(row(3), "New=1500");
    keys(LcdMenu_setDriveEditor, "D");
    EXPECT_EQ(row(3), "New=2500");
    keys(LcdMenu_setDriveEditor, "O");
    EXPECT_EQ(row(3), "Value is not changed");
    EXPECT_EQ(me().driveParamsChanged, 0);
    keys(LcdMenu_setDriveEditor, "DO");
    EXPECT_EQ(rows(), "Amplification | Act=2400 | Value is changed");
    ASSERT_EQ(fakeDrive.writes.size(), 1u);
    EXPECT_EQ(fakeDrive.writes[0], std::make_pair(2u, 2400.0f));
    EXPECT_EQ(me().driveParamsChanged, 1);
    EXPECT_EQ(me().paramsChanged, 0);
    // A refusal keeps the value; ESC cancels, the second shows the item, the third its group.
    fakeDrive.refused = {2};
    keys(LcdMenu_setDriveEditor, "UO");
    EXPECT_EQ(rows(), "Amplification | Act=2400 | Value isn't accepted");
    keys(LcdMenu_setDriveEditor, "E");
    EXPECT_EQ(rows(), "Amplification | Act=2400 | ");
    keys(LcdMenu_setDriveEditor, "E");
    EXPECT_EQ(row(1), "Regulator6.1.2.1.1.1");
    keys(LcdMenu_setDriveEditor, "E");
    EXPECT_EQ(row(1), "Up params  6.1.2.1.1");
}

TEST_F(AdvancedEditors, SetDriveFloatStepsReachTheirBoundsAndStoreOnlyRealChanges) {
    // Integration 0.01..0.2 in steps of 0.01: up to 0.20 and on to 0.01; three decimals on the stop position.
    fakeDrive.values[4] = 0.19f;
    keys(LcdMenu_setDriveEditor, "FDOOODDO");
    EXPECT_EQ(row(3), "New=0.19");
    keys(LcdMenu_setDriveEditor, "U");
    EXPECT_EQ(row(3), "New=0.20");
    keys(LcdMenu_setDriveEditor, "U");
    EXPECT_EQ(row(3), "New=0.01");
    keys(LcdMenu_setDriveEditor, "DO");
    EXPECT_EQ(row(3), "Value is changed");
    // Acceleration 0.10: Up and Down again are no change.
    leave(LcdMenu_setDriveEditor);
    fakeDrive.writes.clear();
    fakeDrive.values[8] = 0.1f;
    keys(LcdMenu_setDriveEditor, "FDODOO");
    EXPECT_EQ(rows(), "Acceleration | Act=0.10 | New=0.10");
    keys(LcdMenu_setDriveEditor, "UDO");
    EXPECT_EQ(row(3), "Value is not changed");
    EXPECT_TRUE(fakeDrive.writes.empty());
    leave(LcdMenu_setDriveEditor);
    fakeDrive.values[20] = 0.005f;
    keys(LcdMenu_setDriveEditor, "FDODOUUOUO");
    EXPECT_EQ(rows(), "Stop position | Act=0.005 | New=0.005");
}

TEST_F(AdvancedEditors, SetDriveItemsOutsideTheDrive) {
    // Max learned speed is only shown.
    fakeDrive.values[27] = 0.63f;
    keys(LcdMenu_setDriveEditor, "FDODDOUOUO");
    EXPECT_EQ(rows(), "Max learned speed | Act=0.63 | Value is not changed");
    leave(LcdMenu_setDriveEditor);
    // Microlevelling sets the drive's relevel tolerance and both flags.
    keys(LcdMenu_setDriveEditor, "FDDDODDOUOUO");
    EXPECT_EQ(rows(), "0=No   1=Yes | Act=1 | Value is changed");
    EXPECT_EQ(storeParam.microLv, 1);
    keys(LcdMenu_setDriveEditor, "DO");
    EXPECT_EQ(fakeDrive.writes, (std::vector<std::pair<uint32_t, float>>{{59, 10.0f}, {59, 15.0f}}));
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(me().driveParamsChanged, 1);
    leave(LcdMenu_setDriveEditor);
    // Relevel on switches ControlFunction at once and sets no flag.
    me().paramsChanged = me().driveParamsChanged = 0;
    keys(LcdMenu_setDriveEditor, "FDDDODDODOUO");
    EXPECT_EQ(control.relevelOn, 1);
    EXPECT_EQ(row(3), "Value is changed");
    EXPECT_EQ(me().paramsChanged + me().driveParamsChanged, 0);
}

TEST_F(AdvancedEditors, RegulatedSpeedRefusedNearTheLearnedMaximumToggles) {
    fakeDrive.refused = {10};
    fakeDrive.values[27] = 1.0f;  // read while rgUpSpd is 0
    struct Step {
        const char* keys;
        uint8_t rgUpSpd;
        const char* rows;
    };
    // From 1.00 down to 0.90 (above 85 %): switched on at 83 %; then off again at the maximum; 0.80 is refused.
    const Step steps[] = {
        {"FDODODDODDDDDO", 1, "Regulated speed(m/s) | Act=0.83 | Value is changed"},
        {"UUUUUO", 0, "Regulated speed(m/s) | Act=1.00 | Value is changed"},
        {"DDDDDDDDDDO", 0, "Regulated speed(m/s) | Act=1.00 | Value isn't accepted"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        keys(LcdMenu_setDriveEditor, step.keys);
        EXPECT_EQ(rows(), step.rows);
        EXPECT_EQ(storeParam.rgUpSpd, step.rgUpSpd);
    }
    EXPECT_TRUE(fakeDrive.writes.empty());
    EXPECT_EQ(me().paramsChanged, 1);
}

// A speed the drive holds as a float shows as it was stored: stepped away and back it is no change.
TEST_F(AdvancedEditors, RegulatedSpeedSteppedBackIsNoChange) {
    storeParam.rgUpSpd = 1;
    fakeDrive.values[10] = 0.6f;
    keys(LcdMenu_setDriveEditor, "FDODODDO");
    EXPECT_EQ(rows(), "Regulated speed(m/s) | Act=0.60 | New=0.60");
    keys(LcdMenu_setDriveEditor, "UDO");
    EXPECT_EQ(row(3), "Value is not changed");
    EXPECT_TRUE(fakeDrive.writes.empty());
    EXPECT_EQ(me().driveParamsChanged, 0);
}

// --- 6.3 Anti creep device ---
TEST_F(AdvancedEditors, AntiCreepChoosesTheCountThenTheFunction) {
    struct Step {
        const char* keys;
        const char* rows;
    };
    storeParam.acd = 12;
    const Step steps[] = {
        {"F", "Select no of Devices | Act=1 | New=1"},
        {"D", "Select no of Devices | Act=1 | New=2"},
        {"O", "Select no of Devices | Act=2 | Value is changed"},
        {"O", "Sensor function | Act=Catch and travel | New=Catch and travel"},
        {"D", "Sensor function | Act=Catch and travel | New=Superv. Travel"},
        {"O", "Sensor function | Act=Superv. Travel | Value is changed"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        keys(LcdMenu_antiCreepEditor, step.keys);
        EXPECT_EQ(rows(), step.rows);
    }
    EXPECT_EQ(storeParam.acd, 12);  // stored when the editor is left
    keys(LcdMenu_antiCreepEditor, "O");
    EXPECT_EQ(storeParam.acd, 23);
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(done(), 1u);
    EXPECT_TRUE(supervision.ids.empty());  // the page's run tells Supervision when it is left
    const std::vector<std::string> lines = host.DebugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "acd=23  sel=100"), lines.end());
}

TEST_F(AdvancedEditors, AntiCreepKeepsOrClearsTheSetting) {
    struct Case2 {
        int8_t acd;
        const char* keys;
        int8_t stored;
        uint8_t changed;
    };
    const Case2 cases[] = {
        {0, "FOO", 0, 0},       // nothing to choose: not changed
        {21, "FUUOO", 0, 1},    // no devices
        {12, "FOOUOO", 11, 1},  // the function back to "Only travel"
        {11, "FEEEE", 11, 0},   // ESC confirms what is offered, unchanged
        {13, "FDEEEE", 23, 1},  // ESC confirms as it goes
    };
    for (const Case2& c : cases) {
        SCOPED_TRACE(c.keys);
        storeParam.acd = c.acd;
        me().paramsChanged = 0;
        const size_t before = done();
        keys(LcdMenu_antiCreepEditor, c.keys);
        EXPECT_EQ(done(), before + 1);
        EXPECT_EQ(storeParam.acd, c.stored);
        EXPECT_EQ(me().paramsChanged, c.changed);
    }
}

// --- 6.4 Floor nodes ---
class FloorNodeEditor : public AdvancedEditors {
protected:
    void SetUp() override {
        AdvancedEditors::SetUp();
        clearTable();
    }
    static void clearTable() {
        for (FloorNodeEntry& e : storeParam.floorNodeTable) e = FloorNodeEntry{0, 0, 0};
        for (uint32_t& id : storeParam.flrId) id = 0;
    }
    static void put(int node, int8_t floor, int8_t side, int8_t position) {
        storeParam.floorNodeTable[node] = FloorNodeEntry{floor, side, position};
        storeParam.flrId[position] = static_cast<uint32_t>(node);
    }
    // The chain positions 1..16 as node numbers.
    static std::vector<uint32_t> chain() {
        return std::vector<uint32_t>(std::begin(storeParam.flrId) + 1, std::end(storeParam.flrId));
    }
    static std::vector<uint32_t> chainOf(std::vector<uint32_t> nodes) {
        nodes.resize(16, 0);
        return nodes;
    }
    void op(const std::string& sequence) { keys(LcdMenu_floorNodeEditor, sequence); }
};

TEST_F(FloorNodeEditor, OpeningCompactsTheChain) {
    put(9, 1, 1, 1);
    put(10, 2, 1, 2);
    put(12, 4, 1, 4);
    op("F");
    EXPECT_EQ(rows(), "Advanced       6.4.1 | Floor | Add/change");
    EXPECT_EQ(chain(), chainOf({9, 10, 12}));
    EXPECT_EQ(storeParam.floorNodeTable[12].flrOrdr, 3);
    EXPECT_EQ(actualError, ERR_SP);
    EXPECT_EQ(group.ids, (std::vector<int16_t>{evElevatorDisable_id}));
    op("E");
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(done(), 1u);
}

TEST_F(FloorNodeEditor, AddingUsesTheNodeNumberOfTheFloorAndSide) {
    struct Add {
        const char* keys;  // from 6.4.1
        int node;
        int8_t floor;
        int8_t side;
    };
    const Add adds[] = {
        {"OUUOOUO", 11, 3, 1},  // floor 3 main side
        {"OUUODOUO", 3, 3, 0},  // floor 3 second side
        {"ODOOUO", 8, 8, 1},    // floor 8 main side
        {"ODODOUO", 16, 8, 0},  // floor 8 second side
    };
    int position = 0;
    for (const Add& add : adds) {
        SCOPED_TRACE(add.keys);
        op("F");
        op(add.keys);
        EXPECT_EQ(row(3), "Value is changed");
        const FloorNodeEntry& added = storeParam.floorNodeTable[add.node];
        EXPECT_EQ(added.flrNo, add.floor);
        EXPECT_EQ(added.flrSi, add.side);
        EXPECT_EQ(added.flrOrdr, ++position);
        EXPECT_EQ(storeParam.flrId[position], static_cast<uint32_t>(add.node));
        leave(LcdMenu_floorNodeEditor);
    }
    EXPECT_EQ(me().paramsChanged, 1);
    // The rows on the way: the floor, the side screen, the position.
    op("FOUU");
    EXPECT_EQ(row(1), "Select floor #3");
    op("O");
    EXPECT_EQ(rows(), "Floor #3 selected | Select side: | side=1 (change?)");
    op("O");
    EXPECT_EQ(rows(), "Safety circuit order | Act=1 | New=1");
}

TEST_F(FloorNodeEditor, ChangingAPositionSwapsTwoNodes) {
    put(9, 1, 1, 1);
    put(10, 2, 1, 2);
    put(11, 3, 1, 3);
    op("FOUOOUUU");  // floor 2 main side, position 2 -> 3
    EXPECT_EQ(row(3), "New=3");
    op("O");
    EXPECT_EQ(row(3), "Value is changed");
    EXPECT_EQ(chain(), chainOf({9, 11, 10}));
    EXPECT_EQ(storeParam.floorNodeTable[10].flrOrdr, 3);
    EXPECT_EQ(storeParam.floorNodeTable[11].flrOrdr, 2);
    // ESC while choosing, then the floor item.
    op("E");
    EXPECT_EQ(rows(), "Press Esc again |  | ");
    op("E");
    EXPECT_EQ(row(1), "Select floor #2");
}

TEST_F(FloorNodeEditor, ConfirmingTheSamePositionReturnsToTheFloor) {
    put(9, 1, 1, 1);
    put(10, 2, 1, 2);
    op("FOUOO");  // floor 2 main side: its position 2 is offered
    EXPECT_EQ(rows(), "Safety circuit order | Act=2 | New=2");
    op("O");  // the same position: nothing is stored and the floor is current again
    EXPECT_EQ(rows(), "Safety circuit order | Act=2 | Value is not changed");
    EXPECT_EQ(me().paramsChanged, 0);
    op("O");
    EXPECT_EQ(rows(), "Select floor #2 |  | ");
    op("O");
    EXPECT_EQ(rows(), "Floor #2 selected | Select side: | side=1 (change?)");
    // After ESC from the editing lines, OK draws the floor as well.
    op("OE");
    EXPECT_EQ(row(1), "Press Esc again");
    op("O");
    EXPECT_EQ(rows(), "Select floor #2 |  | ");
    EXPECT_EQ(chain(), chainOf({9, 10}));
}

TEST_F(FloorNodeEditor, DeletingOneNodeOrAll) {
    for (int8_t k = 1; k <= 5; ++k) put(8 + k, k, 1, k);
    op("FDOOUOO");  // delete mode, floor 2, main side
    EXPECT_EQ(rows(), "Floor #2 selected | side=1 | DELETE FloorNode ?");
    op("O");
    EXPECT_EQ(row(3), "FloorNode DELETED!!");
    EXPECT_EQ(chain(), chainOf({9, 11, 12, 13}));
    EXPECT_EQ(storeParam.floorNodeTable[10].flrNo, 0);
    EXPECT_EQ(storeParam.floorNodeTable[13].flrOrdr, 4);
    EXPECT_EQ(me().paramsChanged, 1);
    leave(LcdMenu_floorNodeEditor);
    op("FDODO");
    EXPECT_EQ(row(3), "Value is changed");
    EXPECT_EQ(chain(), chainOf({}));
    for (const FloorNodeEntry& e : storeParam.floorNodeTable) EXPECT_EQ(e.flrNo + e.flrSi + e.flrOrdr, 0);
}

TEST_F(FloorNodeEditor, FloorRingsByMode) {
    const Case cases[] = {
        {"FOD", "Select floor #8"},    // 6.4.1: 1..8
        {"FDOOD", "Select floor #8"},  // 6.4.2.1: 1..8
        {"FUOD", "Select floor #10"},  // 6.4.3: the floors the door sides and calls have room for
        {"FUODU", "Select floor #1"}, {"FUODE", "Advanced       6.4.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        op(c.keys);
        EXPECT_EQ(row(1), c.rows);
        leave(LcdMenu_floorNodeEditor);
    }
}

TEST_F(FloorNodeEditor, AddSpecialChoosesAFreeNodeNumberThenAPosition) {
    put(1, 1, 0, 1);
    put(2, 2, 0, 2);
    op("FUOUUUOO");  // floor 4, main side, choose a node
    EXPECT_EQ(rows(), "FLOOR 4 MAIN SIDE | Act=_ | New=_");
    op("U");
    EXPECT_EQ(row(3), "New=3");  // nodes 1 and 2 are in use
    op("D");
    EXPECT_EQ(row(3), "New=3");  // nothing free below
    op("D");
    op("O");
    EXPECT_EQ(row(2), "Act=3");
    op("OU");
    EXPECT_EQ(row(3), "New=3");  // the first free position
    op("O");
    EXPECT_EQ(row(3), "Value is changed");
    EXPECT_EQ(storeParam.floorNodeTable[3].flrNo, 4);
    EXPECT_EQ(chain(), chainOf({1, 2, 3}));
}

TEST_F(FloorNodeEditor, NeverAHalfConfiguredOrDuplicatedNode) {
    // OK before a position is chosen stores nothing.
    op("FOOOO");
    EXPECT_EQ(row(3), "Value is not changed");
    EXPECT_EQ(storeParam.floorNodeTable[9].flrNo, 0);
    EXPECT_EQ(storeParam.flrId[0], 0u);
    EXPECT_EQ(me().paramsChanged, 0);
    leave(LcdMenu_floorNodeEditor);
    // Node 11 (floor 3 main by rule) serves floor 5: adding floor 3 main side does not take it over.
    put(11, 5, 1, 1);
    op("FOUUOOUO");
    EXPECT_EQ(row(3), "Value isn't accepted");
    EXPECT_EQ(storeParam.floorNodeTable[11].flrNo, 5);
    EXPECT_EQ(chain(), chainOf({11}));
}

TEST_F(FloorNodeEditor, BadTableValuesIndexNothing) {
    // As a setup file or another part could leave them: positions, chain values and floors out of range.
    storeParam.floorNodeTable[9] = FloorNodeEntry{1, 1, 100};
    storeParam.floorNodeTable[10] = FloorNodeEntry{2, 1, -5};
    storeParam.floorNodeTable[11] = FloorNodeEntry{120, 1, 2};
    storeParam.flrId[1] = 200;
    storeParam.flrId[2] = 11;
    const ParameterRecords before = storeParam;
    op("F");   // compaction
    op("OO");  // floor 1 main side: its position is out of range, so it is added again
    op("OUO");
    op("E");
    op("EDOOUO");  // delete floor 2 main side
    leave(LcdMenu_floorNodeEditor);
    // Nothing beyond the two tables changed.
    const auto* first = reinterpret_cast<const char*>(&storeParam);
    const size_t tables = static_cast<size_t>(reinterpret_cast<const char*>(&storeParam.floorNodeTable) - first);
    const size_t rest = static_cast<size_t>(reinterpret_cast<const char*>(std::end(storeParam.flrId)) - first);
    const auto* copy = reinterpret_cast<const char*>(&before);
    EXPECT_EQ(0, std::memcmp(first, copy, tables));
    EXPECT_EQ(0, std::memcmp(first + rest, copy + rest, sizeof(ParameterRecords) - rest));
    for (uint32_t id : storeParam.flrId) EXPECT_LE(id, 200u);
}

// --- 6.5 IN/OUT-puts ---
TEST_F(AdvancedEditors, IoPagesRingAndTheirEditors) {
    keys(LcdMenu_ioPages, "F");
    EXPECT_EQ(rows(), "Advanced       6.5.1 | IN/OUT-puts | Extra");
    keys(LcdMenu_ioPages, "D");
    EXPECT_EQ(rows(), "Advanced       6.5.2 | IN/OUT-puts | Signals");
    keys(LcdMenu_ioPages, "D");
    EXPECT_EQ(rows(), "Advanced       6.5.3 | IN/OUT-puts | No of Cabin I/O PCB");
    keys(LcdMenu_ioPages, "DU");
    EXPECT_EQ(row(1), "Advanced       6.5.3");
    // An editor left returns to its sub-page; ESC there leaves the page.
    keys(LcdMenu_ioPages, "O");
    EXPECT_EQ(rows(), "IN/OUT-puts 6.5.3.1 | No of Cabin I/O PCB | Change no of I/O PCB");
    keys(LcdMenu_ioPages, "E");
    EXPECT_EQ(row(1), "Advanced       6.5.3");
    EXPECT_EQ(done(), 0u);
    keys(LcdMenu_ioPages, "E");
    EXPECT_EQ(done(), 1u);
}

TEST_F(AdvancedEditors, ExtraTerminalsTakeInputAndOutputFunctions) {
    const Case cases[] = {
        {"O", "IN/OUT-puts 6.5.1.1 | Extra | Control node input"},
        {"OD", "IN/OUT-puts 6.5.1.2 | Extra | Control node output"},
        {"ODDDDD", "IN/OUT-puts 6.5.1.6 | Extra | Floor node output"},
        {"ODDDDDD", "IN/OUT-puts 6.5.1.1 | Extra | Control node input"},
        {"OU", "IN/OUT-puts 6.5.1.6 | Extra | Floor node output"},
        {"ODODD", "Extra | Control node output | no 3 at P206:6"},
        {"ODOU", "Extra | Control node output | no 4 at P206:8"},
        {"ODOUE", "IN/OUT-puts 6.5.1.2 | Extra | Control node output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(LcdMenu_ioPages, "F");
        keys(LcdMenu_ioPages, c.keys);
        EXPECT_EQ(rows(), c.rows);
        leave(LcdMenu_ioPages);
    }
    // Input function 77 wraps to 0 and is stored; the same again is no change.
    storeParam.EXINCtrl[2] = 77;
    keys(LcdMenu_ioPages, "FOODO");
    EXPECT_EQ(rows(),
              "no 2 at P206:13 | Act=" + name(inputFunctionNames[77]) + " | New=" + name(inputFunctionNames[77]));
    keys(LcdMenu_ioPages, "UO");
    EXPECT_EQ(storeParam.EXINCtrl[2], 0u);
    EXPECT_EQ(row(3), "Value is changed");
    me().paramsChanged = 0;
    keys(LcdMenu_ioPages, "O");
    EXPECT_EQ(row(3), "Value is not changed");
    EXPECT_EQ(me().paramsChanged, 0);
    leave(LcdMenu_ioPages);
    // Output function 0 wraps down to 86; a code without a name shows its number.
    keys(LcdMenu_ioPages, "FODOOD");
    EXPECT_EQ(row(3), "New=" + name(outputFunctionNames[86]));
    leave(LcdMenu_ioPages);
    storeParam.EXOUTCtr[1] = 90;
    keys(LcdMenu_ioPages, "FODOO");
    EXPECT_EQ(row(2), "Act=90");
    keys(LcdMenu_ioPages, "D");
    EXPECT_EQ(row(3), "New=89");  // a step toward the names, each shown by its number
    leave(LcdMenu_ioPages);
    // An input code past the last function goes down to the last one at once.
    storeParam.EXINCtrl[2] = 90;
    keys(LcdMenu_ioPages, "FOODO");
    EXPECT_EQ(row(2), "Act=90");
    keys(LcdMenu_ioPages, "D");
    EXPECT_EQ(row(3), "New=" + name(inputFunctionNames[77]));
    leave(LcdMenu_ioPages);
}

TEST_F(AdvancedEditors, FloorNodeTerminalsWalkTheNodesInUse) {
    for (FloorNodeEntry& e : storeParam.floorNodeTable) e = FloorNodeEntry{0, 0, 0};
    storeParam.floorNodeTable[2] = FloorNodeEntry{2, 0, 1};
    storeParam.floorNodeTable[9] = FloorNodeEntry{1, 1, 2};
    storeParam.floorNodeTable[13] = FloorNodeEntry{5, 1, 3};
    const Case cases[] = {
        {"ODDDDO", "Floor node input | Floor 1 side 1  no:1 | at terminal P4:3"},
        {"ODDDDOD", "Floor node input | Floor 1 side 1  no:2 | at terminal P4:4"},
        {"ODDDDODD", "Floor node input | Floor 5 side 1  no:1 | at terminal P4:3"},
        {"ODDDDODDDD", "Floor node input | Floor 2 side 2  no:1 | at terminal P4:3"},
        {"ODDDDOU", "Floor node input | Floor 2 side 2  no:2 | at terminal P4:4"},
        {"OUO", "Floor node output | Floor 1 side 1  no:1 | at terminal P4:8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(LcdMenu_ioPages, "F");
        keys(LcdMenu_ioPages, c.keys);
        EXPECT_EQ(rows(), c.rows);
        leave(LcdMenu_ioPages);
    }
    // The value view names the node; a stored function lands in the node's elements.
    storeParam.floorNodeTable[5] = FloorNodeEntry{3, 0, 4};
    storeParam.floorNodeTable[12] = FloorNodeEntry{4, 1, 5};
    keys(LcdMenu_ioPages, "FODDDDOUUO");  // node 5 terminal 1
    EXPECT_EQ(row(1), "A5 , I-O 1, P4:3");
    keys(LcdMenu_ioPages, "UO");
    EXPECT_EQ(storeParam.EXINFlr[9], 1);
    leave(LcdMenu_ioPages);
    keys(LcdMenu_ioPages, "FOUODDDO");  // node 12 terminal 2 of the outputs
    EXPECT_EQ(row(1), "A12, I-O 2, P4:9");
    leave(LcdMenu_ioPages);
    // Without nodes OK stays on the group; a node lost while shown returns to the group.
    keys(LcdMenu_ioPages, "FODDDDO");
    for (FloorNodeEntry& e : storeParam.floorNodeTable) e = FloorNodeEntry{0, 0, 0};
    keys(LcdMenu_ioPages, "DD");
    EXPECT_EQ(row(3), "Floor node input");
    keys(LcdMenu_ioPages, "O");
    EXPECT_EQ(row(3), "Floor node input");
}

TEST_F(AdvancedEditors, SignalTypesAndCabinBoards) {
    storeParam.SgnCtrl5 = 2;
    keys(LcdMenu_ioPages, "FDOOOUO");
    EXPECT_EQ(rows(), "NC=0, NO=1, Impuls=2 | Act=2 | New=2");
    keys(LcdMenu_ioPages, "U");
    EXPECT_EQ(row(3), "New=0");
    keys(LcdMenu_ioPages, "DD");
    EXPECT_EQ(row(3), "New=1");
    leave(LcdMenu_ioPages);
    keys(LcdMenu_ioPages, "FDODOOUUUO");  // cabin node output 9
    EXPECT_EQ(rows(), "Common+ = 1,   - = 0 | Act=1 | New=1");
    leave(LcdMenu_ioPages);
    // The floor-node output group's title stands unpadded: the row ends behind it.
    keys(LcdMenu_ioPages, "FDODOD");
    EXPECT_EQ(host.DisplayRow(1), "Signals   6.5.2.2.2 ");
    EXPECT_EQ(host.DisplayRow(3), "Floor node output");
    keys(LcdMenu_ioPages, "U");
    EXPECT_EQ(host.DisplayRow(3), "Cabin node output   ");
    leave(LcdMenu_ioPages);
    keys(LcdMenu_ioPages, "FDODODOO");  // floor node output 1
    EXPECT_EQ(rows(), "Outputs Common +/- | Act=1 | New=1");
    leave(LcdMenu_ioPages);
    storeParam.grpEXIN1 = 1;
    keys(LcdMenu_ioPages, "FDOUODO");
    EXPECT_EQ(rows(), "0=No   1=Yes | Act=0 | Value is changed");
    EXPECT_EQ(storeParam.grpEXIN1, 0);
    leave(LcdMenu_ioPages);
    storeParam.CabIOPr = 2;
    keys(LcdMenu_ioPages, "FDDOOUO");
    EXPECT_EQ(rows(), "Change no of I/O PCB | Act=1 | Value is changed");
    EXPECT_EQ(storeParam.CabIOPr, 1);
    keys(LcdMenu_ioPages, "EE");
    EXPECT_EQ(row(3), "Change no of I/O PCB");
    keys(LcdMenu_ioPages, "E");
    EXPECT_EQ(row(1), "Advanced       6.5.3");
}

// --- 6.6 Traffic control ---
TEST_F(AdvancedEditors, TrafficControlSystemAndGroupPickUp) {
    const Case cases[] = {
        {"F", "Advanced       6.6.1 | Traffic ctrl | Select ctrl system"},
        {"FD", "Advanced       6.6.2 | Traffic ctrl | Group control"},
        {"FDD", "Advanced       6.6.1 | Traffic ctrl | Select ctrl system"},
        {"FDO", "Traffic ctrl 6.6.2.1 | Group control | Elevator Identity"},
        {"FDOE", "Advanced       6.6.2 | Traffic ctrl | Group control"},
        {"FDOU", "Traffic ctrl 6.6.2.3 | Group control | Solitary floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(LcdMenu_trafficSystemEditor, c.keys);
        EXPECT_EQ(rows(), c.rows);
        leave(LcdMenu_trafficSystemEditor);
    }
    storeParam.ctrlstm = 2;
    storeParam.grpPckp = 1;
    keys(LcdMenu_trafficSystemEditor, "FO");
    EXPECT_EQ(rows(), "Select ctrl system | Act=PICKUP | New=PICKUP");
    keys(LcdMenu_trafficSystemEditor, "UD");
    EXPECT_EQ(row(3), "New=ONECOL");
    keys(LcdMenu_trafficSystemEditor, "O");
    EXPECT_EQ(rows(), "Select ctrl system | Act=ONECOL | Value is changed");
    EXPECT_EQ(storeParam.grpPckp, 0);
    EXPECT_EQ(storeParam.ctrlstm, 2);
    keys(LcdMenu_trafficSystemEditor, "O");
    EXPECT_EQ(row(3), "Value is not changed");
    // The solitary floor runs 0..8.
    leave(LcdMenu_trafficSystemEditor);
    storeParam.locFlr = 8;
    keys(LcdMenu_trafficSystemEditor, "FDOUOUO");
    EXPECT_EQ(storeParam.locFlr, 0);
}

TEST_F(AdvancedEditors, IdentityChangeAsksForARestartAndKeepsEarlierChanges) {
    storeParam.elevid = 1;
    me().paramsChanged = 1;  // an earlier edit not saved yet

    keys(LcdMenu_trafficSystemEditor, "FDOO");
    keys(LcdMenu_trafficSystemEditor, "O");
    EXPECT_EQ(row(3), "Value is not changed");
    keys(LcdMenu_trafficSystemEditor, "UO");
    EXPECT_EQ(rows(), "Id changed!Shut down | the controller and | restart elevator");
    EXPECT_EQ(storeParam.elevid, 2);
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(io.ids, (std::vector<int16_t>{evRefresh_id}));
    EXPECT_EQ(fakeDrive.floorLabelRefreshes, 1);
    // Every key shows the identity item again.
    keys(LcdMenu_trafficSystemEditor, "D");
    EXPECT_EQ(row(3), "Elevator Identity");
    keys(LcdMenu_trafficSystemEditor, "D");
    EXPECT_EQ(row(3), "Loc btn on elevator");
}

// The input-function answers come from an index of the assignment: every kind of edit must reach them. Each
// row asks once (so the index is built), edits, and asks again.
TEST_F(FloorNodeEditor, InputFunctionAnswersFollowEveryKindOfEdit) {
    IoInterface asked{};
    struct Row {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> edit;
        std::function<bool()> ask;
        bool before;
        bool after;
    };
    // Programmable input functions, so that no question imposes the simulated installation's floor nodes.
    const auto assigned = [&asked](int32_t function) {
        return [&asked, function] { return IoInterface_isInputFunction(&asked, function, IO_LEVEL_ANY); };
    };
    const auto setup = [this](const char* key, const char* value) {
        return [this, key, value] { EXPECT_TRUE(LcdMenu_setParameter(&menu, key, value)); };
    };
    const Row rows[] = {
        {"setup line: floor extra input", [] {}, setup("EXINFlr9", "65"), assigned(65), false, true},
        {"setup line: floor extra input cleared", [] { storeParam.EXINFlr[9] = 65; }, setup("EXINFlr9", "0"),
         assigned(65), true, false},
        {"setup line: programmable slot", [] { storeParam3.StdInp[3] = 260; }, setup("ExInp3", "66"), assigned(66),
         false, true},
        {"setup line: programmable slot's terminal", [] { storeParam3.ExInp[4] = 67; }, setup("StdInp4", "261"),
         assigned(67), false, true},
        {"setup line: control extra input", [] {}, setup("EXINCtrl2", "68"), assigned(68), false, true},
        {"menu assignment: a floor node's input",
         [] {
             storeParam.floorNodeTable[2] = FloorNodeEntry{2, 0, 1};
             storeParam.floorNodeTable[9] = FloorNodeEntry{1, 1, 2};
             storeParam.floorNodeTable[13] = FloorNodeEntry{5, 1, 3};
             storeParam.floorNodeTable[5] = FloorNodeEntry{3, 0, 4};
             storeParam.floorNodeTable[12] = FloorNodeEntry{4, 1, 5};
         },
         [this] {
             keys(LcdMenu_ioPages, "FODDDDOUUO");  // node 5 terminal 1: "Disable Flr 1"
             keys(LcdMenu_ioPages, "UO");
             leave(LcdMenu_ioPages);
         },
         [&asked] { return IoInterface_isFloorInputFunction(&asked, INFN_DISABLE_FLR_1, IO_LEVEL_ANY, 3, 0); }, false,
         true},
        {"floor-node edit: the node is deleted",
         [] {
             for (int8_t k = 1; k <= 5; ++k) put(8 + k, k, 1, k);
             storeParam.EXINFlr[2 * 10 - 1] = 69;  // node 10: floor 2, main side
         },
         [this] {
             op("FDOOUOO");  // delete mode, floor 2, main side
             op("O");
             leave(LcdMenu_floorNodeEditor);
         },
         [&asked] { return IoInterface_isFloorInputFunction(&asked, 69, IO_LEVEL_ANY, 2, 1); }, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ParameterRecords_setDefaults();
        clearTable();
        r.prepare();
        EXPECT_EQ(r.ask(), r.before);
        r.edit();
        EXPECT_EQ(r.ask(), r.after);
    }
}

}  // namespace
