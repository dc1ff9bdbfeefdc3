// The log-in page 3.1 of the service menu: the PIN entry `editLogIn`, the wait after an accepted code and the
// wait before the next try after a refusal, which grows after repeated wrong codes.
#include <cstring>
#include <iterator>

#include "controller/menu/LcdMenuLogInCodes.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/events/Events.h"

namespace lcdmenu {
namespace {

constexpr uint32_t ACCEPTED_WAIT_MS = 1000;
constexpr uint32_t REFUSED_WAIT_MS = 1000;
constexpr uint8_t WRONG_CODES_BEFORE_LOCK = 4;  // from the fifth wrong code in a row on, the wait doubles
constexpr uint32_t LONGEST_WAIT_MS = 60000;
constexpr uint32_t LOGGED_OUT = 1;
constexpr uint32_t SERVICE_LEVEL = 2;
constexpr int8_t PIN_LENGTH = LCDMENU_PIN_SIZE - 1;

enum LogInResult : int {
    LOG_IN_GOES_ON = 0,
    LOG_IN_REFUSED = 1,
    LOG_IN_ACCEPTED = 2,
};

void resetEntry(LcdMenu* me) { std::memcpy(me->pinEntry, TXT_PIN_IDLE, sizeof me->pinEntry); }

// The wait before the next try after the n-th wrong code in a row: one second, doubled from the fifth on.
uint32_t refusedWaitMs(uint8_t wrongCodes) {
    if (wrongCodes <= WRONG_CODES_BEFORE_LOCK) return REFUSED_WAIT_MS;
    uint32_t wait = REFUSED_WAIT_MS;
    for (uint8_t n = WRONG_CODES_BEFORE_LOCK; n < wrongCodes && wait < LONGEST_WAIT_MS; ++n) wait *= 2;
    return wait < LONGEST_WAIT_MS ? wait : LONGEST_WAIT_MS;
}

const LogInCode* matchingCode(const LcdMenu* me) {
    for (const LogInCode& code : LOG_IN_CODES) {
        if (std::memcmp(me->pinEntry, code.code, PIN_LENGTH) == 0) return &code;
    }
    return nullptr;
}

int refuse(LcdMenu* me, bool wrongCode) {
    resetEntry(me);
    me->userLevel = LOGGED_OUT;
    me->logInWaitMs = REFUSED_WAIT_MS;
    if (wrongCode) {
        if (me->wrongPinCount < UINT8_MAX) ++me->wrongPinCount;
        me->logInWaitMs = refusedWaitMs(me->wrongPinCount);
    }
    if (me->logInWaitMs > REFUSED_WAIT_MS) {
        LcdMenu_writeLine(me, 3, 1, "Wrong PIN, wait %us", static_cast<unsigned>(me->logInWaitMs / 1000));
    } else {
        LcdMenu_writeLine(me, 3, 1, "%s", TXT_PIN_WRONG);
    }
    return LOG_IN_REFUSED;
}

// The fourth digit was confirmed: the entry is compared with the codes.
int checkEntry(LcdMenu* me) {
    me->pinCursor = 0;
    const LogInCode* code = matchingCode(me);
    if (!code) return refuse(me, true);
    resetEntry(me);
    me->wrongPinCount = 0;
    me->userLevel = code->level;
    LcdMenu_writeLine(me, 3, 1, "%s", code->level == SERVICE_LEVEL ? TXT_PIN_ACCEPTED : TXT_PIN_SUPERUSER);
    return LOG_IN_ACCEPTED;
}

}  // namespace

}  // namespace lcdmenu

using namespace lcdmenu;

int editLogIn(LcdMenu* me, uint32_t key) {
    LcdMenu_writeText(me, 3, 1, TXT_BLANK_LINE);
    if (me->pinCursor < 0 || me->pinCursor >= PIN_LENGTH) me->pinCursor = 0;
    switch (key) {
        // Up: the next digit at the cursor
        case keyUp:
            me->pinDigit = me->pinDigit >= '9' || me->pinDigit < '0' ? '0' : static_cast<char>(me->pinDigit + 1);
            me->pinEntry[me->pinCursor] = me->pinDigit;
            break;
        // Down: the previous digit at the cursor
        case keyDown:
            me->pinDigit = me->pinDigit <= '0' || me->pinDigit > '9' ? '9' : static_cast<char>(me->pinDigit - 1);
            me->pinEntry[me->pinCursor] = me->pinDigit;
            break;
        // ESC: the last confirmed digit is taken back; at the first position the log-in is cancelled
        case keyEsc:
            if (me->pinCursor == 0) return refuse(me, false);
            me->pinEntry[me->pinCursor] = '-';
            me->pinEntry[me->pinCursor - 1] = '-';
            --me->pinCursor;
            break;
        // OK: the digit is confirmed; after the fourth the code is checked
        case keyOk:
            me->pinDigit = '0';
            if (++me->pinCursor == PIN_LENGTH) return checkEntry(me);
            break;
        // first draw and any other code: only the entry is drawn
        default:
            break;
    }
    LcdMenu_writeText(me, 3, 1, me->pinEntry);
    return LOG_IN_GOES_ON;
}

