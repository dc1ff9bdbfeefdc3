/*
 * Calls the menu's service functions directly, without keys or screens: saving parameters, walking
 * the floor node table, repairing the error logs and the plain accessors. The fixture puts a
 * recorder in place of the menu's own event dispatch and registers a spy as its IoInterface, so a
 * test can see which events a call sends and to whom. Tests that save set the change flags, call
 * the save, let the framework run until idle and then compare events, flags and debug lines. The
 * other tests work on the shared parameter and log tables and check them directly.
 */
#include <climits>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/ErrorLog.h"
#include "controller/supervision/ErrorState.h"
#include "controller/system/IoInterface.h"
#include "controller/system/events/Events.h"

namespace {

class LcdMenuServices : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu.ric_reactive.ops = &MENU_SPY;  // the menu's own events are recorded, not dispatched
        RiCReactive_setStarted(&menu.ric_reactive, 1);
        LcdMenu_storeIoInterface(&menu, &io.object);
        carDirection = CAR_DIRECTION_STANDING;
        actualError = ERR_NONE;
        // The list is static and outlives each test, so it is emptied last, after the setup calls
        // that might add to it.
        selfEvents().clear();
    }
    void TearDown() override {
        // The spy is a member of this class and is destroyed after TearDown, so the menu must drop
        // its pointer first.
        LcdMenu_storeIoInterface(&menu, nullptr);
        MenuTest::TearDown();
    }
    // Static because recordSelf is a plain function in an ops table and has no fixture object to
    // write to.
    static std::vector<int16_t>& selfEvents() {
        static std::vector<int16_t> ids;
        return ids;
    }
    // Negative ids are accepted but left out, so the exact list comparisons see only ids from 0
    // up.
    static int recordSelf(void*, int16_t id) {
        if (id >= 0) selfEvents().push_back(id);
        return 1;
    }
    static constexpr RiCReactiveOps MENU_SPY = {recordSelf};

    EventSpy<IoInterface> io{framework.mainTask()};
};

// The menu still gets its evMenuEditDone when both flags are 0; only the refresh and the debug
// lines are left out.
TEST_F(LcdMenuServices, SavingWithNothingChangedOnlyFinishesTheEdit) {
    LcdMenu_saveParameters(&menu);
    framework.runUntilIdle();
    EXPECT_EQ(selfEvents(), std::vector<int16_t>{evMenuEditDone_id});
    EXPECT_TRUE(io.ids.empty());
    EXPECT_TRUE(host.DebugLines().empty());
    EXPECT_EQ(actualError, ERR_NONE);
}

// One save handles both flags, the drive parameters first, and sends a single evRefresh however
// many flags were set.
TEST_F(LcdMenuServices, SavingClearsBothFlagsAndRefreshesTheParameters) {
    menu.driveParamsChanged = 1;
    menu.paramsChanged = 1;
    LcdMenu_saveParameters(&menu);
    framework.runUntilIdle();
    EXPECT_EQ(menu.driveParamsChanged, 0);
    EXPECT_EQ(menu.paramsChanged, 0);
    EXPECT_EQ(host.DebugLines(), (std::vector<std::string>{"Save Drive", "Save Params"}));
    EXPECT_EQ(io.ids, std::vector<int16_t>{evRefresh_id});
    EXPECT_EQ(selfEvents(), std::vector<int16_t>{evMenuEditDone_id});
}

// The flag stays set and no evMenuEditDone is sent, so the save is still pending and has to be
// called again once the car stands.
TEST_F(LcdMenuServices, NothingIsSavedWhileTheCarMoves) {
    carDirection = CAR_DIRECTION_UP;
    menu.paramsChanged = 1;
    LcdMenu_saveParameters(&menu);
    framework.runUntilIdle();
    EXPECT_EQ(menu.paramsChanged, 1);
    EXPECT_TRUE(selfEvents().empty());
}

// A save resets ERR_SP to ERR_NONE even though no change flag is set here, while ERR_G3 is left as
// it was.
TEST_F(LcdMenuServices, AnotherBlockingErrorStaysThroughTheSave) {
    for (const ErrorNumber error : {ErrorNumber{ERR_G3}, ErrorNumber{ERR_SP}}) {
        SCOPED_TRACE(error);
        actualError = error;
        LcdMenu_saveParameters(&menu);
        EXPECT_EQ(actualError, error == ERR_SP ? ErrorNumber{ERR_NONE} : error);
    }
}

