// The event catalogue: the identifier, the argument layout and the four functions of every event type.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controller/system/events/Events.h"
#include "framework/RiCReactive.h"

namespace {

// The catalogue as the system documents it: identifier, name, arguments in order ("-" for none).
struct CatalogueEntry {
    // Plain int here, int16_t in the generated event; EXPECT_EQ compares the two by value, so the
    // width does not matter.
    int id;
    const char* name;
    // Compared character by character with declarationList(): width code, one space, the
    // argument's name, and ", " between arguments. A difference in spacing alone fails the test.
    const char* arguments;
};

// Written out by hand so that it is a second statement of the event tables, not a copy generated
// from them. Rows are matched by position, so a new event needs its row at the same place as in
// its table, and the packages stand in the order in which generatedEvents() includes them. Where
// an argument list is split over two literals, the compiler joins them, so the first part has to
// end in ", ".
constexpr CatalogueEntry kCatalogue[] = {
        {    1, "evStartTime1",             "-"},
        {    2, "evStopTime1",              "-"},
        {    3, "evStartTime2",             "-"},
        {    4, "evStopTime2",              "-"},
        {    5, "evSwingDoorOpenedAtFloor", "-"},
        {    6, "evCabinLightOff",          "-"},
        {    7, "evStartTime3",             "-"},
        {    8, "evStopTime3",              "-"},
        {11801, "evStartBatteryTest",       "-"},
        {11802, "evStopBatteryTest",        "-"},
        {11803, "evBatteryOff",             "-"},
        {15201, "evSpare15201",             "i32 value"},
        {15202, "evCarCallAck",             "u8 floor, i32 side"},
        {15203, "evLandingCallOrder",       "u8 floor, i32 side"},
        {15204, "evSpare15204",             "i32 value"},
        {15205, "evTravelEnded",            "-"},
        {15206, "evLeftDoorOpened",         "-"},
        {15207, "evCloseDoorLeft",          "-"},
        {15208, "evLeftDoorClosed",         "-"},
        {15209, "evSimOpenDoorLeft",        "-"},
        {15210, "evSimCloseDoorLeft",       "-"},
        {15211, "evSpare15211",             "-"},
        {15212, "evSwingDoorClosed",        "-"},
        {15213, "evSpare15213",             "-"},
        {15214, "evSwingDoorOpening",       "-"},
        {15215, "evSpare15215",             "-"},
        {15216, "evSpare15216",             "-"},
        {15217, "evOpenDoorLeft",           "-"},
        {15218, "evOpenDoorRight",          "-"},
        {15219, "evRightDoorClosed",        "-"},
        {15220, "evCloseDoorRight",         "-"},
        {15221, "evRightDoorOpened",        "-"},
        {15222, "evSimOpenDoorRight",       "-"},
        {15223, "evSimCloseDoorRight",      "-"},
        {15224, "evDoorClosed",             "-"},
        {15225, "evCarButton",              "i32 buttonId, i32 value"},
        {15226, "evRecloseDoorLeft",        "-"},
        {15227, "evForceDoorClosedRight",   "-"},
        {15228, "evOpenDoor",               "i32 side, i32 reason"},
        {15229, "evSpare15229",             "-"},
        {15230, "evOpenSwingDoorSide2",     "-"},
        {15231, "evForceDoorClosedLeft",    "-"},
        {15232, "evSpare15232",             "i32 value1, i32 value2"},
        {15233, "evRecloseDoorRight",       "-"},
        {15234, "evCarCall",                "u8 floor, i32 side"},
        {15235, "evOpenSwingDoorSide1",     "-"},
        {15236, "evAlarmButton",            "i32 value"},
        {15237, "evOpenSwingDoor",          "i32 side, i32 reason"},
        {15238, "evCloseSwingDoorSide2",    "-"},
        {15239, "evCloseSwingDoorSide1",    "-"},
        {15240, "evSwingDoorOpened",        "-"},
        {15241, "evRefresh",                "-"},
        {15242, "evInputFunction",          "i32 function, i32 level, u8 floor, i32 side"},
        {15243, "evCabinLightOn",           "-"},
        {15244, "evRestartDoorOpenTime",    "-"},
        {15245, "evSpare15245",             "-"},
        {15246, "evStartTravelRequest",     "-"},
        {15247, "evSpare15247",             "-"},
        {15248, "evSpare15248",             "-"},
        {15249, "evSpare15249",             "-"},
        {15250, "evDestB",                  "-"},
        {15251, "evRightDoorOpenStart",     "-"},
        {15252, "evRightDoorCloseRequest",  "-"},
        {15253, "evRightDoorCloseBlocked",  "-"},
        {15254, "evLeftDoorOpenStart",      "-"},
        {15255, "evLeftDoorCloseRequest",   "-"},
        {15256, "evLeftDoorCloseBlocked",   "-"},
        {15257, "evCarTravelDisable",       "-"},
        {15258, "evDoorButton",             "i32 buttonId, i32 value"},
        {15259, "evEmStop",                 "-"},
        {15260, "evEmStopRelease",          "-"},
        {15261, "evCarTravelEnable",        "-"},
        {15262, "evTravelCommand",          "i32 code"},
        {15263, "evRelevelRequest",         "-"},
        {15264, "evSwingDoorClosingSide1",  "-"},
        {15265, "evSwingDoorClosingSide2",  "-"},
        {15266, "evPosSetFloorChanged",     "-"},
        {15267, "evCarDoorContactChanged",  "-"},
        {15268, "evStoppedAtFloor",         "-"},
        {15269, "evCloseCarDoors",          "-"},
        {15270, "evSpare15270",             "-"},
        {15271, "evEvacuationDone",         "-"},
        {15272, "evCancelDoorOpening",      "-"},
        {15273, "evLowTopCheckOk",          "-"},
        {15274, "evSpare15274",             "-"},
        {15275, "evSpare15275",             "-"},
        {15276, "evAutReturnRestart",       "-"},
        {15277, "evRestartSyncTravel",      "-"},
        {15278, "evStartSelfMonitoring",    "-"},
        {15279, "evStopSelfMonitoring",     "-"},
        {15280, "evSpare15280",             "-"},
        {15281, "evStartDoorBridging",      "-"},
        {16001, "evInputSignal",            "i32 inputId, i32 value"},
        {16002, "evSpare16002",             "-"},
        {16003, "evSpare16003",             "-"},
        {16004, "evElevatorDisable",        "-"},
        {16005, "evElevatorEnable",         "-"},
        {21001, "evSimStartTravel",         "u8 floor, i32 travelType"},
        {21002, "evSimSetFloor",            "i32 floor"},
        {21003, "evSimStop",                "-"},
        {21004, "evSpare21004",             "-"},
        {21005, "evSpare21005",             "-"},
        {21006, "evSimTravelStarted",       "-"},
        {22001, "evStartSupervision",       "i32 setFloor, i32 travelMode"},
        {22002, "evOKOpenDoor",             "-"},
        {22003, "evSendAlarm",              "-"},
        {22004, "evEarlyDoorOpenFault",     "u8 faultCode"},
        {22005, "evCarNodeRestored",        "-"},
        {22006, "evCarNodeLost",            "-"},
        {22007, "evAntiCreepCommand",       "-"},
        {22008, "evStopTravel",             "-"},
        {22009, "evInspModeChanged",        "i32 mode"},
        {22010, "evPowerFailure",           "-"},
        {22011, "evSafetyCircuitOpen",      "i32 order"},
        {22012, "evTravelStarted",          "-"},
        {22013, "evCarDoorOpened",          "-"},
        {22014, "evTravelModeChanged",      "-"},
        {22015, "evAlarmRearm",             "-"},
        {22016, "evRelevel",                "-"},
        {26801, "evSpare26801",             "-"},
        {26802, "evSpare26802",             "i32 value1, i32 value2"},
        {26803, "evCarStopped",             "-"},
        {26804, "evKeyEsc",                 "-"},
        {26805, "evSpare26805",             "-"},
        {26806, "evSpare26806",             "i32 value"},
        {26807, "evSpare26807",             "-"},
        {26808, "evKeyPressed",             "-"},
        {26809, "evSpare26809",             "u8 value"},
        {26810, "evKeyUp",                  "-"},
        {26811, "evKeyDown",                "-"},
        {26812, "evKeyOk",                  "-"},
        {26813, "evMenuEditDone",           "-"},
        {26814, "evSpare26814",             "-"},
        {26815, "evKeyTravelUp",            "-"},
        {26816, "evKeyTravelDown",          "-"},
        {26817, "evKeyCallLock",            "-"},
        {26818, "evKeyReleased",            "-"},
        {26819, "evShowError",              "-"},
        {26820, "evErrorCleared",           "-"},
        {26821, "evTravelStatusChanged",    "-"},
        {26822, "evSpare26822",             "-"},
        {26823, "evShowStartProgress",      "-"},
        {26824, "evStartProgressDone",      "-"},
        {26825, "evMenuRestart",            "-"},
        {26826, "evMenuNotice26826",        "-"},
        {26827, "evSuspendStatus",          "-"},
        {26828, "evResumeStatus",           "-"},
        {26829, "evStartIdlePrint",         "-"},
        {26830, "evSpare26830",             "-"},
        {26831, "evUcmTestPhaseTwo",        "-"},
        {30401, "evLandingCall",            "u8 floor, i32 side, i32 dir, i32 value"},
        {30402, "evSpare30402",             "i32 value1, i32 value2"},
        {30403, "evRegisterCall",           "u8 floor, i32 side, i32 dir"},
        {30404, "evCarPositionChanged",     "-"},
        {30405, "evSpare30405",             "-"},
        {30406, "evSpare30406",             "-"},
        {30407, "evArrivalSignalLeftOff",   "-"},
        {30408, "evClearDirectionArrows",   "-"},
        {30409, "evShowNextDirection",      "-"},
        {30410, "evArrivalSignalLeft",      "-"},
        {30411, "evArrivalSignalRight",     "-"},
        {30412, "evArrivalSignalRightOff",  "-"},
        {30413, "evGroupLandingCall",       "u8 floor, i32 side, i32 dir, i32 value"},
        {30414, "evRegisterGroupCall",      "u8 floor, i32 side, i32 dir"},
        {30415, "evSpare30415",             "-"},
        {30416, "evSpare30416",             "-"},
        {30417, "evSpare30417",             "-"},
        {30418, "evDirectionDecided",       "-"},
        {30419, "evCheckDoorsClosed",       "-"},
        {30420, "evSetElevator2_Mess2",     "u8 elevatorNo, u8 RQup, u8 RQdw, u8 LQup, u8 LQdw, "
                                            "u8 SQup, u8 SQdw, u8 targetCallCode, u8 byte16"},
        {30421, "evSetElevator2Mess1",      "u8 elevatorNo, u8 status, u8 floor, u8 setfloor, u8 doorStR, "
                                            "u8 doorStL, u8 PrioNo, u8 returnFloorCode, u8 byte8"},
        {30422, "evSetElevator3_Mess1",     "u8 elevatorNo, u8 status, u8 floor, u8 setfloor, u8 doorStR, "
                                            "u8 doorStL, u8 PrioNo, u8 returnFloorCode, u8 byte8"},
        {30423, "evSpare30423",             "-"},
        {30424, "evSpare30424",             "-"},
        {30425, "evFlashCallAck",           "-"},
        {30426, "evStopCallAckFlash",       "-"},
        {30427, "evSetElevator3_Mess2",     "u8 elevatorNo, u8 RQup, u8 RQdw, u8 LQup, u8 LQdw, "
                                            "u8 SQup, u8 SQdw, u8 targetCallCode, u8 byte16"},
        {30428, "evGroupLinkLost",          "-"},
        {30429, "evGroupLinkUp",            "-"},
        {30430, "evRestartGroupOutputs",    "-"},
};

// The general template has no body on purpose: only the two specialisations below can be used, so
// an event argument of another type breaks the build until it gets a width code here.
template <class T>
const char* widthCode();
template <>
const char* widthCode<uint8_t>() { return "u8"; }
template <>
const char* widthCode<int32_t>() { return "i32"; }

// A value for the argument at this offset: distinct for every argument of one event, and with the sign
// bit set for an i32, so a swapped, truncated or unsigned store shows.
template <class T>
T testValue(size_t offset) {
    // The size alone picks the formula, which is enough because widthCode() admits just uint8_t
    // and int32_t.
    if constexpr (sizeof(T) == 1) {
        // Cut to one byte, the values repeat only after 256 offsets, since 7 is odd. Two
        // neighbouring bytes at offsets 16 and 17 get 115 and 122, so exchanging them is noticed.
        return static_cast<T>(offset * 7 + 3);
    } else {
        // The factor spreads the offset over the lower three bytes and the OR sets the top bit. At
        // offset 20 the product is 0x14283C and the stored value 0x8014283C, which is negative as
        // an int32_t; keeping only its low byte 0x3C would fail the comparison.
        return static_cast<T>(0x80000000u | static_cast<uint32_t>(offset * 0x010203u));
    }
}

// Where one argument really lies in the generated struct, taken with offsetof and sizeof. The
// layout test recomputes the expected offset from these instead of holding a table of numbers.
struct ArgumentLayout {
    std::string declaration;  // as the catalogue writes it, "u8 floor"
    size_t offset;
    size_t size;
};

// What the compiler made of one table row, in a form without the event's type, so that the tests
// can loop over events of different structs.
struct GeneratedEvent {
    const char* name;
    // An int16_t ends at 32767, so identifiers built as package * 100 + index fit up to package
    // 326 in full, and package 327 only up to index 67. The largest in the catalogue is 30430.
    int16_t id;
    size_t size;
    std::vector<ArgumentLayout> arguments;
    void (*roundTrip)();  // create, init, cleanup and destroy with test values
};

// Checks the header fields after both create and init, which have to leave the same state behind.
// The event comes as a const void* so that one function serves every event type.
void expectHeader(const RiCEvent* header, const void* event, int16_t id, RiCEventDeleteFn deleteFn) {
    // The header has to be the first member: the event and its header share one address, which is
    // what lets a pointer to the one stand for the other.
    EXPECT_EQ(static_cast<const void*>(header), event);
    EXPECT_EQ(header->id, id);
    // Each event type has its own destroy function; a header carrying that of another type would
    // release the event as the wrong struct.
    EXPECT_EQ(header->deleteFn, deleteFn);
    EXPECT_EQ(header->deleteAfterUse, 1);
    EXPECT_EQ(header->frameworkFlag, 0);
    // A fresh event has no destination yet. For the local event this also shows that init writes
    // the field, because its memory was filled with 0xA5 before.
    EXPECT_EQ(header->dest, nullptr);
}

// The argument macros receive only a type and a name, so they reach the event's struct through the
// alias Ev, which each lambda of GENERATED_ROW declares. The alias is marked maybe_unused because
// an event without arguments expands none of them.
#define ARG_LAYOUT(type, arg) \
    ArgumentLayout{std::string(widthCode<type>()) + " " #arg, offsetof(Ev, arg), sizeof(type)}
// The value depends only on the type and the offset, so the storing call and the later check both
// compute it afresh and no expected values need to be kept.
#define ARG_VALUE(type, arg) testValue<type>(offsetof(Ev, arg))
// Carries its own leading comma because the init call already has &local as its first argument;
// with no event arguments nothing follows it, and no stray comma is left.
#define COMMA_ARG_VALUE(type, arg) , ARG_VALUE(type, arg)
// Ends in its own semicolon, since the expansions follow one another as statements. The name is
// added to the message because the failing line is the same for all arguments of a row.
#define EXPECT_ARG(type, arg) EXPECT_EQ(event->arg, ARG_VALUE(type, arg)) << #arg;

// One table row as a GeneratedEvent. The first lambda is called at once and gives the argument
// list; the second is stored, and it captures nothing, so it converts to a plain function pointer.
// The id comes from the generated constant ev_id, not from the identifier column. The 0xA5 fill
// exposes any field that init leaves unwritten. The created event is disposed of, while the local
// one is only cleaned up because it lives on the stack. Destroy has to accept a null pointer. A
// failed ASSERT_NE leaves just this lambda, so the other events are still tested.
#define GENERATED_ROW(ev, identifier, ...)                                                       \
    GeneratedEvent{                                                                              \
        #ev, ev##_id, sizeof(ev),                                                                \
        [] {                                                                                     \
            using Ev [[maybe_unused]] = ev;                                                      \
            return std::vector<ArgumentLayout>{EV_FOR_EACH_LIST(ARG_LAYOUT, __VA_ARGS__)};       \
        }(),                                                                                     \
        [] {                                                                                     \
            using Ev [[maybe_unused]] = ev;                                                      \
            auto expectStored = []([[maybe_unused]] const Ev* event) {                           \
                EV_FOR_EACH(EXPECT_ARG, __VA_ARGS__)                                             \
            };                                                                                   \
            Ev* created = ev##_create(EV_FOR_EACH_LIST(ARG_VALUE, __VA_ARGS__));                 \
            ASSERT_NE(created, nullptr);                                                         \
            expectHeader(RiCReactive_asEvent(created), created, ev##_id, ev##_destroyEvent);     \
            expectStored(created);                                                               \
            RiCEvent_dispose(RiCReactive_asEvent(created));                                      \
            Ev local;                                                                            \
            std::memset(&local, 0xA5, sizeof local);                                             \
            ev##_init(&local EV_FOR_EACH(COMMA_ARG_VALUE, __VA_ARGS__));                         \
            expectHeader(&local.ric_event, &local, ev##_id, ev##_destroyEvent);                  \
            expectStored(&local);                                                                \
            ev##_cleanup(&local);                                                                \
            EXPECT_EQ(local.ric_event.id, RiC_NULL_EVENT_ID);                                    \
            ev##_destroy(nullptr);                                                               \
        }},

const std::vector<GeneratedEvent>& generatedEvents() {
    // Built on the first call and shared by all three tests. The order of the includes is part of
    // the check: it has to give ascending identifiers, from 1 to 30430, as kCatalogue lists them.
    static const std::vector<GeneratedEvent> events = {
#define EVENT GENERATED_ROW
#include "controller/system/events/IoInterfaceEvents.def"
#include "controller/system/events/BatteryEvents.def"
#include "controller/system/events/CarControlEvents.def"
#include "controller/system/events/CommonEvents.def"
#include "controller/system/events/CarSimulatorEvents.def"
#include "controller/system/events/SupervisionEvents.def"
#include "controller/system/events/MenuEvents.def"
#include "controller/system/events/GroupControlEvents.def"
#undef EVENT
    };
    return events;
}

// Rebuilds the catalogue's spelling from the generated arguments: two entries "u8 floor" and "i32
// side" become "u8 floor, i32 side", and an empty list becomes "-".
std::string declarationList(const std::vector<ArgumentLayout>& arguments) {
    if (arguments.empty()) return "-";
    std::string text;
    for (const ArgumentLayout& argument : arguments) {
        // The separator goes in front of every argument but the first, so none is left over at the
        // end.
        if (!text.empty()) text += ", ";
        text += argument.declaration;
    }
    return text;
}

// Rounds up to the next multiple and leaves a multiple as it is: with alignment 4, 17 becomes 20
// and 20 stays 20. The alignment must not be 0.
size_t alignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) / alignment * alignment; }

}  // namespace

TEST(EventCatalogue, EveryEventHasItsIdentifierNameAndArguments) {
    const std::vector<GeneratedEvent>& events = generatedEvents();
    // Fatal on purpose: the loop indexes both lists with the same i, so with unequal lengths it
    // could read past the end of the catalogue. One missing or extra row therefore stops the test
    // here, before any names are compared.
    ASSERT_EQ(events.size(), std::size(kCatalogue));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(kCatalogue[i].name);
        // Both sides are C strings, so EXPECT_STREQ is needed to compare the text; EXPECT_EQ would
        // compare the pointers. Below, one side is a std::string and EXPECT_EQ compares the
        // contents.
        EXPECT_STREQ(events[i].name, kCatalogue[i].name);
        EXPECT_EQ(events[i].id, kCatalogue[i].id);
        EXPECT_EQ(declarationList(events[i].arguments), kCatalogue[i].arguments);
    }
}

