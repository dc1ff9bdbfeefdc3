// The service menu's tree as a person walks it with the panel keys: the top menus and their user-level gates,
// every page of every top menu, the page pattern, the save prompts, page 2.6 Store and the menu's start.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/supervision/ErrorState.h"

namespace {

const std::string BLANK(20, ' ');
const std::string YES_NO = "____Yes\x04____No\x03_____";

class MenuPages : public MenuSystemTest {
protected:
    // Presses the keys of `keys`, one at a time: O OK, U Up, D Down, E ESC.
    void keys(const std::string& sequence) {
        for (char key : sequence) {
            switch (key) {
                case 'O':
                    tap(IN_KEY_OK);
                    break;
                case 'U':
                    tap(IN_KEY_UP);
                    break;
                case 'D':
                    tap(IN_KEY_DOWN);
                    break;
                case 'E':
                    tap(IN_KEY_ESC);
                    break;
                default:
                    FAIL() << "no key " << key;
            }
        }
    }
    // Rows 1 and 2 without their trailing blanks.
    std::string heading() { return trimmed(row(1)) + " | " + trimmed(row(2)); }
    static std::string trimmed(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    int32_t menuState() { return menu().MenuPageRegion_subState; }
    size_t traced(const std::string& text) {
        const std::vector<std::string> lines = host.DebugLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
    }
};

TEST_F(MenuPages, TheKeysWalkTheTopMenusAndTheirGatesAtEveryLevel) {
    struct Case {
        uint32_t level;
        const char* keys;
        const char* heading;
    };
    const Case cases[] = {
        {1, "O", "Show               1 | "},
        {1, "OD", "Commands           2 | "},
        {1, "ODD", "Log In             3 | "},
        {1, "ODDD", "Settings           5 | "},
        {1, "ODDDD", "Show               1 | "},
        {1, "OU", "Settings           5 | "},
        {1, "OUU", "Log In             3 | "},
        {1, "ODO", "Commands         2.1 | Car destination"},
        {1, "ODOU", "Commands         2.5 | Extra"},
        {1, "ODOUD", "Commands         2.1 | Car destination"},
        {1, "ODOE", "Commands           2 | "},
        {1, "OUO", "Settings         5.1 | Time Date"},
        {1, "OUOU", "Settings         5.1 | Time Date"},
        {1, "OUOD", "Settings         5.1 | Time Date"},
        {1, "OUOOE", "Settings         5.1 | Time Date"},  // its editor runs; ESC returns to the page
        {1, "OUOOEE", "Settings           5 | "},          // nothing changed: no save question
        {2, "OU", "Advanced           6 | "},
        {2, "ODD", "Commissioning      4 | "},
        {2, "ODDD", "Settings           5 | "},
        {2, "ODDDD", "Advanced           6 | "},
        {2, "ODDU", "Commands           2 | "},
        {2, "ODOU", "Commands         2.8 | Advanced"},
        {2, "ODOUUU", "Commands         2.6 | Store"},
        {2, "OUUO", "Settings         5.1 | Time Date"},
        {2, "OUUOU", "Settings         5.9 | Extra"},
        {2, "OUUOD", "Settings         5.2 | Language"},
        {4, "ODDO", "Commissioning    4.1 | Airbleed"},
        {4, "ODDOU", "Commissioning    4.8 | UCM Test"},
        {4, "OUO", "Advanced         6.1 | Set drive"},
        {4, "OUOU", "Advanced         6.6 | Traffic ctrl"},
    };
    passWelcome();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " keys " << c.keys);
        menu().userLevel = c.level;
        keys(c.keys);
        EXPECT_EQ(heading(), c.heading);
        EXPECT_EQ(row(3), BLANK);
        // Back to the operating screen for the next case.
        for (int i = 0; i < 4 && menuState() != 99; ++i) keys("E");
        ASSERT_EQ(menuState(), 99);
        ASSERT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    }
}

