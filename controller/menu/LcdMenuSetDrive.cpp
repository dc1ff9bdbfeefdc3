// Advanced page 6.1 Set drive: the hydraulic drive's parameters, most of them in the drive itself (read and
// written by parameter index through the drive services), a few in the parameter record or in ControlFunction.
// The elevator is out of service while the editor is open.
#include <array>
#include <cstdint>
#include <string_view>

#include "controller/car/ControlFunction.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuParamFields.h"
#include "controller/menu/LcdMenuTexts.h"
#include "controller/system/HostServices.h"
#include "controller/system/params/ParameterRecords.h"

using namespace lcdmenu;

namespace {

// Used by the row 6.1.2.2.3 and by its special key handling, which must address the same drive
// parameter.
constexpr uint8_t REGULATED_SPEED_INDEX = 10;
// Only read here: item 6.1.2.3.4 shows it, and the regulated speed falls back to it when
// regulation is off.
constexpr uint8_t MAX_LEARNED_SPEED_INDEX = 27;
// Written from two places: item 6.1.4.3.1 sets it directly, and switching microlevelling
// overwrites it with one of the two tolerances below.
constexpr uint8_t RELEVEL_TOLERANCE_INDEX = 59;
constexpr float MICROLEVELLING_TOLERANCE = 10.0f;  // relevel tolerance with microlevelling on
constexpr float PLAIN_TOLERANCE = 15.0f;           // and off
constexpr double REGULATED_WINDOW = 0.85;          // a refused speed above this part of the learned maximum toggles
// Lies below REGULATED_WINDOW, so the value shown after switching on is itself outside the range
// that toggles.
constexpr double REGULATED_PART = 0.83;            // the regulated speed switched on: this part of the learned maximum
constexpr const char* YES_NO_LEGEND = "0=No   1=Yes";

// --- loads and stores ---
template <uint8_t Index>
double readFloat(const LcdMenu*) {
    // The index is a template argument so that every row gets a plain function pointer that fits
    // DriveRow::load and needs no further data.
    return PlatformReadDriveFloat(Index);
}
template <uint8_t Index>
double readByte(const LcdMenu*) {
    return PlatformReadDriveByte(Index);
}
template <uint8_t Index>
double readLong(const LcdMenu*) {
    return PlatformReadDriveLong(Index);
}
template <uint8_t Index>
bool writeFloat(LcdMenu*, double value) {
    // Hands on the drive's answer; false means that the drive refused the value.
    return PlatformWriteDriveParam(Index, static_cast<float>(value));
}
// Byte and long parameters take the value truncated toward zero.
template <uint8_t Index>
bool writeInteger(LcdMenu*, double value) {
    // The drive service takes a float for every parameter type, so the whole number is converted
    // back after the fraction is cut off: 7.9 is sent as 7.
    return PlatformWriteDriveParam(Index, static_cast<float>(static_cast<int32_t>(value)));
}

// rgUpSpd selects which drive parameter stands for the regulated speed: index 10 when it is on,
// the learned maximum when it is off.
double loadRegulatedSpeed(const LcdMenu*) {
    return PlatformReadDriveFloat(storeParam.rgUpSpd != 0 ? REGULATED_SPEED_INDEX : MAX_LEARNED_SPEED_INDEX);
}
// A speed the drive refuses but that lies just below the learned maximum switches the regulated speed on or
// off instead.
EditorKeyResult storeRegulatedSpeed(LcdMenu* me, EditorState& s, uint32_t key) {
    // Other keys, and OK on a value that looks the same at the shown number of decimals, are left
    // to the editor's standard handling.
    if (key != keyOk || LcdMenu_isSameShownValue(s.newValue, s.actValue, s.decimals)) return EditorKeyResult::STANDARD;
    // Stands on row 3 only until the drive has answered; each path below writes its own result
    // over it.
    LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_CHANGED);
    // The drive is asked first. If it accepts, regulation is marked as on, so that the next load
    // reads this parameter and not the learned maximum.
    if (PlatformWriteDriveParam(REGULATED_SPEED_INDEX, static_cast<float>(s.newValue))) {
        storeParam.rgUpSpd = 1;
        s.actValue = s.newValue;
    } else {
        const double learned = PlatformReadDriveFloat(MAX_LEARNED_SPEED_INDEX);
        // With a learned maximum of 0.80 the window runs from above 0.68 up to and including 0.80:
        // a refused 0.70 toggles, a refused 0.60 or 0.90 is reported as not accepted and changes
        // nothing.
        if (!(learned * REGULATED_WINDOW < s.newValue && s.newValue <= learned)) {
            LcdMenu_writeText(me, 3, 1, TXT_VALUE_NOT_ACCEPTED);
            return EditorKeyResult::HANDLED;
        }
        // The old flag must be read before it is overwritten, as the new actual value depends on
        // the direction. For a learned 0.80, switching on gives 0.664 and switching off gives
        // 0.80.
        const bool switchOn = storeParam.rgUpSpd == 0;
        s.actValue = switchOn ? learned * REGULATED_PART : learned;
        storeParam.rgUpSpd = switchOn ? 1 : 0;
    }
    // Both flags are set because the change touches the drive's parameters and rgUpSpd in the
    // parameter record; LcdMenu_saveParameters treats the two separately.
    me->driveParamsChanged = 1;
    me->paramsChanged = 1;
    LcdMenu_writeLine(me, 3, 1, "%s", TXT_VALUE_CHANGED);
    return EditorKeyResult::HANDLED;
}

