// The event catalogue: the identifier, the argument layout and the four functions of every event type.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controller/system/events/Events.h"
#include "framework/RiCReactive.h"

namespace {

// Only uint8_t and int32_t have a definition, so a table row with an argument of another type does
// not build here until a specialization is added for it.
template <class T>
const char* widthCode();
template <>
const char* widthCode<uint8_t>() {
    return "u8";
}
template <>
const char* widthCode<int32_t>() {
    return "i32";
}

// A value for the argument at this offset: distinct for every argument of one event, and with the sign
// bit set for an i32, so a swapped, truncated or unsigned store shows.
template <class T>
T testValue(size_t offset) {
    // The value depends on the type and offset alone, so the check after a store can compute it
    // again instead of keeping it. For offset 24 a byte gets 24 * 7 + 3 = 171 and an i32 gets
    // 0x80183048, a negative number. Because 7 is odd, different offsets below 256 give different
    // bytes.
    if constexpr (sizeof(T) == 1) {
        return static_cast<T>(offset * 7 + 3);
    } else {
        return static_cast<T>(0x80000000u | static_cast<uint32_t>(offset * 0x010203u));
    }
}

struct ArgumentLayout {
    std::string declaration;  // as the catalogue writes it, "u8 floor"
    size_t offset;
    size_t size;
};

// One catalogue row turned into data the tests can loop over. The name points to a string literal
// and roundTrip comes from a lambda without captures, so copying an entry into the vector is
// harmless.
struct GeneratedEvent {
    const char* name;
    int16_t id;
    size_t size;
    std::vector<ArgumentLayout> arguments;
    void (*roundTrip)();  // create, init, cleanup and destroy with test values
};

// Used for both a created event and an initialized one. The initialized one lies in memory filled
// with 0xA5, so a header field that init leaves unwritten fails here. The first check compares
// plain addresses, because an event and its header must start at the same byte.
void expectHeader(const RiCEvent* header, const void* event, int16_t id, RiCEventDeleteFn deleteFn) {
    EXPECT_EQ(static_cast<const void*>(header), event);
    EXPECT_EQ(header->id, id);
    EXPECT_EQ(header->deleteFn, deleteFn);
    EXPECT_EQ(header->deleteAfterUse, 1);
    EXPECT_EQ(header->frameworkFlag, 0);
    EXPECT_EQ(header->dest, nullptr);
}

// The pair macros receive only a type and an argument name, not the event they belong to. They
// therefore rely on the name Ev, which every lambda in GENERATED_ROW sets to its own event type
// before it expands them.
#define ARG_LAYOUT(type, arg) \
    ArgumentLayout { std::string(widthCode<type>()) + " " #arg, offsetof(Ev, arg), sizeof(type) }
#define ARG_VALUE(type, arg) testValue<type>(offsetof(Ev, arg))
// The comma comes first because these values follow the me argument of name_init. An event without
// arguments then leaves no stray comma behind.
#define COMMA_ARG_VALUE(type, arg) , ARG_VALUE(type, arg)
// Needs a pointer named event in scope. The semicolon belongs to the macro, since EV_FOR_EACH puts
// nothing between its results.
#define EXPECT_ARG(type, arg) EXPECT_EQ(event->arg, ARG_VALUE(type, arg)) << #arg;

// The first lambda is called on the spot and yields the layout; the second is stored uncalled as
// roundTrip. The round trip covers a heap event, which is disposed of through its header, and then
// a local one, which is only cleaned up and must end with the null event identifier. The last call
// checks that destroying null is harmless. The trailing comma lets consecutive rows form one
// initializer list.
#define GENERATED_ROW(ev, identifier, ...)                                                              \
    GeneratedEvent{#ev, ev##_id, sizeof(ev),                                                            \
                   [] {                                                                                 \
                       using Ev [[maybe_unused]] = ev;                                                  \
                       return std::vector<ArgumentLayout>{EV_FOR_EACH_LIST(ARG_LAYOUT, __VA_ARGS__)};   \
                   }(),                                                                                 \
                   [] {                                                                                 \
                       using Ev [[maybe_unused]] = ev;                                                  \
                       auto expectStored = []([[maybe_unused]] const Ev* event) {                       \
                           EV_FOR_EACH(EXPECT_ARG, __VA_ARGS__)                                         \
                       };                                                                               \
                       Ev* created = ev##_create(EV_FOR_EACH_LIST(ARG_VALUE, __VA_ARGS__));             \
                       ASSERT_NE(created, nullptr);                                                     \
                       expectHeader(RiCReactive_asEvent(created), created, ev##_id, ev##_destroyEvent); \
                       expectStored(created);                                                           \
                       RiCEvent_dispose(RiCReactive_asEvent(created));                                  \
                       Ev local;                                                                        \
                       std::memset(&local, 0xA5, sizeof local);                                         \
                       ev##_init(&local EV_FOR_EACH(COMMA_ARG_VALUE, __VA_ARGS__));                     \
                       expectHeader(&local.ric_event, &local, ev##_id, ev##_destroyEvent);              \
                       expectStored(&local);                                                            \
                       ev##_cleanup(&local);                                                            \
                       EXPECT_EQ(local.ric_event.id, RiC_NULL_EVENT_ID);                                \
                       ev##_destroy(nullptr);                                                           \
                   }},

// The list is built on the first call and shared by all tests afterwards, so callers get a
// reference that stays valid until the program ends.
const std::vector<GeneratedEvent>& generatedEvents() {
    static const std::vector<GeneratedEvent> events = {
#define EVENT GENERATED_ROW
#include "controller/system/events/Events.def"
    };
    return events;
}

// Gives the arguments in the notation of the expected rows, for example "i32 side, i32 reason", or
// "-" for an event without arguments. One string comparison thus covers width, name and order.
std::string declarationList(const std::vector<ArgumentLayout>& arguments) {
    if (arguments.empty()) return "-";
    std::string text;
    for (const ArgumentLayout& argument : arguments) {
        if (!text.empty()) text += ", ";
        text += argument.declaration;
    }
    return text;
}

// Rounds up to the next multiple of the alignment, which must not be zero: with alignment 4,
// offset 25 becomes 28 / 4 * 4 = 28, while 28 stays 28.
size_t alignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

}  // namespace

// Identifiers are a package number times 100 plus the event's index 1..99, and no identifier or name is taken
// twice.
TEST(EventCatalogue, IdentifiersAreUniquePerPackageAndIndex) {
    const std::vector<GeneratedEvent>& events = generatedEvents();
    // An empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(events.empty());
    std::set<int> ids;
    std::set<std::string> names;
    for (const GeneratedEvent& event : events) {
        SCOPED_TRACE(event.name);
        EXPECT_TRUE(ids.insert(event.id).second) << "identifier taken twice";
        EXPECT_TRUE(names.insert(event.name).second) << "name taken twice";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(std::string(event.name).rfind("ev", 0), 0u) << "event names begin with ev";
        // 15205 splits into package 152 and index 5. A multiple of 100 gives index 0 and fails the
        // lower bound.
        const int index = event.id % 100;
        EXPECT_GE(index, 1);
        EXPECT_LE(index, 99);
    }
}

// A few rows other classes rely on, as their senders and receivers use them.
TEST(EventCatalogue, RowsOtherClassesRelyOn) {
    // These rows are written out by hand rather than taken from the table, so renumbering an event
    // or changing its arguments fails here even when the table stays consistent in itself.
    struct Row {
        int id;
        const char* name;
        const char* arguments;
    };
    constexpr Row rows[] = {
        {15205, "evTravelEnded", "-"},
        {15225, "evCarButton", "i32 buttonId, i32 value"},
        {15228, "evOpenDoor", "i32 side, i32 reason"},
        {15242, "evInputFunction", "i32 function, i32 level, u8 floor, i32 side"},
        {22001, "evStartSupervision", "i32 setFloor, i32 travelMode"},
        {22008, "evStopTravel", "-"},
        {22016, "evRelevel", "-"},
    };
    const std::vector<GeneratedEvent>& events = generatedEvents();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto found =
            std::find_if(events.begin(), events.end(), [&](const GeneratedEvent& event) { return event.id == row.id; });
        // Must stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(found, events.end());
        EXPECT_STREQ(found->name, row.name);
        EXPECT_EQ(declarationList(found->arguments), row.arguments);
    }
}

TEST(EventCatalogue, ArgumentsFollowTheHeaderInTheirWidthsWithNaturalAlignment) {
    for (const GeneratedEvent& event : generatedEvents()) {
        SCOPED_TRACE(event.name);
        // Walks through the event as the compiler lays it out, with end as the first free byte.
        // For arguments i32, i32, u8, i32 behind a header of H bytes, the offsets are H, H + 4, H
        // + 8 and, after three padding bytes, H + 12.
        size_t end = sizeof(RiCEvent);
        for (const ArgumentLayout& argument : event.arguments) {
            // An argument's size serves as its alignment, which holds for the one-byte and
            // four-byte types used here.
            EXPECT_EQ(argument.offset, alignUp(end, argument.size)) << argument.declaration;
            end = argument.offset + argument.size;
        }
        // Tail padding follows the header's alignment, so no argument may need a stricter one than
        // the header does.
        EXPECT_EQ(event.size, alignUp(end, alignof(RiCEvent)));
    }
}

TEST(EventCatalogue, CreateAndInitStoreTheArgumentsAndTheirOwnDestroy) {
    for (const GeneratedEvent& event : generatedEvents()) {
        SCOPED_TRACE(event.name);
        // An ASSERT inside the round trip leaves only that function, so the remaining events are
        // still checked.
        event.roundTrip();
    }
}
