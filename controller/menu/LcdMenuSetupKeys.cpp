// The setup-file parameter keys: a line's key picks a parameter field, its value is checked and stored.
// Values are read strictly: a whole decimal number (blanks around it allowed) that fits its field and the
// range of what it later indexes; anything else is refused and the line counts as not accepted.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenu.h"
#include "controller/menu/LcdMenuSetupKeys.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

// The range a value must lie in besides its field's own range.
enum class Limit : uint8_t {
    ANY,
    FLOOR,                  // floors 0..10, 0 none
    NODE,                   // floor nodes 1..16, 0 none
    CHAIN_POSITION,         // positions 1..16 of the node chain, 0 not in the chain
    DOOR_SIDE,              // 0 second side, 1 main side
    DOOR_TYPE,              // the rows of the door-type table
    DOOR_RULE,              // selective door rules 0..3
    LANGUAGE,               // 1 English, the only language
    INPUT_FUNCTION,         // codes of the input-function table
    OUTPUT_FUNCTION,        // codes of the output-function table
    FLOOR_INPUT_FUNCTION,   // an input function, or the code the floor table reads "Open Door" as
    FLOOR_OUTPUT_FUNCTION,  // an output function, or the code the floor table drives "Gong" and its kin by
    PROGRAMMABLE_INPUT,     // an input function, or the first code after the table plus a standard input
    PROGRAMMABLE_OUTPUT,    // an output function, or the first code after the table plus a standard output
    INPUT_POINT,
    OUTPUT_POINT,
};

struct Range {
    int64_t min;
    int64_t max;
};

constexpr int64_t LAST_IO_POINT = 304;  // input and output points 0..304
constexpr int64_t LAST_FLOOR = FLOOR_SLOTS - 1;
constexpr int64_t LAST_NODE = FLOOR_NODE_ENTRIES - 1;
constexpr int64_t LAST_DOOR_RULE = 3;
constexpr int64_t ENGLISH = 1;
constexpr int FIRST_NODE = 1;
constexpr int FIRST_SLOT = 0;
constexpr int LAST_SLOT = 14;

constexpr Range limitRange(Limit limit) {
    switch (limit) {
        case Limit::ANY:
            return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
        case Limit::FLOOR:
            return {0, LAST_FLOOR};
        case Limit::NODE:
            return {0, LAST_NODE};
        case Limit::CHAIN_POSITION:
            return {0, LAST_NODE};
        case Limit::DOOR_SIDE:
            return {0, 1};
        case Limit::DOOR_TYPE:
            return {DOOR_TYPE_NONE, LAST_DOOR_TYPE};
        case Limit::DOOR_RULE:
            return {0, LAST_DOOR_RULE};
        case Limit::LANGUAGE:
            return {ENGLISH, ENGLISH};
        case Limit::INPUT_FUNCTION:
            return {0, INPUT_FUNCTION_COUNT - 1};
        case Limit::OUTPUT_FUNCTION:
            return {0, OUTPUT_FUNCTION_COUNT - 1};
        case Limit::FLOOR_INPUT_FUNCTION:
            return {0, INFN_STANDARD_INPUT};
        case Limit::FLOOR_OUTPUT_FUNCTION:
            return {0, OUTFN_STANDARD_OUTPUT};
        case Limit::PROGRAMMABLE_INPUT:
            return {0, INFN_STANDARD_INPUT + LAST_IO_POINT};
        case Limit::PROGRAMMABLE_OUTPUT:
            return {0, OUTFN_STANDARD_OUTPUT + LAST_IO_POINT};
        case Limit::INPUT_POINT:
            return {0, LAST_IO_POINT};
        case Limit::OUTPUT_POINT:
            return {0, LAST_IO_POINT};
    }
    return {0, 0};
}

// A parameter field: its type and where its entries lie.
enum class FieldType : uint8_t { I8, U8, I32, U32, F32, TEXT };
struct Field {
    FieldType type;
    std::byte* base;  // entry 0
    size_t stride;    // bytes from one entry to the next; the text field's size
};

