// The screen and editor operations of the service menu: the op(me, key) contract, the state every editor
// keeps, and the one item editor that runs every editor from a table of its items (the standard item machine
// and its question-chain variant).
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/menu/LcdMenu.h"

// Key codes an operation is called with: the input points of the panel keys, and 257 for the first draw.
enum LcdMenuKey : uint32_t {
    keyDown = 252,
    keyEsc = 253,
    keyFirstDraw = 257,
    keyOk = 258,
    keyUp = 259,
};

// A screen or editor operation: owns rows 1 to 3 while its page runs it; sends evMenuEditDone when finished.
using LcdMenuOperation = void (*)(LcdMenu* me, uint32_t key);

// Ends the visit of the running operation: evMenuEditDone to the menu itself (nothing for a null menu).
void LcdMenu_editDone(LcdMenu* me);
// Runs `op` for a page nested in a page (5.6.1 to 5.6.7 in 5.6): the operation's end of its visit returns
// true here instead of ending the enclosing page's run. No event is sent for it.
bool LcdMenu_runNested(LcdMenu* me, LcdMenuOperation op, uint32_t key);

// What every editor keeps for the life of the process (one set per editor; nothing is reset by the page).
// Values of every editor (i8, i32 or f32 fields) are held as double, which holds each of them exactly.
struct EditorState {
    int8_t item = 0;        // code of the current item
    int8_t nextItem = 0;    // selected by keyDown while navigating
    int8_t prevItem = 0;    // selected by keyUp while navigating
    int8_t enterItem = 0;   // selected by keyOk while navigating; 0 = OK opens the value of the item
    int8_t backItem = 0;    // selected by keyEsc while navigating; 0 = ESC leaves the editor
    uint8_t editMode = 0;   // 0 navigating, 1 changing the value of the item
    double newValue = 0.0;  // shown after "New="
    double actValue = 0.0;  // stored value when the change began, updated by a store; shown after "Act="
    double minValue = 0.0;
    double maxValue = 0.0;
    double stepValue = 0.0;
    int8_t decimals = 0;  // shown decimals, 0 to 3
};

// The flag a store sets: a parameter field or the drive.
// NONE: the value lives in another part, not in the parameters (nothing to save).
enum class EditorStoreFlag : uint8_t { PARAMS, DRIVE, NONE };

// What an item's own value-key hook did with a key in value mode.
enum class EditorKeyResult : uint8_t {
    STANDARD,  // nothing: the standard value machine takes the key
    HANDLED,   // the key is done; the value view is drawn as usual
    DRAWN,     // the key is done and the hook drew what the display shows; nothing more is drawn
};
// Returned by an item's prepare hook: the editor is left.
constexpr int8_t EDITOR_LEAVE = -1;

// One item of an editor. A standard item has a heading view (breadcrumb number, title) unless `number` is
// null (the only item of a single-value editor); in a question chain every item is a question.
struct EditorItem {
    int8_t code = 0;
    const char* number = nullptr;  // item number at the right end of row 1 ("5.4.1"); null: no heading view
    const char* title = nullptr;   // row 3 of the heading view, row 1 of the value view (the question of a chain)
    int8_t nextItem = 0;
    int8_t prevItem = 0;
    int8_t enterItem = 0;
    int8_t backItem = 0;  // in a chain: the next question (0 at its end), unless `successor` decides
    double minValue = 0.0;
    double maxValue = 0.0;
    double stepValue = 0.0;
    int8_t decimals = 0;
    const char* const* texts = nullptr;  // a value chosen from a list: the text of each index; null for numbers
    size_t textCount = 0;
    double (*load)(const LcdMenu* me) = nullptr;         // the stored value
    bool (*store)(LcdMenu* me, double value) = nullptr;  // false: the target refuses the value
    EditorStoreFlag flag = EditorStoreFlag::PARAMS;
    int8_t (*successor)(const LcdMenu* me) = nullptr;  // a chain's next question by the configuration; may be null
    // Deviations of single items (Advanced pages 6.x); null or 0 for the standard behaviour.
    const char* menuWord = nullptr;    // row 1 of this item's heading view instead of the editor's menu word
    const char* subMenu = nullptr;     // row 2 of this item's heading view instead of the editor's
    const char* valueTitle = nullptr;  // row 1 of the value view instead of the title
    // Navigating, after the item was drawn and its fields taken: its own rows, targets and bounds. Returns 0,
    // another item to draw instead, or EDITOR_LEAVE.
    int8_t (*prepare)(LcdMenu* me, EditorState& state) = nullptr;
    // Value mode: called first with every key.
    EditorKeyResult (*valueKey)(LcdMenu* me, EditorState& state, uint32_t key) = nullptr;
    // Rows 1 and 2 of the value view instead of the title and "Act=".
    void (*valueRows)(LcdMenu* me, const EditorState& state) = nullptr;
    // The text of a stored value where it is not the list text (null: the list text).
    const char* (*storedText)(const LcdMenu* me, double value) = nullptr;
};

