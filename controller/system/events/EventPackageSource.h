// The source of one event package (no include guard): included once by the package's source, after the
// package's header, with EVENT_PACKAGE_TABLE naming the package's table. It defines the functions of every
// event type of the table and checks at compile time that each identifier is the package's number times
// 100 plus an index 1..99 and that no identifier is taken twice in the package.
#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include EVENT_PACKAGE_TABLE

namespace {

// The rows of the table: the package's number, or an event's identifier.
struct EventPackageRow {
    bool isPackage;
    int number;
};
#define EVENT_PACKAGE(number) {true, number},
#define EVENT(ev, identifier, ...) {false, identifier},
constexpr EventPackageRow EVENT_PACKAGE_ROWS[] = {
#include EVENT_PACKAGE_TABLE
};

constexpr int EVENT_PACKAGE_SIZE = 100;
constexpr int EVENT_LAST_INDEX = 99;

constexpr int packageRows() {
    int count = 0;
    for (const EventPackageRow& row : EVENT_PACKAGE_ROWS) count += row.isPackage;
    return count;
}
static_assert(packageRows() == 1, EVENT_PACKAGE_TABLE ": the table names its package once, EVENT_PACKAGE(number)");

constexpr bool inPackage(int identifier) {
    for (const EventPackageRow& row : EVENT_PACKAGE_ROWS) {
        if (!row.isPackage) continue;
        const int index = identifier - row.number * EVENT_PACKAGE_SIZE;
        return index >= 1 && index <= EVENT_LAST_INDEX;
    }
    return true;  // no package to check against: reported above
}

constexpr int eventsWithIdentifier(int identifier) {
    int count = 0;
    for (const EventPackageRow& row : EVENT_PACKAGE_ROWS) count += !row.isPackage && row.number == identifier;
    return count;
}

#define EVENT(ev, identifier, ...)                                                                                 \
    static_assert(inPackage(identifier), #ev ": the identifier lies outside its package (package * 100 + 1..99)"); \
    static_assert(eventsWithIdentifier(identifier) == 1, #ev ": the identifier is taken twice in its package");
#include EVENT_PACKAGE_TABLE

}  // namespace

#undef EVENT_PACKAGE_TABLE
