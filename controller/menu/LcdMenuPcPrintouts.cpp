// Show page 1.3 PC Printouts: what the controller prints to a connected PC, the drive printout, the trace
// level or one of the periodic printouts of the idle-print region.
#include <cstring>
#include <string>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/system/HostServices.h"
#include "controller/system/events/Events.h"

using namespace lcdmenu;

namespace {

// Steps a service user through a two-level list of printout choices on a 20-column display and
// switches the chosen one on. A key handler moves a file-wide editor state from item to item,
// looks the current item up in a constant table and draws its three rows. Drawing also loads the
// item's neighbours into the editor state, so the next key is stepped with the links of the item
// last shown. OK on an item without a deeper target executes it, and a second file-wide flag keeps
// it executed until ESC.
enum : int8_t {
    NONE = 0,
    PRINT_DRIVE = 1,  // 1.3.1 .. 1.3.5
    PRINT_DEBUG = 2,
    IO_STATUS = 3,
    MEMORY = 4,
    GROUP = 5,
    DEBUG_FIRST = 21,  // 1.3.2.1 .. 1.3.2.4
    DEBUG_BOTH = 22,
    DEBUG_ALL = 23,
    DEBUG_ID = 24,
    IO_SAFETY = 31,  // 1.3.3.1 .. 1.3.3.3
    IO_NODES = 32,
    IO_OTHERS = 33,
    MEMORY_ERRORS = 41,  // 1.3.4.1 .. 1.3.4.4
    MEMORY_INPUTS = 42,
    MEMORY_OUTPUTS = 43,
    MEMORY_OTHERS = 44,
};

constexpr uint8_t DEBUG_PRINTOUTS_ONLY = 0;
constexpr uint8_t NO_PRINTOUT = 0;

// An item: its three rows, its targets (OK none: execute; ESC none: leave) and what executing it does.
struct PrintoutItem {
    int8_t code;
    const char* word;  // row 1: the word with the number at its right end
    const char* number;
    const char* line2;
    const char* line3;
    // Item codes, not table positions, with NONE for no target. Down and up close a ring within
    // each level: down from GROUP reaches PRINT_DRIVE, and up from PRINT_DRIVE reaches GROUP.
    int8_t down, up, ok, esc;
    // Null for the items that only open a deeper level; the items whose ok is NONE all carry a
    // text.
    const char* done;  // row 3 after executing
    bool idlePrint;    // a periodic printout: debugLevel 0, printoutKind, evStartIdlePrint
    // The printout kinds are distinct across the table: 1 to 3 for I/O status, 4 to 7 for memory,
    // 8 for the group. A debug choice uses 1 to 4 as its debug level instead.
    uint8_t level;     // debugLevel of a debug or drive choice; printoutKind of a printout
    // 1 only for PRINT_DRIVE, so executing another item passes 0.
    uint8_t drivePrintout;
};

constexpr const char* SHOW = "Show";
constexpr const char* PC_PRINTOUTS = "PC Printouts";
constexpr const char* DEBUG = "Print debug";
constexpr const char* DEBUG_LEVEL = "Select debug level";
constexpr const char* IO = "I/O status";
constexpr const char* CONTENT = "Content in memory";

// NOTE: rows 1 to 3 of every item and every execution text fit 20 columns.
constexpr PrintoutItem ITEMS[] = {
    {PRINT_DRIVE, SHOW, "1.3.1", PC_PRINTOUTS, "Print drive", PRINT_DEBUG, GROUP, NONE, NONE, "Drive is printed", false,
     0, 1},
    {PRINT_DEBUG, SHOW, "1.3.2", PC_PRINTOUTS, "Print debug", IO_STATUS, PRINT_DRIVE, DEBUG_FIRST, NONE, nullptr, false,
     0, 0},
    {IO_STATUS, SHOW, "1.3.3", PC_PRINTOUTS, IO, MEMORY, PRINT_DEBUG, IO_SAFETY, NONE, nullptr, false, 0, 0},
    {MEMORY, SHOW, "1.3.4", PC_PRINTOUTS, CONTENT, GROUP, IO_STATUS, MEMORY_ERRORS, NONE, nullptr, false, 0, 0},
    {GROUP, SHOW, "1.3.5", PC_PRINTOUTS, "Group control", PRINT_DRIVE, MEMORY, NONE, NONE, "Group Inform. shown ", true,
     8, 0},
    {DEBUG_FIRST, DEBUG, "1.3.2.1", DEBUG_LEVEL, "Only 1st level", DEBUG_BOTH, DEBUG_ID, NONE, PRINT_DEBUG,
     "1st lvl debug shown", false, 1, 0},
    {DEBUG_BOTH, DEBUG, "1.3.2.2", DEBUG_LEVEL, "1st and 2nd level", DEBUG_ALL, DEBUG_FIRST, NONE, PRINT_DEBUG,
     "1st 2nd level shown", false, 2, 0},
    {DEBUG_ALL, DEBUG, "1.3.2.3", DEBUG_LEVEL, "All debug levels", DEBUG_ID, DEBUG_BOTH, NONE, PRINT_DEBUG,
     "All debug's shown", false, 3, 0},
    {DEBUG_ID, DEBUG, "1.3.2.4", DEBUG_LEVEL, "Only id number      ", DEBUG_FIRST, DEBUG_ALL, NONE, PRINT_DEBUG,
     "Only Id number shown", false, 4, 0},
    {IO_SAFETY, PC_PRINTOUTS, "1.3.3.1", IO, "Safety circuit", IO_NODES, IO_OTHERS, NONE, IO_STATUS,
     "Safety circuit shown", true, 1, 0},
    {IO_NODES, PC_PRINTOUTS, "1.3.3.2", IO, "Nodes", IO_OTHERS, IO_SAFETY, NONE, IO_STATUS, "Nodes are shown", true, 2,
     0},
    {IO_OTHERS, PC_PRINTOUTS, "1.3.3.3", IO, "Others", IO_SAFETY, IO_NODES, NONE, IO_STATUS, "Others shown", true, 3,
     0},
    {MEMORY_ERRORS, PC_PRINTOUTS, "1.3.4.1", CONTENT, "Error log", MEMORY_INPUTS, MEMORY_OTHERS, NONE, MEMORY,
     "Error log is shown", true, 4, 0},
    {MEMORY_INPUTS, PC_PRINTOUTS, "1.3.4.2", CONTENT, "Extra inputs", MEMORY_OUTPUTS, MEMORY_ERRORS, NONE, MEMORY,
     "Inputs Shown        ", true, 5, 0},
    {MEMORY_OUTPUTS, PC_PRINTOUTS, "1.3.4.3", CONTENT, "Extra outputs", MEMORY_OTHERS, MEMORY_INPUTS, NONE, MEMORY,
     "Outputs Shown       ", true, 6, 0},
    {MEMORY_OTHERS, PC_PRINTOUTS, "1.3.4.4", CONTENT, "Others", MEMORY_ERRORS, MEMORY_OUTPUTS, NONE, MEMORY,
     "Others shown", true, 7, 0},
};

// A null text counts as fitting, because an item that cannot be executed has no execution text.
constexpr bool fits(const char* text) { return !text || std::char_traits<char>::length(text) <= LCD_COLUMNS; }
constexpr bool allFit() {
    for (const PrintoutItem& item : ITEMS) {
        if (std::char_traits<char>::length(item.word) + std::char_traits<char>::length(item.number) > LCD_COLUMNS ||
            !fits(item.line2) || !fits(item.line3) || !fits(item.done)) {
            return false;
        }
    }
    return true;
}
// Checked at compile time, so a table text that is too long stops the build.
static_assert(allFit());

// Keeps its value between calls, so the position in the list lasts from one key to the next.
EditorState printouts = screenState(PRINT_DRIVE);
bool executed = false;  // the current item was executed: the keys but ESC execute it again

const PrintoutItem* findItem(int8_t code) {
    for (const PrintoutItem& item : ITEMS) {
        if (item.code == code) return &item;
    }
    return nullptr;
}

void drawHeading(LcdMenu* me, const PrintoutItem& item) {
    // The number is right-aligned in what the word leaves free: after "Show" the field is 20 - 4 =
    // 16 wide, so "1.3.1" ends in column 20.
    LcdMenu_writeLine(me, 1, 1, "%s%*s", item.word, LCD_COLUMNS - static_cast<int>(std::strlen(item.word)),
                      item.number);
    LcdMenu_writeLine(me, 2, 1, "%s", item.line2);
    writeRow(me, 3, item.line3);
}

void drawItem(const PrintoutItem& item, LcdMenu* me) {
    drawHeading(me, item);
    // These links must match the item on display, as the next LcdMenu_stepItem works from them.
    printouts.nextItem = item.down;
    printouts.prevItem = item.up;
    printouts.enterItem = item.ok;
    printouts.backItem = item.esc;
}

void execute(LcdMenu* me, const PrintoutItem& item) {
    // Items that only lead to a deeper level have nothing to execute.
    if (!item.done) return;
    // The group printout shows its whole heading again.
    if (item.code == GROUP) drawHeading(me, item);
    writeRow(me, 3, item.done);
    if (item.idlePrint) {
        // Both fields are set before the start event is sent. Each execution overwrites debug
        // level, printout kind and drive printout together, so a new choice replaces the former
        // one.
        me->debugLevel = DEBUG_PRINTOUTS_ONLY;
        me->printoutKind = item.level;
        controller::send(me, evStartIdlePrint_create());
    } else {
        // For PRINT_DRIVE the level is 0, which leaves just the drive printout on; DEBUG_ALL sets
        // level 3 and clears the printout kind.
        me->debugLevel = item.level;
        me->printoutKind = NO_PRINTOUT;
    }
    PlatformSetDrivePrintout(item.drivePrintout);
}

}  // namespace