template <class T>
constexpr FieldType typeOf();
template <>
constexpr FieldType typeOf<int8_t>() {
    return FieldType::I8;
}
template <>
constexpr FieldType typeOf<uint8_t>() {
    return FieldType::U8;
}
template <>
constexpr FieldType typeOf<int32_t>() {
    return FieldType::I32;
}
template <>
constexpr FieldType typeOf<uint32_t>() {
    return FieldType::U32;
}
template <>
constexpr FieldType typeOf<float>() {
    return FieldType::F32;
}

template <class T>
Field field(T& value, size_t stride = sizeof(T)) {
    return {typeOf<T>(), reinterpret_cast<std::byte*>(&value), stride};
}
template <size_t N>
Field field(char (&text)[N]) {
    return {FieldType::TEXT, reinterpret_cast<std::byte*>(text), N};
}

Range typeRange(FieldType type) {
    switch (type) {
        case FieldType::I8:
            return {INT8_MIN, INT8_MAX};
        case FieldType::U8:
            return {0, UINT8_MAX};
        case FieldType::I32:
            return {INT32_MIN, INT32_MAX};
        case FieldType::U32:
            return {0, UINT32_MAX};
        case FieldType::F32:
        case FieldType::TEXT:
            break;
    }
    return {0, 0};
}

struct SimpleKey {
    const char* key;
    Field field;
    Limit limit;
    bool readable;  // false: dumped only
};

// How a family's index picks its entry.
enum class Group : uint8_t {
    ARRAY,  // the index is the entry
    NODE,   // the floor node's entry of the node table
    CHAIN,  // the chain entry at the floor node's order number
    SLOT,   // the programmable slot's entry
};
struct Family {
    const char* name;
    Field field;
    int first;
    int last;
    Limit limit;
    Group group;
};

#define SETUP_KEY(name, limit) {#name, field(storeParam.name), Limit::limit, true},
#define SETUP_KEY_NAMED(key, name, limit) {key, field(storeParam.name), Limit::limit, true},
#define SETUP_DUMP_ONLY(name) {#name, field(storeParam.name), Limit::ANY, false},
const SimpleKey SIMPLE_KEYS[] = {
#include "controller/menu/LcdMenuSetupKeys.def"
};

