// Log-in page 3.1 and the user levels: the codes of the settings table, wrong and cancelled entries, the wait
// that grows after repeated wrong codes, a fresh entry on every visit, and the automatic log-out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "controller/menu/LcdMenuLogInCodes.h"
#include "controller/menu/tests/MenuSystemFixture.h"

namespace {

const std::string BLANK(20, ' ');

class LogIn : public MenuSystemTest {
protected:
    void SetUp() override {
        MenuSystemTest::SetUp();
        passWelcome();
    }
    // From the operating screen of a logged-out user to page 3.1.
    void openLogInPage() {
        menu().userLevel = 1;
        tap(IN_KEY_OK);
        tap(IN_KEY_DOWN);
        tap(IN_KEY_DOWN);
        tap(IN_KEY_OK);
        ASSERT_EQ(menu().MenuPageRegion_subState, 132);
    }
    // Each digit chosen with Up from "0" and confirmed with OK.
    void enter(const char* code) {
        for (const char* digit = code; *digit; ++digit) {
            for (char d = '0'; d < *digit; ++d) tap(IN_KEY_UP);
            tap(IN_KEY_OK);
        }
    }
    static std::string wrongCode() {
        std::string code = "0000";
        for (int n = 0; n < 10000; ++n) {
            code = std::to_string(10000 + n).substr(1);
            const bool used = std::any_of(std::begin(LOG_IN_CODES), std::end(LOG_IN_CODES),
                                          [&](const LogInCode& c) { return code == c.code; });
            if (!used) break;
        }
        return code;
    }
    int32_t menuState() { return menu().MenuPageRegion_subState; }
    std::string row3() {
        std::string text = row(3);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
};

TEST_F(LogIn, EachCodeOfTheSettingsGivesItsLevelAndEndsOnTheCommissioningMenu) {
    for (const LogInCode& code : LOG_IN_CODES) {
        SCOPED_TRACE(testing::Message() << "level " << code.level);
        openLogInPage();
        EXPECT_EQ(row(1), "Log In           3.1");
        EXPECT_EQ(row(2), "Enter PIN code      ");
        EXPECT_EQ(row(3), "----                ");
        EXPECT_EQ(menu().userLevel, 0u);
        enter(code.code);
        EXPECT_EQ(menu().userLevel, code.level);
        EXPECT_EQ(row3(), code.level == 2 ? "PIN code accepted" : "You are a Superuser");
        tap(IN_KEY_ESC);  // ignored during the second
        EXPECT_EQ(ticksUntilRow(1, "Commissioning      4", 20), 10);
        tap(IN_KEY_ESC);
    }
    // No code ever reaches the trace or the display.
    for (const std::string& line : host.DebugLines()) {
        for (const LogInCode& code : LOG_IN_CODES) EXPECT_EQ(line.find(code.code), std::string::npos) << line;
    }
}

TEST_F(LogIn, AWrongCodeLogsOutAndReturnsToTheLogInMenu) {
    openLogInPage();
    enter(wrongCode().c_str());
    EXPECT_EQ(row3(), "Wrong PIN code");
    EXPECT_EQ(menu().userLevel, 1u);
    EXPECT_EQ(ticksUntilRow(1, "Log In             3", 20), 10);
    // Each OK starts the next position at "0": a position not chosen stays "-" and matches no code.
    tap(IN_KEY_OK);
    tap(IN_KEY_UP);
    tap(IN_KEY_UP);
    EXPECT_EQ(row3(), "2---");
    tap(IN_KEY_OK);
    tap(IN_KEY_UP);
    EXPECT_EQ(row3(), "21--");
    tap(IN_KEY_OK);
    tap(IN_KEY_OK);
    EXPECT_EQ(row3(), "21--");
    tap(IN_KEY_OK);
    EXPECT_EQ(row3(), "Wrong PIN code");
}

TEST_F(LogIn, EscTakesBackTheLastDigitAndAtTheFirstPositionLogsOut) {
    openLogInPage();
    tap(IN_KEY_UP);
    tap(IN_KEY_OK);
    tap(IN_KEY_UP);
    tap(IN_KEY_UP);
    tap(IN_KEY_OK);
    tap(IN_KEY_UP);
    EXPECT_EQ(row3(), "121-");
    tap(IN_KEY_ESC);
    EXPECT_EQ(row3(), "1---");
    tap(IN_KEY_ESC);
    EXPECT_EQ(row3(), "----");
    EXPECT_EQ(menuState(), 132);
    tap(IN_KEY_ESC);
    EXPECT_EQ(row3(), "Wrong PIN code");
    EXPECT_EQ(menu().userLevel, 1u);
    EXPECT_EQ(menuState(), 134);
}

// A half-typed entry left by a log-out on the page never shows again.
TEST_F(LogIn, EveryVisitStartsWithAFreshEntry) {
    openLogInPage();
    tap(IN_KEY_UP);
    tap(IN_KEY_UP);
    tap(IN_KEY_OK);
    tap(IN_KEY_UP);
    ASSERT_EQ(row3(), "21--");
    menu().userLevel = 1;  // as the automatic log-out sets it
    fw.tick(10);
    EXPECT_EQ(menuState(), 134);
    EXPECT_NE(ticksUntilRow(1, "Log In             3", 20), -1);
    tap(IN_KEY_OK);
    EXPECT_EQ(row3(), "----");
    tap(IN_KEY_UP);
    EXPECT_EQ(row3(), "1---");
}

TEST_F(LogIn, FromTheFifthWrongCodeInARowTheNextTryWaitsLonger) {
    struct Case {
        int wrongCodes;  // in a row, this one included; rising
        int waitTicks;
        const char* message;
    };
    const Case cases[] = {
        {1, 10, "Wrong PIN code"},        {4, 10, "Wrong PIN code"},       {5, 20, "Wrong PIN, wait 2s"},
        {6, 40, "Wrong PIN, wait 4s"},    {9, 320, "Wrong PIN, wait 32s"}, {10, 600, "Wrong PIN, wait 60s"},
        {11, 600, "Wrong PIN, wait 60s"},
    };
    const std::string wrong = wrongCode();
    const Case* next = std::begin(cases);
    for (int n = 1; next != std::end(cases); ++n) {
        SCOPED_TRACE(testing::Message() << n << " wrong codes");
        openLogInPage();
        enter(wrong.c_str());
        int waitTicks = -1;
        if (n == next->wrongCodes) {
            EXPECT_EQ(row3(), next->message);
            tap(IN_KEY_OK);  // keys do not shorten the wait
            waitTicks = next->waitTicks;
            ++next;
        }
        const int waited = ticksUntilRow(1, "Log In             3", 700);
        if (waitTicks >= 0) {
            EXPECT_EQ(waited, waitTicks);
        }
        tap(IN_KEY_ESC);
    }
    // A right code ends the series: the next wrong one waits one second again.
    openLogInPage();
    enter(LOG_IN_CODES[0].code);
    EXPECT_NE(ticksUntilRow(1, "Commissioning      4", 20), -1);
    tap(IN_KEY_ESC);
    openLogInPage();
    enter(wrong.c_str());
    EXPECT_EQ(row3(), "Wrong PIN code");
    EXPECT_EQ(ticksUntilRow(1, "Log In             3", 20), 10);
}

// Every way off page 3.1 ends on its menu after a wait of its own and gives back the page's triggerless step;
// the long wait after repeated wrong codes ends with its state, so a refusal without a wrong code that follows
// it waits one second.
TEST_F(LogIn, EveryWayOffThePageWaitsItsOwnTimeAndGivesBackTheTriggerlessStep) {
    enum class Leave { RIGHT_CODE, WRONG_CODE, ESC, LOG_OUT };
    struct Case {
        const char* name;
        int wrongCodesBefore;  // in a row, each waited out, before the visit
        Leave leave;
        const char* topMenu;
        int waitTicks;
    };
    const Case cases[] = {
        {"a right code", 0, Leave::RIGHT_CODE, "Commissioning      4", 10},
        {"a wrong code", 0, Leave::WRONG_CODE, "Log In             3", 10},
        {"ESC at the first digit", 0, Leave::ESC, "Log In             3", 10},
        {"a log-out on the page", 0, Leave::LOG_OUT, "Log In             3", 10},
        {"a log-out after the long wait of the fifth wrong code", 5, Leave::LOG_OUT, "Log In             3", 10},
    };
    const std::string wrong = wrongCode();
    auto nullConfigs = [&] { return menu().ric_reactive.status & RiCReactive_NULL_CONFIGS_MASK; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < c.wrongCodesBefore; ++n) {
            openLogInPage();
            enter(wrong.c_str());
            ASSERT_NE(ticksUntilRow(1, "Log In             3", 700), -1);
            tap(IN_KEY_ESC);
        }
        const uint32_t nullConfigsBefore = nullConfigs();
        openLogInPage();
        switch (c.leave) {
            case Leave::RIGHT_CODE:
                enter(LOG_IN_CODES[0].code);
                break;
            case Leave::WRONG_CODE:
                enter(wrong.c_str());
                break;
            case Leave::ESC:
                tap(IN_KEY_ESC);
                break;
            case Leave::LOG_OUT:
                menu().userLevel = 1;  // as the automatic log-out sets it; the page's step sees it at the next event
                ASSERT_NE(fw.ticksUntil([&] { return menuState() != 132; }, 20), -1);
                break;
        }
        EXPECT_EQ(ticksUntilRow(1, c.topMenu, 700), c.waitTicks);
        tap(IN_KEY_ESC);
        EXPECT_EQ(menuState(), 99);
        EXPECT_EQ(nullConfigs(), nullConfigsBefore);
    }
}

// Screens that redraw themselves keep the light on but do not keep the user logged in.
TEST_F(LogIn, OnlyRealKeysPostponeTheAutomaticLogOut) {
    constexpr int LIGHT_TICKS = 12000;    // 20 minutes
    constexpr int LOG_OUT_TICKS = 72000;  // 2 hours
    fw.tick(LIGHT_TICKS / 2);
    LcdMenu_keepDisplayLit(&menu());
    // The light period started at power-up, before the welcome screen passed.
    EXPECT_EQ(fw.ticksUntil([&] { return host.Output(OUT_DISPLAY_LIGHT) == 0; }, LIGHT_TICKS),
              LIGHT_TICKS / 2 - WELCOME_TICKS);
    LcdMenu_keepDisplayLit(&menu());
    EXPECT_EQ(host.Output(OUT_DISPLAY_LIGHT), 1);
    for (int i = 0; i < LOG_OUT_TICKS / LIGHT_TICKS; ++i) {
        fw.tick(LIGHT_TICKS - 1);
        LcdMenu_keepDisplayLit(&menu());
    }
    fw.tick(LOG_OUT_TICKS / LIGHT_TICKS);
    EXPECT_EQ(menu().userLevel, 1u);
}

}  // namespace