// The learned maximum is only shown: its bounds are the value itself.
int8_t showOnly(LcdMenu*, EditorState& s) {
    // With equal bounds and a step of 0 the keys have no room to move the value. The row also has
    // no store function.
    s.minValue = s.maxValue = s.actValue;
    s.stepValue = 0;
    return 0;
}

// Relevelling is switched in ControlFunction at once; a menu without it refuses the value.
double loadRelevel(const LcdMenu* me) {
    // Without ControlFunction the item shows 0, and storeRelevel then refuses any change.
    return me->itsControlFunction ? ControlFunction_isRelevelOn(me->itsControlFunction) : 0;
}
// The setting goes to ControlFunction and not to the record or the drive, which is why its row
// carries the flag NONE.
bool storeRelevel(LcdMenu* me, double value) {
    if (!me->itsControlFunction) return false;
    ControlFunction_setRelevelOn(me->itsControlFunction, static_cast<uint8_t>(value));
    return true;
}
// Microlevelling also sets the drive's relevel tolerance; the drive's answer is not asked.
bool storeMicrolevelling(LcdMenu* me, double value) {
    // Anything but exactly 1 counts as off, here and in the tolerance below, so the flag and the
    // tolerance always agree.
    storeParam.microLv = value == 1 ? 1 : 0;
    PlatformWriteDriveParam(RELEVEL_TOLERANCE_INDEX, value == 1 ? MICROLEVELLING_TOLERANCE : PLAIN_TOLERANCE);
    // The row's own flag is DRIVE, but microLv belongs to the parameter record, so the record's
    // change flag has to be set here.
    me->paramsChanged = 1;
    return true;
}

// --- the item tree ---
// One row per item in number order. A group names rows 1 and 2 of its children's headings; an item's parent
// is the row whose number is its own without the last part, and its siblings form a ring in table order.
struct DriveRow {
    // The dotted number is more than a label: parents, rings and enter and back targets are all
    // derived from it, so a mistyped number moves the item to another place in the menu.
    const char* number;
    const char* title;
    // Being non-null is what marks a row as a group; buildItems gives an enter target only to such
    // rows.
    const char* childWord = nullptr;  // groups: row 1 of the children's headings (the menu word)
    const char* childSub = nullptr;   // groups: row 2 of the children's headings
    double minValue = 0;
    double maxValue = 0;
    double stepValue = 0;
    int8_t decimals = 0;
    // Null for groups, which have no value of their own.
    double (*load)(const LcdMenu*) = nullptr;
    // Null for groups and for the learned maximum, which is only shown.
    bool (*store)(LcdMenu*, double) = nullptr;
    // The default suits the rows kept in the drive; rows stored elsewhere name their flag
    // themselves.
    EditorStoreFlag flag = EditorStoreFlag::DRIVE;
    const char* valueTitle = nullptr;
    int8_t (*prepare)(LcdMenu*, EditorState&) = nullptr;
    // Gives a row its own key handling for the value; returning STANDARD passes the key back to
    // the editor.
    EditorKeyResult (*valueKey)(LcdMenu*, EditorState&, uint32_t) = nullptr;
};

