// Compile-time checks of the setup-key table against the parameter records: no key is given twice or
// looks like a family's indexed key, every field has its one row, and every parameter is in the table.
#include <string_view>

#include "controller/system/params/ParameterRecords.h"

namespace {

enum class RowKind { SIMPLE, FAMILY, NO_KEY };

struct KeyRow {
    std::string_view key;    // the key, or a family's name
    std::string_view field;  // the parameter field the row sets
    RowKind kind;
};

#define SETUP_KEY(name, limit) {#name, #name, RowKind::SIMPLE},
#define SETUP_KEY_NAMED(key, name, limit) {key, #name, RowKind::SIMPLE},
#define SETUP_DUMP_ONLY(name) {#name, #name, RowKind::SIMPLE},
#define SETUP_NO_KEY(name) {"", #name, RowKind::NO_KEY},
#define SETUP_FAMILY(name, first, last, limit) {#name, #name, RowKind::FAMILY},
#define SETUP_NODE_FAMILY(member, limit) {#member, "floorNodeTable", RowKind::FAMILY},
#define SETUP_CHAIN_FAMILY(name, limit) {#name, #name, RowKind::FAMILY},
#define SETUP_SLOT_FAMILY(name, limit) {#name, #name, RowKind::FAMILY},
constexpr KeyRow ROWS[] = {
#include "controller/menu/LcdMenuSetupKeys.def"
};

constexpr int rowsWithKey(std::string_view key) {
    int count = 0;
    for (const KeyRow& row : ROWS) count += row.kind != RowKind::NO_KEY && row.key == key;
    return count;
}

constexpr int rowsWithField(std::string_view field) {
    int count = 0;
    for (const KeyRow& row : ROWS) count += row.field == field;
    return count;
}

// Whether `key` has the form of a family's keys: its name, then a decimal index without leading zeros.
constexpr bool hasFamilyForm(std::string_view key) {
    for (const KeyRow& row : ROWS) {
        if (row.kind != RowKind::FAMILY || !key.starts_with(row.key) || key.size() == row.key.size()) continue;
        const std::string_view digits = key.substr(row.key.size());
        if (digits.size() > 1 && digits.front() == '0') continue;
        if (digits.find_first_not_of("0123456789") == std::string_view::npos) return true;
    }
    return false;
}

// The checks of one row. A simple key must not look like a family's indexed key either: the simple keys
// are tried first, so it would hide that entry.
#define CHECK_KEY(key) static_assert(rowsWithKey(key) == 1, "setup key " key " is given twice");
#define CHECK_FIELD(name) \
    static_assert(rowsWithField(#name) == 1, "parameter field " #name " has more than one setup key row");
#define CHECK_SIMPLE_KEY(key) \
    CHECK_KEY(key)            \
    static_assert(!hasFamilyForm(key), "setup key " key " has the form of a family's indexed key");
#define SETUP_KEY(name, limit) CHECK_SIMPLE_KEY(#name) CHECK_FIELD(name)
#define SETUP_KEY_NAMED(key, name, limit) \
    CHECK_SIMPLE_KEY(key)                 \
    CHECK_FIELD(name)                     \
    static_assert(std::string_view(key) != #name, "setup key " key " is its field's name: write it as SETUP_KEY");
#define SETUP_DUMP_ONLY(name) CHECK_SIMPLE_KEY(#name) CHECK_FIELD(name)
#define SETUP_NO_KEY(name) \
    CHECK_FIELD(name)      \
    static_assert(sizeof(ParameterRecords::name) > 0);
#define SETUP_FAMILY(name, first, last, limit) CHECK_KEY(#name) CHECK_FIELD(name)
#define SETUP_NODE_FAMILY(member, limit) CHECK_KEY(#member)
#define SETUP_CHAIN_FAMILY(name, limit) CHECK_KEY(#name) CHECK_FIELD(name)
#define SETUP_SLOT_FAMILY(name, limit) CHECK_KEY(#name) CHECK_FIELD(name)
#include "controller/menu/LcdMenuSetupKeys.def"

// Every field of both parameter records has a row in the key table.
#define CHECK_PARAMETER(name)                \
    static_assert(rowsWithField(#name) >= 1, \
                  "parameter " #name " has no row in the setup-key table (SETUP_NO_KEY when it takes no key)");
#define PARAM(type, name, value) CHECK_PARAMETER(name)
#define PARAM_ARRAY(type, name, count, value) CHECK_PARAMETER(name)
#define PARAM_TEXT(name, size, value) CHECK_PARAMETER(name)
#define PARAM_ROWS_NESTED
#include "controller/system/params/StoreParam.def"
#include "controller/system/params/StoreParam3.def"
#undef PARAM_ROWS_NESTED
#include "controller/system/params/ParamRowsEnd.h"

}  // namespace
