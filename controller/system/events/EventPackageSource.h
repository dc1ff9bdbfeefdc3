// The source of one event package (no include guard): included once by the package's source, after the
// package's header, with EVENT_PACKAGE_TABLE naming the package's table. It defines the functions of every
// event type of the table and checks at compile time that each identifier is the package's number times
// 100 plus an index 1..99 and that no identifier is taken twice in the package.
#include "controller/system/events/EventTableDefine.h"

#define EVENT EV_DEFINE
#include EVENT_PACKAGE_TABLE

namespace {

#define EVENT(ev, identifier, ...) identifier,
constexpr int EVENT_PACKAGE_IDENTIFIERS[] = {
#include EVENT_PACKAGE_TABLE
};

constexpr int EVENT_PACKAGE_SIZE = 100;
constexpr int EVENT_LAST_INDEX = 99;

constexpr bool eventInPackage(int identifier, int package) {
    const int index = identifier - package * EVENT_PACKAGE_SIZE;
    return index >= 1 && index <= EVENT_LAST_INDEX;
}

constexpr int eventsWithIdentifier(int identifier) {
    int count = 0;
    for (const int taken : EVENT_PACKAGE_IDENTIFIERS) count += taken == identifier;
    return count;
}

#define EVENT_PACKAGE(number) constexpr int EVENT_PACKAGE_NUMBER = number;
#define EVENT(ev, identifier, ...)                                                          \
    static_assert(eventInPackage(identifier, EVENT_PACKAGE_NUMBER),                         \
                  #ev ": the identifier lies outside its package (package * 100 + 1..99)"); \
    static_assert(eventsWithIdentifier(identifier) == 1, #ev ": the identifier is taken twice in its package");
#include EVENT_PACKAGE_TABLE

}  // namespace

#undef EVENT_PACKAGE_TABLE