// Leaves the value fields at their defaults, so a group has no load, no store and zero bounds.
constexpr DriveRow group(const char* number, const char* title, const char* childWord, const char* childSub) {
    return {number, title, childWord, childSub};
}
// The order in braces is minimum, maximum, step and decimals: {0.1, 1, 0.05, 2} runs from 0.10 to
// 1.00 in steps of 0.05.
struct Bounds {
    double minValue;
    double maxValue;
    double stepValue;
    int8_t decimals;
};
// The values are given by position, so a field added to or moved in DriveRow must be followed in
// all the helpers here.
template <uint8_t Index>
constexpr DriveRow floatItem(const char* number, const char* title, Bounds b) {
    return {number,     title,       nullptr,    nullptr,          b.minValue,
            b.maxValue, b.stepValue, b.decimals, readFloat<Index>, writeFloat<Index>};
}
// Reads the parameter as a byte but writes through writeInteger, so a fraction never reaches the
// drive.
template <uint8_t Index>
constexpr DriveRow byteItem(const char* number, const char* title, Bounds b, const char* valueTitle = nullptr) {
    return {number,
            title,
            nullptr,
            nullptr,
            b.minValue,
            b.maxValue,
            b.stepValue,
            b.decimals,
            readByte<Index>,
            writeInteger<Index>,
            EditorStoreFlag::DRIVE,
            valueTitle};
}
template <uint8_t Index>
constexpr DriveRow longItem(const char* number, const char* title, Bounds b) {
    return {number,     title,       nullptr,    nullptr,         b.minValue,
            b.maxValue, b.stepValue, b.decimals, readLong<Index>, writeInteger<Index>};
}
// For values that need their own load and store. The flag has no default here, since the caller
// must say which change is to be recorded.
constexpr DriveRow recordItem(const char* number, const char* title, Bounds b, double (*load)(const LcdMenu*),
                              bool (*store)(LcdMenu*, double), EditorStoreFlag flag, const char* valueTitle) {
    return {number,      title,      nullptr, nullptr, b.minValue, b.maxValue,
            b.stepValue, b.decimals, load,    store,   flag,       valueTitle};
}

constexpr Bounds YES_NO{0, 1, 1, 0};
constexpr Bounds GAIN{0.1, 1, 0.05, 2};
constexpr Bounds JERK{0.2, 10, 0.1, 1};
constexpr Bounds START_RAMP{1, 20, 1, 0};
constexpr Bounds INTEGRATION{0.01, 0.2, 0.01, 2};
constexpr Bounds LEARN_DECELERATION{0.2, 1, 0.1, 1};
constexpr Bounds LEVELLING_SPEED{0.02, 0.15, 0.01, 2};
constexpr Bounds RELEVEL_HIGH_SPEED{0.02, 0.2, 0.01, 2};
constexpr Bounds RELEVEL_LOW_SPEED{0.01, 0.05, 0.01, 2};
// A step of 0.001 needs three decimals; with two, neighbouring values would look the same.
constexpr Bounds STOP_POSITION{0.002, 0.01, 0.001, 3};
// Allows just the four values 25, 50, 75 and 100.
constexpr Bounds INSTALLATION_TRAVEL{25, 100, 25, 0};
constexpr Bounds RUN_TIME{5, 40, 5, 0};