#define SETUP_FAMILY(name, first, last, limit) \
    {#name, field(storeParam.name[0]), first, last, Limit::limit, Group::ARRAY},
#define SETUP_NODE_FAMILY(member, limit)                                               \
    {#member,      field(storeParam.floorNodeTable[0].member, sizeof(FloorNodeEntry)), \
     FIRST_NODE,   FLOOR_NODE_ENTRIES - 1,                                             \
     Limit::limit, Group::NODE},
#define SETUP_CHAIN_FAMILY(name, limit) \
    {#name, field(storeParam.name[0]), FIRST_NODE, FLOOR_NODE_ENTRIES - 1, Limit::limit, Group::CHAIN},
#define SETUP_SLOT_FAMILY(name, limit) \
    {#name, field(storeParam.name[0]), FIRST_SLOT, LAST_SLOT, Limit::limit, Group::SLOT},
const Family FAMILIES[] = {
#include "controller/menu/LcdMenuSetupKeys.def"
};

// Every family's indices lie inside its field.
#define SETUP_FAMILY(name, first, last, limit) \
    static_assert((first) >= 0 && (last) < std::size(storeParam.name), #name " outside its field");
#define SETUP_CHAIN_FAMILY(name, limit) \
    static_assert(std::extent_v<decltype(ParameterRecords::name)> == FLOOR_NODE_ENTRIES, #name " outside its field");
#define SETUP_SLOT_FAMILY(name, limit) \
    static_assert(LAST_SLOT < std::extent_v<decltype(ParameterRecords::name)>, #name " outside its field");
#include "controller/menu/LcdMenuSetupKeys.def"

constexpr size_t TEXT_FIELD_CHARACTERS = sizeof storeParam.ordr - 1;

// --- reading values ---
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The number between the blanks around it; a leading '+' is taken as the C reader takes it.
std::string_view numberText(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

bool readInteger(std::string_view text, int64_t& value) {
    const std::string_view number = numberText(text);
    if (number.empty()) return false;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    return error == std::errc{} && stop == end;
}

bool readReal(std::string_view text, float& value) {
    const std::string_view number = numberText(text);
    if (number.empty()) return false;
    double wide = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, wide, std::chars_format::general);
    if (error != std::errc{} || stop != end || !std::isfinite(wide)) return false;
    if (std::fabs(wide) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(wide);
    return true;
}

template <class T>
void put(std::byte* at, T value) {
    std::memcpy(at, &value, sizeof value);
}
template <class T>
T get(const std::byte* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Stores the value into the entry, or refuses it (false) and leaves the entry as it was.
bool storeValue(const Field& f, std::byte* at, Limit limit, const char* value) {
    if (f.type == FieldType::TEXT) {
        const size_t length = std::min(std::strlen(value), TEXT_FIELD_CHARACTERS);
        std::memcpy(at, value, length);
        at[length] = std::byte{0};
        return true;
    }
    if (f.type == FieldType::F32) {
        float real = 0.0f;
        if (!readReal(value, real)) return false;
        put(at, real);
        return true;
    }
    int64_t integer = 0;
    if (!readInteger(value, integer)) return false;
    const Range own = typeRange(f.type);
    const Range wanted = limitRange(limit);
    if (integer < std::max(own.min, wanted.min) || integer > std::min(own.max, wanted.max)) return false;
    switch (f.type) {
        case FieldType::I8:
            put(at, static_cast<int8_t>(integer));
            break;
        case FieldType::U8:
            put(at, static_cast<uint8_t>(integer));
            break;
        case FieldType::I32:
            put(at, static_cast<int32_t>(integer));
            break;
        case FieldType::U32:
            put(at, static_cast<uint32_t>(integer));
            break;
        case FieldType::F32:
        case FieldType::TEXT:
            break;
    }
    return true;
}

std::byte* entryOf(const Field& f, int index) { return f.base + static_cast<size_t>(index) * f.stride; }

// The chain entry of floor node `node`: the flrId entry at its order number; null outside the chain table.
std::byte* chainEntry(const Field& f, int node) {
    const int position = storeParam.floorNodeTable[node].flrOrdr;
    if (position < 0 || position >= FLOOR_NODE_ENTRIES) return nullptr;
    return entryOf(f, position);
}

std::byte* familyEntry(const Family& family, int index) {
    return family.group == Group::CHAIN ? chainEntry(family.field, index) : entryOf(family.field, index);
}

// Splits "name<index>" where the index is written as "%d" writes it: digits without leading zeros.
bool splitIndexedKey(std::string_view key, std::string_view& name, int& index) {
    size_t digits = 0;
    while (digits < key.size() && key[key.size() - 1 - digits] >= '0' && key[key.size() - 1 - digits] <= '9') {
        ++digits;
    }
    constexpr size_t MAX_INDEX_DIGITS = 2;
    if (digits == 0 || digits > MAX_INDEX_DIGITS || digits == key.size()) return false;
    const std::string_view number = key.substr(key.size() - digits);
    if (number.size() > 1 && number.front() == '0') return false;
    name = key.substr(0, key.size() - digits);
    std::from_chars(number.data(), number.data() + number.size(), index);
    return true;
}

void refused(const LcdMenu* me, const char* key, const char* value) {
    LcdMenu_trace(me, "Setup line refused: %s=%s", 1, key, value);
}

// --- the dump ---
constexpr size_t DUMP_LINE_SIZE = 512;
constexpr int SLOT_KEY_COLUMNS = 7;  // slot keys are padded after their index to this many name columns

int formatValue(char* line, size_t size, int used, const Field& f, const std::byte* at) {
    char* rest = line + used;
    const size_t room = size - static_cast<size_t>(used);
    switch (f.type) {
        case FieldType::I8:
            return std::snprintf(rest, room, "%d", get<int8_t>(at));
        case FieldType::U8:
            return std::snprintf(rest, room, "%d", get<uint8_t>(at));
        case FieldType::I32:
            return std::snprintf(rest, room, "%d", get<int32_t>(at));
        case FieldType::U32:
            return std::snprintf(rest, room, "%u", get<uint32_t>(at));
        case FieldType::F32:
            return std::snprintf(rest, room, "%.2f", static_cast<double>(get<float>(at)));
        case FieldType::TEXT:
            return std::snprintf(rest, room, "%.*s", static_cast<int>(f.stride), reinterpret_cast<const char*>(at));
    }
    return 0;
}

void emitLine(void (*emit)(const char*, void*), void* context, char* line, int keyLength, const Field& f,
              const std::byte* at) {
    if (keyLength < 0 || static_cast<size_t>(keyLength) >= DUMP_LINE_SIZE) return;
    const uint32_t zero = 0;
    formatValue(line, DUMP_LINE_SIZE, keyLength, f, at ? at : reinterpret_cast<const std::byte*>(&zero));
    emit(line, context);
}

void dumpFamily(void (*emit)(const char*, void*), void* context, const Family& family, int index) {
    char line[DUMP_LINE_SIZE];
    const int nameLength = static_cast<int>(std::strlen(family.name));
    const int pad = family.group == Group::SLOT && nameLength < SLOT_KEY_COLUMNS ? SLOT_KEY_COLUMNS - nameLength : 0;
    const int keyLength = std::snprintf(line, sizeof line, "%s%d%*s=", family.name, index, pad, "");
    emitLine(emit, context, line, keyLength, family.field, familyEntry(family, index));
}

// The floor-node families node by node, or the slot families slot by slot, each index in row order.
void dumpByIndex(void (*emit)(const char*, void*), void* context, bool slots, int first, int last) {
    for (int index = first; index <= last; ++index) {
        for (const Family& family : FAMILIES) {
            const bool isSlot = family.group == Group::SLOT;
            if (family.group != Group::ARRAY && isSlot == slots) dumpFamily(emit, context, family, index);
        }
    }
}

void traceDumpLine(const char* line, void* context) {
    constexpr int8_t DUMP_LEVEL = 10;
    LcdMenu_trace(static_cast<const LcdMenu*>(context), "%s", DUMP_LEVEL, line);
}

}  // namespace

bool LcdMenu_setParameter(LcdMenu* me, const char* key, const char* value) {
    if (!key || !value) return false;
    const std::string_view wanted{key};
    for (const SimpleKey& simple : SIMPLE_KEYS) {
        if (!simple.readable || wanted != simple.key) continue;
        if (storeValue(simple.field, simple.field.base, simple.limit, value)) return true;
        refused(me, key, value);
        return false;
    }
    std::string_view name;
    int index = 0;
    if (!splitIndexedKey(wanted, name, index)) return false;
    for (const Family& family : FAMILIES) {
        if (name != family.name || index < family.first || index > family.last) continue;
        std::byte* at = familyEntry(family, index);
        if (at && storeValue(family.field, at, family.limit, value)) return true;
        refused(me, key, value);
        return false;
    }
    return false;
}

void SetupKeys_forEachDumpLine(void (*emit)(const char* line, void* context), void* context) {
    char line[DUMP_LINE_SIZE];
    for (const SimpleKey& simple : SIMPLE_KEYS) {
        const int keyLength = std::snprintf(line, sizeof line, "%s=", simple.key);
        emitLine(emit, context, line, keyLength, simple.field, simple.field.base);
    }
    for (const Family& family : FAMILIES) {
        if (family.group != Group::ARRAY) continue;
        for (int index = family.first; index <= family.last; ++index) dumpFamily(emit, context, family, index);
    }
    dumpByIndex(emit, context, false, FIRST_NODE, FLOOR_NODE_ENTRIES - 1);
    dumpByIndex(emit, context, true, FIRST_SLOT, LAST_SLOT);
}

void LcdMenu_dumpParameters(const LcdMenu* me) {
    SetupKeys_forEachDumpLine(traceDumpLine, const_cast<void*>(static_cast<const void*>(me)));
}