enum class EditorKind : uint8_t { STANDARD, QUESTION_CHAIN };

// An editor: its items and its state, and the deviations from the standard machine that some editors have.
struct Editor {
    EditorState* state = nullptr;
    const EditorItem* items = nullptr;
    size_t itemCount = 0;
    int8_t initialItem = 0;
    const char* menuWord = nullptr;  // row 1 of a heading view: the menu word, the item number at its right end
    const char* subMenu = nullptr;   // row 2 of a heading view
    EditorKind kind = EditorKind::STANDARD;
    bool singleValue = false;              // ESC from the value view leaves at the second press
    bool compareWithActual = false;        // OK stores when newValue differs from actValue (not from the stored value)
    bool outOfService = false;             // the elevator leaves service while the editor is open
    bool keepItemOnLeave = false;          // leaving does not set the initial item again
    void (*leave)(LcdMenu* me) = nullptr;  // what leaving does instead of evMenuEditDone (null: evMenuEditDone)
};

// The navigating step of the item machine on `state`: Down and Up select the next and previous item, OK the
// enter item when one is set, ESC the back item when one is set. The other cases are left to the caller: OK
// without an enter item, ESC without a back item (the caller leaves), and any other code (nothing moves).
enum class EditorStep : uint8_t { MOVED, OK_WITHOUT_ENTER, LEAVE, NONE };
EditorStep LcdMenu_stepItem(EditorState& state, uint32_t key);

// Whether two values show the same with `decimals` decimals: the editors store only a value that shows changed.
bool LcdMenu_isSameShownValue(double a, double b, int8_t decimals);

// Runs one call op(me, key) of `editor` under the contract above.
void LcdMenu_runEditor(LcdMenu* me, const Editor& editor, uint32_t key);
// The text of `value` as `item` shows it, cut to fit `size` (a list index outside the list shows its number).
void LcdMenu_formatEditorValue(const EditorItem& item, double value, char* text, size_t size);

// --- Settings pages 5.1 to 5.9 and the door type page 6.2: the operations of their pages ---
void editClock(LcdMenu* me, uint32_t key);
void editLanguage(LcdMenu* me, uint32_t key);
void LcdMenu_languagePage(LcdMenu* me, uint32_t key);  // the language editor; the page takes ESC itself
void editCom1Function(LcdMenu* me, uint32_t key);
void editEmergencyEquipment(LcdMenu* me, uint32_t key);
void LcdMenu_doorSettingsEditor(LcdMenu* me, uint32_t key);
void LcdMenu_trafficControlPage(LcdMenu* me, uint32_t key);  // the nested pages 5.6.1 to 5.6.7
void LcdMenu_autoReturnEditor(LcdMenu* me, uint32_t key);
void LcdMenu_fireServiceEditor(LcdMenu* me, uint32_t key);
void LcdMenu_entranceEditor(LcdMenu* me, uint32_t key);
void LcdMenu_evacuationEditor(LcdMenu* me, uint32_t key);
void LcdMenu_autoEvacuationEditor(LcdMenu* me, uint32_t key);
void LcdMenu_disableCarCallEditor(LcdMenu* me, uint32_t key);
void LcdMenu_syncTravelEditor(LcdMenu* me, uint32_t key);
void LcdMenu_driveSettingsEditor(LcdMenu* me, uint32_t key);
void LcdMenu_tableauxEditor(LcdMenu* me, uint32_t key);
void LcdMenu_extraEditor(LcdMenu* me, uint32_t key);
void LcdMenu_doorTypeEditor(LcdMenu* me, uint32_t key);

// --- Advanced pages 6.1 and 6.3 to 6.6 (installation pages) ---
void LcdMenu_setDriveEditor(LcdMenu* me, uint32_t key);
void LcdMenu_antiCreepEditor(LcdMenu* me, uint32_t key);
// Every exit of the run of page 6.3, however it is left: evAntiCreepCommand to Supervision.
void LcdMenu_antiCreepRunLeft(LcdMenu* me);
void LcdMenu_floorNodeEditor(LcdMenu* me, uint32_t key);
void LcdMenu_ioPages(LcdMenu* me, uint32_t key);  // page 6.5: its sub-pages 6.5.1 to 6.5.3 and their editors
void LcdMenu_ioAssignEditor(LcdMenu* me, uint32_t key);
void LcdMenu_signalsEditor(LcdMenu* me, uint32_t key);
void LcdMenu_ioBoardCountEditor(LcdMenu* me, uint32_t key);
void LcdMenu_trafficSystemEditor(LcdMenu* me, uint32_t key);