// clang-format off
constexpr DriveRow ROWS[] = {
    group("6.1.1", "Commissioned", "Set drive", "Commissioned"),
    byteItem<0>("6.1.1.1", "Hydraulics", YES_NO),
    byteItem<1>("6.1.1.2", "Floor", YES_NO, "Floor"),
    group("6.1.2", "Up params", "Set drive", "Up params"),
    group("6.1.2.1", "Regulator", "Up params", "Regulator"),
    group("6.1.2.1.1", "Speed", "Regulator", "Speed"),
    floatItem<2>("6.1.2.1.1.1", "Amplification", {1500, 2500, 100, 0}),
    floatItem<3>("6.1.2.1.1.2", "Amplification Acc", {100, 1000, 10, 0}),
    floatItem<4>("6.1.2.1.1.3", "Integration", INTEGRATION),
    floatItem<5>("6.1.2.1.1.4", "Integration Acc", {0.1, 1, 0.1, 1}),
    group("6.1.2.1.2", "Feed forward", "Regulator", "Feed forward"),
    floatItem<6>("6.1.2.1.2.1", "Amplification", {30000, 70000, 5000, 0}),
    floatItem<7>("6.1.2.1.2.2", "Integration", GAIN),
    group("6.1.2.2", "Trv curve", "Up params", "Trv curve"),
    floatItem<8>("6.1.2.2.1", "Acceleration", GAIN),
    floatItem<9>("6.1.2.2.2", "Deceleration", GAIN),
    {"6.1.2.2.3", "Regulated speed(m/s)", nullptr, nullptr, 0, 1.5, 0.02, 2, loadRegulatedSpeed,
     writeFloat<REGULATED_SPEED_INDEX>, EditorStoreFlag::DRIVE, nullptr, nullptr, storeRegulatedSpeed},
    group("6.1.2.2.4", "Jerk", "Trv curve", "Jerk"),
    floatItem<11>("6.1.2.2.4.1", "J1", JERK),
    floatItem<12>("6.1.2.2.4.2", "J3", JERK),
    floatItem<13>("6.1.2.2.4.3", "J5", JERK),
    floatItem<14>("6.1.2.2.4.4", "J7", JERK),
    group("6.1.2.2.5", "Relevel", "Trv curve", "Relevel"),
    byteItem<15>("6.1.2.2.5.1", "Start ramp", START_RAMP),
    floatItem<16>("6.1.2.2.5.2", "High speed", RELEVEL_HIGH_SPEED),
    floatItem<17>("6.1.2.2.5.3", "Low speed", RELEVEL_LOW_SPEED),
    floatItem<18>("6.1.2.2.5.4", "High/Low SwPos start", {0.1, 0.2, 0.01, 2}),
    floatItem<19>("6.1.2.2.5.5", "High/Low SwPos travl", {0.05, 0.15, 0.01, 2}),
    floatItem<20>("6.1.2.2.5.6", "Stop position", STOP_POSITION),
    group("6.1.2.2.6", "Learn travels", "Trv curve", "Learn travels"),
    floatItem<21>("6.1.2.2.6.1", "Deceleration", LEARN_DECELERATION),
    floatItem<22>("6.1.2.2.6.2", "Levelling speed", LEVELLING_SPEED),
    group("6.1.2.3", "Hydraulics", "Up params", "Hydraulics"),
    floatItem<23>("6.1.2.3.1", "Current max speed", {24000, 29000, 100, 0}),
    byteItem<24>("6.1.2.3.2", "Installation travel", INSTALLATION_TRAVEL),
    floatItem<26>("6.1.2.3.3", "Offset current", {15000, 22000, 100, 0}),
    {"6.1.2.3.4", "Max learned speed", nullptr, nullptr, 0, 0, 0, 2, readFloat<MAX_LEARNED_SPEED_INDEX>, nullptr,
     EditorStoreFlag::DRIVE, nullptr, showOnly},
    group("6.1.3", "Down param", "Set drive", "Down param"),
    group("6.1.3.1", "Regulator", "Down param", "Regulator"),
    group("6.1.3.1.1", "Speed", "Regulator", "Speed"),
    floatItem<28>("6.1.3.1.1.1", "Amplification", {2500, 4500, 100, 0}),
    floatItem<29>("6.1.3.1.1.2", "Integration", INTEGRATION),
    group("6.1.3.1.2", "Feed forward", "Regulator", "Feed forward"),
    floatItem<30>("6.1.3.1.2.1", "Amplification", {100000, 250000, 10000, 0}),
    floatItem<31>("6.1.3.1.2.2", "Integration", GAIN),
    group("6.1.3.2", "Trv curve", "Down param", "Trv curve"),
    floatItem<32>("6.1.3.2.1", "Acceleration", GAIN),
    floatItem<33>("6.1.3.2.2", "Deceleration", GAIN),
    floatItem<34>("6.1.3.2.3", "Decel to Low at Insp", LEARN_DECELERATION),
    floatItem<35>("6.1.3.2.4", "Normal speed (m/s)", {0, 1.5, 0.02, 2}),
    floatItem<36>("6.1.3.2.5", "Rupture test factor", {0.01, 0.3, 0.01, 2}),
    floatItem<37>("6.1.3.2.6", "Low Inspection speed", {0.02, 0.08, 0.01, 2}),
    group("6.1.3.2.7", "Jerk", "Trv curve", "Jerk"),
    floatItem<38>("6.1.3.2.7.1", "J1", JERK),
    floatItem<39>("6.1.3.2.7.2", "J3", JERK),
    floatItem<40>("6.1.3.2.7.3", "J5", JERK),
    floatItem<41>("6.1.3.2.7.4", "J7", JERK),
    group("6.1.3.2.8", "Relevel", "Trv curve", "Relevel"),
    byteItem<42>("6.1.3.2.8.1", "Start ramp", START_RAMP),
    floatItem<43>("6.1.3.2.8.2", "High speed", RELEVEL_HIGH_SPEED),
    floatItem<44>("6.1.3.2.8.3", "Low speed", RELEVEL_LOW_SPEED),
    floatItem<45>("6.1.3.2.8.4", "High/Low SwPos start", {0.2, 0.3, 0.01, 2}),
    floatItem<46>("6.1.3.2.8.5", "High/Low SwPos travl", {0.15, 0.25, 0.01, 2}),
    floatItem<47>("6.1.3.2.8.6", "Stop position", STOP_POSITION),
    group("6.1.3.2.9", "Learn travels", "Trv curve", "Learn travels"),
    floatItem<48>("6.1.3.2.9.1", "Deceleration", LEARN_DECELERATION),
    floatItem<49>("6.1.3.2.9.2", "Levelling speed", LEVELLING_SPEED),
    group("6.1.3.3", "Hydraulics", "Down param", "Hydraulics"),
    floatItem<50>("6.1.3.3.1", "Current max speed", {10000, 16000, 100, 0}),
    byteItem<51>("6.1.3.3.2", "Installation travel", INSTALLATION_TRAVEL),
    floatItem<53>("6.1.3.3.3", "Offset current", {24000, 29000, 100, 0}),
    floatItem<54>("6.1.3.3.4", "Start current", {20000, 29000, 100, 0}),
    floatItem<55>("6.1.3.3.5", "Max current", {29000, 31000, 100, 0}),
    floatItem<56>("6.1.3.3.6", "Stop position", {0.005, 0.025, 0.001, 3}),
    group("6.1.4", "Floor params", "Set drive", "Floor params"),
    byteItem<57>("6.1.4.1", "Number of floors", {2, 16, 1, 0}),
    byteItem<58>("6.1.4.2", "Encoder RotDirection", YES_NO),
    group("6.1.4.3", "Relevel", "Set drive", "Relevel"),
    floatItem<RELEVEL_TOLERANCE_INDEX>("6.1.4.3.1", "Relevel tolerance", {5, 25, 1, 0}),
    recordItem("6.1.4.3.2", "Relevel on", YES_NO, loadRelevel, storeRelevel, EditorStoreFlag::NONE, YES_NO_LEGEND),
    recordItem("6.1.4.3.3", "Microlevelling", YES_NO, loadField<&StoreParam::microLv>, storeMicrolevelling,
               EditorStoreFlag::DRIVE, YES_NO_LEGEND),
    floatItem<60>("6.1.4.4", "Reset self-adjust", YES_NO),
    recordItem("6.1.4.5", "Short end floor     ", YES_NO, loadField<&StoreParam::shrtEdF>,
               storeField<&StoreParam::shrtEdF>, EditorStoreFlag::PARAMS, YES_NO_LEGEND),
    group("6.1.5", "Motor parameters", "Set drive", "Motor parameters"),
    longItem<61>("6.1.5.1", "Shortest run time", RUN_TIME),
    longItem<62>("6.1.5.2", "Longest run time", {20, 120, 5, 0}),
    longItem<63>("6.1.5.3", "Additional run time", RUN_TIME),
    group("6.1.6", "Others", "Set drive", "Others"),
    longItem<64>("6.1.6.1", "Servo frequency", {50, 150, 5, 0}),
    recordItem("6.1.6.2", "Changed param.(insp)", {0, 2, 1, 0}, loadField<&StoreParam::blckDist>,
               storeField<&StoreParam::blckDist>, EditorStoreFlag::PARAMS, nullptr),
};
// clang-format on
constexpr size_t ROW_COUNT = std::size(ROWS);
// A code is the row index plus 1, because 0 stands for no item. The limit keeps the largest code
// within 126.
static_assert(ROW_COUNT < 127, "item codes are the rows' places from 1 on and must fit a signed byte");