void editPcPrintouts(LcdMenu* me, uint32_t key) {
    if (!me) return;
    if (key == keyEsc) {
        executed = false;
        // ESC on a second-level item goes back to its parent, for example from IO_NODES to
        // IO_STATUS; on a first-level item, whose esc is NONE, it leaves the page.
        if (LcdMenu_stepItem(printouts, key) == EditorStep::LEAVE) {
            // The state outlives the page, so it is put back to the first item for the next visit.
            printouts.item = PRINT_DRIVE;
            LcdMenu_editDone(me);
        }
    } else if (executed) {
        // The key is not passed to the editor, so the item cannot change while it is executed.
        if (const PrintoutItem* item = findItem(printouts.item)) execute(me, *item);
        return;
    } else if (LcdMenu_stepItem(printouts, key) == EditorStep::OK_WITHOUT_ENTER) {
        // Only noted here; the execution follows below, after the heading is drawn, so that its
        // text replaces row 3.
        executed = true;
    }
    const PrintoutItem* item = findItem(printouts.item);
    if (!item) {
        LcdMenu_trace(me, "printouts: no item %d", 1, printouts.item);
        printouts.item = PRINT_DRIVE;
        // Cleared so that the fallback item is only shown, not executed. The lookup that follows
        // succeeds because the table has a PRINT_DRIVE row.
        executed = false;
        item = findItem(printouts.item);
    }
    drawItem(*item, me);
    if (executed) execute(me, *item);
}