// The tree as its table holds it: the top menus, and every page with the name of its menu.
struct TreeMenu {
    std::string name;
    std::string heading;  // row 1: the menu's word with its number at the right end
};
const TreeMenu TREE_MENUS[] = {
#define TOP_MENU(name, state, word, number, ...) \
    {#name, word + std::string(20 - std::string(word).size() - std::string(number).size(), ' ') + number},
#include "controller/menu/LcdMenuTree.def"
};
struct TreePage {
    std::string menu;
    std::string number;
    std::string title;
    bool logIn;  // the log-in page: its keys enter a PIN
};
const TreePage TREE_PAGES[] = {
#define PAGE(name, state, kind, menu, number, title, ...) {#menu, number, title, std::string(#kind) == "LOG_IN"},
#include "controller/menu/LcdMenuTree.def"
};

// The pages of `menu` in the order of their numbers (1.1, 1.2, ...).
std::vector<TreePage> pagesOf(const std::string& menu) {
    std::vector<TreePage> pages;
    std::copy_if(std::begin(TREE_PAGES), std::end(TREE_PAGES), std::back_inserter(pages),
                 [&](const TreePage& page) { return page.menu == menu; });
    auto own = [](const TreePage& page) { return std::stoi(page.number.substr(page.number.find_last_of('.') + 1)); };
    std::sort(pages.begin(), pages.end(), [&](const TreePage& a, const TreePage& b) { return own(a) < own(b); });
    return pages;
}

// Each ring of pages of the tree seen with Down, then once more backwards with Up; every page's OK runs its
// screen, ESC there returns to the page, and ESC from a page returns to its top menu. The pages' own screens
// come later: each shows its heading until ESC.
TEST_F(MenuPages, EveryPageOfTheTreeCanBeWalkedTo) {
    auto page = [&] {
        const std::string first = trimmed(row(1));
        return first.substr(first.find_last_of(' ') + 1) + " " + trimmed(row(2));
    };
    passWelcome();
    for (const TreeMenu& top : TREE_MENUS) {
        SCOPED_TRACE(top.name);
        const std::vector<TreePage> pages = pagesOf(top.name);
        ASSERT_FALSE(pages.empty());
        if (pages.front().logIn) continue;  // below
        // A logged-in user reaches every other top menu with Down from the Show menu.
        keys("O");
        for (size_t i = 0; i < std::size(TREE_MENUS) && trimmed(row(1)) != top.heading; ++i) keys("D");
        ASSERT_EQ(trimmed(row(1)), top.heading);
        keys("O");
        for (const TreePage& expected : pages) {
            EXPECT_EQ(page(), expected.number + " " + expected.title);
            const std::string shown = heading();
            // Its screen runs and ESC returns to the page (No on the question of page 2.6; on page 6.3 the first
            // ESC confirms the count of devices shown). The door command
            // returns by itself after its result; the reset of 2.4.1 would log out (CommandScreensTest).
            if (expected.number == "2.3") {
                keys("O");
                fw.tick(6);
            } else if (expected.number != "2.4") {
                keys(expected.number == "2.6" ? "OU" : expected.number == "6.3" ? "OEE" : "OE");
            }
            EXPECT_EQ(heading(), shown);
            keys("D");
        }
        EXPECT_EQ(page(), pages.front().number + " " + pages.front().title);  // the ring closes
        for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
            keys("U");
            EXPECT_EQ(page(), it->number + " " + it->title);
        }
        keys("E");
        EXPECT_EQ(trimmed(row(1)), top.heading);
        keys("E");
        ASSERT_EQ(menuState(), 99);
    }
    // The log-in page is the Log In menu's only page (logged out).
    menu().userLevel = 1;
    keys("ODDO");
    EXPECT_EQ(heading(), "Log In           3.1 | Enter PIN code");
}