constexpr std::string_view parentNumber(std::string_view number) { return number.substr(0, number.rfind('.')); }
// The place of the row numbered `number`; ROW_COUNT when there is none (the top level).
constexpr size_t rowOf(std::string_view number) {
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        if (number == ROWS[i].number) return i;
    }
    return ROW_COUNT;
}
// Turns the not-found index ROW_COUNT into 0, so callers can pass on the result of a search
// without a check.
constexpr int8_t codeOf(size_t row) { return row < ROW_COUNT ? static_cast<int8_t>(row + 1) : 0; }
// Each row's parent, looked up once: the ring walks below ask for parents many times.
constexpr std::array<size_t, ROW_COUNT> PARENTS = [] {
    // Worked out at compile time from the numbers alone; a row whose parent number is missing from
    // the table lands on the top level without an error.
    std::array<size_t, ROW_COUNT> parents{};
    for (size_t i = 0; i < ROW_COUNT; ++i) parents[i] = rowOf(parentNumber(ROWS[i].number));
    return parents;
}();
constexpr size_t parentOf(size_t row) { return PARENTS[row]; }

// The sibling `step` places after `row` (before it for -1) on the ring of its parent's children.
constexpr size_t siblingOf(size_t row, int step) {
    const size_t parent = parentOf(row);
    size_t at = row;
    do {
        // ROW_COUNT is added before 1 is taken off because the index is unsigned; going back from
        // 0 thus gives the last row.
        at = step > 0 ? (at + 1) % ROW_COUNT : (at + ROW_COUNT - 1) % ROW_COUNT;
    } while (parentOf(at) != parent);
    return at;
}
// Takes the first child in table order, which is where entering a group lands. A row without
// children gives ROW_COUNT, which codeOf turns into 0.
constexpr size_t firstChildOf(size_t row) {
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        if (parentOf(i) == row) return i;
    }
    return ROW_COUNT;
}

