/*
 * Checks the menu as part of the whole elevator system: its links to the other parts, its state
 * after start-up and the parameter lines that come from the host. SystemFixture supplies a system
 * that already runs, so no test starts the menu itself. SetParameter hands a line in, and the
 * framework runs until idle before a test looks at storeParam, the count or the display.
 */
#include <string>

#include "controller/menu/LcdMenu.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/params/ParameterRecords.h"
#include "testsupport/SystemFixture.h"

namespace {

using LcdMenuInTheSystem = SystemFixture;

TEST_F(LcdMenuInTheSystem, TheMenuIsLinkedBothWaysAndStarted) {
    LcdMenu& menu = sys.system->lcdMenu;
    EXPECT_EQ(LcdMenu_getIoInterface(&menu), &sys.system->ioInterface);
    EXPECT_EQ(LcdMenu_getGroupControl(&menu), &sys.system->groupControl);
    EXPECT_EQ(LcdMenu_getBattery(&menu), &sys.system->battery);
    EXPECT_EQ(LcdMenu_getElevatorControl(&menu), &sys.system->elevatorControl);
    EXPECT_EQ(LcdMenu_getControlFunction(&menu), &sys.system->controlFunction);
    EXPECT_EQ(LcdMenu_getSupervision(&menu), &sys.system->supervision);
    EXPECT_EQ(sys.system->ioInterface.itsLcdMenu, &menu);
    EXPECT_EQ(sys.system->supervision.itsLcdMenu, &menu);
    EXPECT_TRUE(LcdMenu_isInRoot(&menu));
    EXPECT_EQ(menu.MenuPageRegion_active, 180);
    EXPECT_EQ(menu.KeyRepeatRegion_active, 4);
    EXPECT_EQ(LcdMenu_getUserLevel(&menu), 3u);
}

TEST_F(LcdMenuInTheSystem, SetupLinesFromTheHostSetOnlyValidValues) {
    struct Case {
        const char* key;
        const char* value;
        int8_t selective;
    };
    // The cases share one stored value, so their order matters: the first stores 2, the next three
    // must leave that 2 alone, and the last shows that a blank before the 3 is accepted.
    const Case cases[] = {
        {"DrSelctv", "2", 2}, {"DrSelctv", "7", 2}, {"DrSelctv", "x", 2}, {"drselctv", "1", 2}, {"DrSelctv", " 3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        sys.entry.SetParameter(c.key, c.value);
        fw.runUntilIdle();
        EXPECT_EQ(storeParam.DrSelctv, c.selective);
    }
}

TEST_F(LcdMenuInTheSystem, OnTheOperatingScreenOnlyAcceptedLinesAreCounted) {
    LcdMenu& menu = sys.system->lcdMenu;
    menu.operatingRegionA_subState = 14;  // the operating screen
    // Two of the five count: locCB=2, and DrR=4 in spite of its line end. The other three are
    // refused, so locCB keeps its 2.
    const char* const lines[][2] = {
        {"locCB", "2"}, {"locCB", "300"}, {"noSuchKey", "1"}, {"DrR", "4\r\n"}, {"lang", "3"}};
    // The simulated installation would put its own door type back at once.
    simulatedInstallationImposed = false;
    for (const auto& line : lines) sys.entry.SetParameter(line[0], line[1]);
    fw.runUntilIdle();
    simulatedInstallationImposed = true;
    EXPECT_EQ(host.DisplayRow(2), "PARAMETERS-#2       ");
    EXPECT_EQ(menu.parametersLoaded, 2u);
    EXPECT_EQ(storeParam.locCB, 2);
    EXPECT_EQ(storeParam.DrR, 4);
    EXPECT_EQ(storeParam.lang, 1);
}

}  // namespace