// Node numbers run from 1 to 16, a node counts as used when its flrNo is not 0, and 0 is the
// answer when none is used. With nodes 2 and 12 in use, the first entry is 12, not the lowest
// index; Down the table from 12 the search passes 16 and comes round to 2.
TEST_F(LcdMenuServices, TheFloorNodeWalkersGoRoundTheTable) {
    EXPECT_EQ(firstFlaggedEntry(&menu), 0);
    EXPECT_EQ(nextFlaggedEntry(&menu, 5), 0);
    EXPECT_EQ(prevFlaggedEntry(&menu, 5), 0);
    storeParam.floorNodeTable[2].flrNo = 1;
    storeParam.floorNodeTable[12].flrNo = 3;
    EXPECT_EQ(firstFlaggedEntry(&menu), 12);
    EXPECT_EQ(nextFlaggedEntry(&menu, 12), 2);
    EXPECT_EQ(nextFlaggedEntry(&menu, 2), 12);
    EXPECT_EQ(prevFlaggedEntry(&menu, 2), 12);
    EXPECT_EQ(prevFlaggedEntry(&menu, 12), 2);
    storeParam.floorNodeTable[12].flrNo = 0;
    EXPECT_EQ(nextFlaggedEntry(&menu, 2), 2);  // the only node in use finds itself
    storeParam.floorNodeTable[1].flrNo = 1;
    storeParam.floorNodeTable[16].flrNo = 1;
    EXPECT_EQ(nextFlaggedEntry(&menu, 16), 1);
    EXPECT_EQ(prevFlaggedEntry(&menu, 1), 16);
}

TEST_F(LcdMenuServices, AWalkFromNoNodeSearchesTheWholeTable) {
    storeParam.floorNodeTable[3].flrNo = 1;
    storeParam.floorNodeTable[5].flrNo = 2;
    storeParam.floorNodeTable[16].flrNo = 3;
    struct Case {
        int node;
        int next;
        int prev;
    };
    // Upwards from node 1 on, downwards from node 16 on.
    const Case cases[] = {{0, 3, 16}, {-1, 3, 16}, {17, 3, 16}, {INT_MIN, 3, 16}, {INT_MAX, 3, 16}};
    // The INT_MIN and INT_MAX rows matter because stepping one node from them before a range check
    // would overflow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(nextFlaggedEntry(&menu, c.node), c.next);
        EXPECT_EQ(prevFlaggedEntry(&menu, c.node), c.prev);
    }
}

TEST_F(LcdMenuServices, RepairClearsOnlyImpossibleLogEntries) {
    // The repair keeps one number past the catalogue's last and erases those above it.
    constexpr ErrorNumber KEPT = ERROR_NUMBER_LAST + 1;
    errorLog[0] = ErrorLogEntry{KEPT + 1, 5, 3, 2, 0.5f};
    warningLog[3] = ErrorLogEntry{KEPT, 5, 3, 2, 0.5f};
    infoLog[30] = ErrorLogEntry{0xFFFFFFFFu, 5, 4, 2, 0.5f};  // -1 as a signed number
    LcdMenu_repairErrorLogs();
    EXPECT_EQ(errorLog[0].errorNumber, 0u);
    EXPECT_EQ(errorLog[0].phase, ERROR_LOG_PHASE_IDLE);
    EXPECT_EQ(errorLog[0].time, 0u);
    EXPECT_EQ(warningLog[3].errorNumber, KEPT);
    // The comparison is signed: 0xFFFFFFFF counts as -1, which is not above the limit, so the
    // entry stays.
    EXPECT_EQ(infoLog[30].errorNumber, 0xFFFFFFFFu);
}

TEST_F(LcdMenuServices, TheAccessorsKeepTheirAttributes) {
    EXPECT_EQ(LcdMenu_getUserLevel(&menu), 3u);
    LcdMenu_setUserLevel(&menu, 1);
    EXPECT_EQ(LcdMenu_getUserLevel(&menu), 1u);
    EXPECT_EQ(LcdMenu_setCommissioningTravel(&menu, 2), 2u);
    // Only the value 1 counts as commissioning travel; the 2 stored just before is returned by the
    // setter but reads as 0 here.
    EXPECT_EQ(LcdMenu_isCommissioningTravel(&menu), 0u);
    LcdMenu_setCommissioningTravel(&menu, 1);
    EXPECT_EQ(LcdMenu_isCommissioningTravel(&menu), 1u);
    LcdMenu_setParameterCount(&menu, 7);
    EXPECT_EQ(menu.parametersLoaded, 7u);
    EXPECT_EQ(LcdMenu_setParametersChanged(&menu, 1), 1);
    EXPECT_EQ(menu.paramsChanged, 1);
    EXPECT_STREQ(dateStamp(), "20010310");
}

}  // namespace