// Joins the rows and the links derived from them into the form the editor reads. Everything is
// computed at compile time, so a changed row needs no links kept up by hand.
constexpr std::array<EditorItem, ROW_COUNT> buildItems() {
    std::array<EditorItem, ROW_COUNT> items{};
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        const DriveRow& row = ROWS[i];
        const size_t parent = parentOf(i);
        EditorItem& item = items[i];
        item.code = codeOf(i);
        item.number = row.number;
        item.title = row.title;
        // Both neighbours come from the same ring, so next and previous undo each other, and the
        // last sibling leads on to the first.
        item.nextItem = codeOf(siblingOf(i, 1));
        item.prevItem = codeOf(siblingOf(i, -1));
        // Rows with a value get 0 here, as there is no level below them.
        item.enterItem = row.childWord ? codeOf(firstChildOf(i)) : 0;
        // On the top level the parent is ROW_COUNT, so the back target becomes 0 and names no
        // item.
        item.backItem = codeOf(parent);
        item.minValue = row.minValue;
        item.maxValue = row.maxValue;
        item.stepValue = row.stepValue;
        item.decimals = row.decimals;
        item.load = row.load;
        item.store = row.store;
        item.flag = row.flag;
        // The heading comes from the parent's row, so siblings share it; the top level has no
        // parent row and takes the page's own words.
        item.menuWord = parent < ROW_COUNT ? ROWS[parent].childWord : "Advanced";
        item.subMenu = parent < ROW_COUNT ? ROWS[parent].childSub : "Set drive";
        item.valueTitle = row.valueTitle;
        item.prepare = row.prepare;
        item.valueKey = row.valueKey;
    }
    return items;
}
constexpr std::array<EditorItem, ROW_COUNT> ITEMS = buildItems();
// Checks at compile time that the first item is followed by 6.1.2 and preceded by 6.1.6. It fails
// if 6.1.1 is no longer the first row or another top-level item is put beside it, and must then be
// adapted.
static_assert(ITEMS[0].nextItem == codeOf(rowOf("6.1.2")) && ITEMS[0].prevItem == codeOf(rowOf("6.1.6")),
              "the top level is a ring");

// One state for the whole program, not one for each LcdMenu; it lasts between key calls. Code 1 is
// the first row, 6.1.1.
EditorState state{.item = 1};

// Ties the constant items to the changeable state. Both outlive every call, so the pointers kept
// here stay valid.
const Editor EDITOR{.state = &state,
                    .items = ITEMS.data(),
                    .itemCount = ITEMS.size(),
                    .initialItem = 1,
                    .menuWord = "Advanced",
                    .subMenu = "Set drive",
                    .compareWithActual = true,
                    .outOfService = true};

}  // namespace

// Called once for each key; the place in the tree and the value being edited are carried from call
// to call in `state`.
void LcdMenu_setDriveEditor(LcdMenu* me, uint32_t key) { LcdMenu_runEditor(me, EDITOR, key); }