// With E as the header's size, "u8 floor, i32 side" has to put floor at E, leave three bytes of
// padding, put side at E + 4 and end at E + 8. Any reordering, widening or packing of the
// arguments shows here.
TEST(EventCatalogue, ArgumentsFollowTheHeaderInTheirWidthsWithNaturalAlignment) {
    for (const GeneratedEvent& event : generatedEvents()) {
        SCOPED_TRACE(event.name);
        // The first byte not yet taken; it starts right behind the header and moves on with each
        // argument.
        size_t end = sizeof(RiCEvent);
        for (const ArgumentLayout& argument : event.arguments) {
            // Uses the argument's size as its alignment, which is right for the one-byte and
            // four-byte types in use. A struct as an argument would need its real alignment here.
            EXPECT_EQ(argument.offset, alignUp(end, argument.size)) << argument.declaration;
            // Continues from the actual offset, not the expected one, so one misplaced argument
            // does not make all those after it fail as well.
            end = argument.offset + argument.size;
        }
        // The struct is padded at its end to the header's alignment, which is at least that of any
        // argument. An event without arguments has to be exactly as large as the header.
        EXPECT_EQ(event.size, alignUp(end, alignof(RiCEvent)));
    }
}

TEST(EventCatalogue, CreateAndInitStoreTheArgumentsAndTheirOwnDestroy) {
    for (const GeneratedEvent& event : generatedEvents()) {
        SCOPED_TRACE(event.name);
        // The expectations run inside the row's lambda, where the source line is the same for a
        // whole package include; the trace above tells which event failed.
        event.roundTrip();
    }
}