namespace lcdmenu {

void enterLogInState(LcdMenu* me, MenuState state) {
    controller::enterState(me->MenuPageRegion_subState, me->MenuPageRegion_active, static_cast<int32_t>(state));
    switch (state) {
        // the PIN entry: a fresh entry on every visit
        case MenuState::LogInPage:
            LcdMenu_writeLine(me, 1, 1, "Log In%14s", "3.1");
            LcdMenu_writeLine(me, 2, 1, "%s", "Enter PIN code");
            resetEntry(me);
            me->pinCursor = 0;
            me->pinDigit = '0';
            LcdMenu_writeLine(me, 3, 1, "%s", me->pinEntry);
            me->userLevel = 0;
            RiCReactive_incNullConfigs(&me->ric_reactive);
            break;
        // accepted: one second, then the Commissioning menu
        case MenuState::LogInAccepted:
            controller::scheduleTimeout(me, ACCEPTED_WAIT_MS, LcdMenu_LOG_IN_ACCEPTED_TIMEOUT);
            break;
        // refused: the wait before the next try, then the Log In menu
        case MenuState::LogInRefused:
            if (me->logInWaitMs < REFUSED_WAIT_MS) me->logInWaitMs = REFUSED_WAIT_MS;
            controller::scheduleTimeout(me, me->logInWaitMs, LcdMenu_LOG_IN_REFUSED_TIMEOUT);
            break;
        // no state of the log-in page
        case MenuState::TableRow:
        case MenuState::MenuStart:
        case MenuState::NoMenu:
            break;
    }
}

void exitLogInState(LcdMenu* me) {
    switch (menuState(me)) {
        // the PIN entry: its triggerless step
        case MenuState::LogInPage:
            RiCReactive_decNullConfigs(&me->ric_reactive);
            break;
        // accepted: its second
        case MenuState::LogInAccepted:
            controller::cancelTimeout(me, LcdMenu_LOG_IN_ACCEPTED_TIMEOUT);
            break;
        // refused: its wait; the next refusal waits one second unless a wrong code says otherwise
        case MenuState::LogInRefused:
            controller::cancelTimeout(me, LcdMenu_LOG_IN_REFUSED_TIMEOUT);
            me->logInWaitMs = REFUSED_WAIT_MS;
            break;
        // no state of the log-in page
        case MenuState::TableRow:
        case MenuState::MenuStart:
        case MenuState::NoMenu:
            break;
    }
}

int dispatchLogIn(LcdMenu* me, int16_t id) {
    switch (menuState(me)) {
        // the PIN entry: the keys go to editLogIn; the level decides after every event
        case MenuState::LogInPage:
            if (const uint32_t key = menuKeyCode(id)) {
                editLogIn(me, key);
                return 1;
            }
            if (id != RiC_NULL_EVENT_ID) return 0;
            if (me->userLevel == LOGGED_OUT) return menuTransition(me, LcdMenu_LogInRefused);
            if (me->userLevel >= SERVICE_LEVEL) return menuTransition(me, LcdMenu_LogInAccepted);
            return 0;
        // accepted: the keys are ignored for one second
        case MenuState::LogInAccepted:
            if (!controller::isTimeout(me, id, LcdMenu_LOG_IN_ACCEPTED_TIMEOUT)) return 0;
            return menuTransition(me, LcdMenu_CommissioningMenu);
        // refused: the keys are ignored until the wait ends
        case MenuState::LogInRefused:
            if (!controller::isTimeout(me, id, LcdMenu_LOG_IN_REFUSED_TIMEOUT)) return 0;
            return menuTransition(me, LcdMenu_LogInMenu);
        // no state of the log-in page
        case MenuState::TableRow:
        case MenuState::MenuStart:
        case MenuState::NoMenu:
            return 0;
    }
    return 0;
}

}  // namespace lcdmenu