TEST_F(MenuPages, LeavingThePagesOfATopMenuAsksToSaveChangedParameters) {
    struct Case {
        const char* toPage;  // keys from the operating screen
        int32_t saveState;   // 0: no question
        const char* topMenu;
    };
    const Case cases[] = {
        {"OO", 114, "Show               1"},    {"ODDO", 111, "Commissioning      4"},
        {"ODDDO", 108, "Settings           5"}, {"OUO", 105, "Advanced           6"},
        {"ODO", 0, "Commands           2"},
    };
    passWelcome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toPage);
        menu().paramsChanged = 1;
        keys(c.toPage);
        keys("E");
        if (c.saveState != 0) {
            EXPECT_EQ(menuState(), c.saveState);
            EXPECT_EQ(row(1), "Save parameters?    ");
            EXPECT_EQ(row(2), BLANK);
            EXPECT_EQ(row(3), YES_NO);
            keys("OE");  // ignored
            EXPECT_EQ(menuState(), c.saveState);
            keys("U");  // No
        }
        EXPECT_EQ(trimmed(row(1)), c.topMenu);
        EXPECT_EQ(menu().paramsChanged, 1);  // No keeps the flags
        keys("E");
    }
    // Yes saves at once while the car stands; the operating screen has its '*' no more.
    const size_t saves = traced("Save Params");
    keys("OOE");
    keys("D");
    EXPECT_EQ(trimmed(row(1)), "Show               1");
    EXPECT_EQ(menu().paramsChanged, 0);
    EXPECT_EQ(traced("Save Params"), saves + 1);
    EXPECT_EQ(actualError, ERR_NONE);
    // Nothing changed: ESC passes the save state without drawing anything.
    keys("OE");
    EXPECT_EQ(trimmed(row(1)), "Show               1");
}

TEST_F(MenuPages, ASaveWaitsForTheCarToStand) {
    passWelcome();
    menu().driveParamsChanged = 1;
    keys("OOE");
    carDirection = CAR_DIRECTION_UP;
    keys("D");
    EXPECT_EQ(row(2), "Saving, wait..      ");
    fw.tick(25);
    EXPECT_EQ(row(2), "Saving, wait..      ");
    EXPECT_EQ(menu().driveParamsChanged, 1);
    keys("UDOE");  // the keys do nothing while it waits
    EXPECT_EQ(menuState(), 114);
    carDirection = CAR_DIRECTION_STANDING;
    EXPECT_NE(ticksUntilRow(1, "Show               1", 10), -1);
    EXPECT_EQ(menu().driveParamsChanged, 0);
}

TEST_F(MenuPages, StoreAsksEvenWhenNothingChangedAndSavesBoth) {
    passWelcome();
    keys("ODOUUU");
    ASSERT_EQ(heading(), "Commands         2.6 | Store");
    keys("O");
    EXPECT_EQ(row(1), "Commands       2.6.1");
    EXPECT_EQ(row(2), "Save parameters?    ");
    EXPECT_EQ(row(3), YES_NO);
    keys("EO");  // consumed, ignored
    EXPECT_EQ(row(2), "Save parameters?    ");
    keys("U");  // No: the page again
    EXPECT_EQ(heading(), "Commands         2.6 | Store");

    menu().paramsChanged = 1;
    menu().driveParamsChanged = 1;
    const size_t drives = traced("Save Drive");
    keys("OD");
    EXPECT_EQ(heading(), "Commands         2.6 | Store");
    EXPECT_EQ(menu().paramsChanged, 0);
    EXPECT_EQ(menu().driveParamsChanged, 0);
    EXPECT_EQ(traced("Save Drive"), drives + 1);
    EXPECT_EQ(actualError, ERR_NONE);
    // The Commands pages need no save question.
    keys("E");
    EXPECT_EQ(trimmed(row(1)), "Commands           2");
}

TEST_F(MenuPages, TheMenuStartsThreeSecondsAfterPowerUpOrAfterTheLastEsc) {
    fw.tick(10);
    keys("O");  // the welcome screen passes; the menu is not open yet
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
    EXPECT_EQ(menuState(), 180);
    // Up held while ESC is pressed: the service level.
    host.Click(IN_KEY_UP, 1);
    fw.runUntilIdle();
    keys("E");
    host.Click(IN_KEY_UP, 0);
    fw.runUntilIdle();
    EXPECT_EQ(menu().userLevel, 2u);
    EXPECT_EQ(fw.ticksUntil([&] { return menuState() == 99; }, 40), 30);
    keys("O");
    EXPECT_EQ(trimmed(row(1)), "Show               1");
}

TEST_F(MenuPages, OkInTheDetailViewOpensNoMenu) {
    passWelcome();
    menu().alarmShown = 1;
    keys("D");
    ASSERT_EQ(menu().operatingRegionA_active, 24);
    keys("O");
    EXPECT_EQ(menuState(), 99);
    EXPECT_TRUE(LcdMenu_isInOperatingScreen(&menu()));
}

}  // namespace
