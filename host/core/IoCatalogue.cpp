/*
 * Builds, at compile time, the one constant table that describes the I/O tree: for each item its
 * parent, text, kind, point and picture. An item's number is its index, and parents are given as
 * such numbers, so position carries meaning throughout. The first 110 entries are written out by
 * hand; the floor-node entries after them are computed block by block from the point bases in
 * HostIo. The static_asserts at the end tie both parts to the constants that other code uses, so a
 * shifted table fails to compile.
 */
#include "host/core/IoCatalogue.h"

#include "host/core/IoPoints.h"

namespace {

using K = IoTreeItemKind;

// Parent 0 marks an item at the top of the tree; entry 0 itself is blank. Headings carry point 0,
// which is no real point for them, so check the kind before using the point.
constexpr CIoItemDef Top(const char* text) { return {0, text, K::Heading, 0, IoImage::kTopGroup}; }
constexpr CIoItemDef Group(uint16_t parent, const char* text) { return {parent, text, K::Heading, 0, IoImage::kGroup}; }
// Inputs and outputs are numbered separately, so a point means nothing without the kind: 262 is
// the input "Relay K205" (item 35) and also the output "X55:1" (item 100).
constexpr CIoItemDef In(uint16_t parent, const char* text, uint32_t point) {
    return {parent, text, K::Input, point, IoImage::kInput};
}
constexpr CIoItemDef Out(uint16_t parent, const char* text, uint32_t point) {
    return {parent, text, K::Output, point, IoImage::kOutput};
}
// The parent is fixed at item 2, the chain's summary line, so that item must keep its number.
// ChainInput sets these apart from the plain inputs made by In().
constexpr CIoItemDef Chain(const char* text, uint32_t point) {
    return {2, text, K::ChainInput, point, IoImage::kInput};
}

// Items 0..109.
constexpr CIoItemDef kFixedItems[] = {
    /*   0 */ {},
    /*   1 */ Top("Safety Circuit"),
    /*   2 */ {1, "Safety Circuit", K::Output, 0, IoImage::kChainSummary},
    /*   3 */ Chain("Power Supply", 1),
    /*   4 */ Chain("Emergency Stop Machineroom", 2),
    /*   5 */ Chain("Emergency Stop Pit", 3),
    /*   6 */ Chain("Slackrope Pit", 4),
    /*   7 */ Chain("Recall Handle", 5),
    /*   8 */ Chain("Final limit Shaft", 6),
    /*   9 */ Chain("Final limit Car", 7),
    /*  10 */ Chain("Safety gear", 8),
    /*  11 */ Chain("Slackrope Car", 9),
    /*  12 */ Chain("Emergency Stop on Car Roof", 10),
    /*  13 */ Chain("Emergency Stop in Car", 11),
    /*  14 */ Chain("Sill Flap", 12),
    /*  15 */ Chain("Roof Flap", 13),
    /*  16 */ Chain("Emergency Trap Door", 14),
    /*  17 */ Chain("Inspection Handle", 15),
    /*  18 */ Chain("Car Door Main Side Closed", 16),
    /*  19 */ Chain("Car Door Sec Side Closed", 17),
    /*  20 */ Chain("Swing Door", 34),
    /*  21 */ {2, "Travel Relay", K::ChainOutput, HostIo::OUT_TRAVEL_RELAY, IoImage::kOutput},
    /*  22 */ Chain("Car Door Main Side Locked", 35),
    /*  23 */ Chain("Car Door Sec Side Locked", 36),
    /*  24 */ Chain("Safety Circuit OK", 53),
    /*  25 */ Out(1, "Safety Relay", 231),
    /*  26 */ {},
    /*  27 */ Top("Control node"),
    /*  28 */ In(27, "Relay 24V", 233),
    /*  29 */ In(27, "Relay 220V", 232),
    /*  30 */ Group(27, "Motor start"),
    /*  31 */ In(30, "Top of ramp", 267),
    /*  32 */ In(30, "Phase control", 263),
    /*  33 */ In(30, "Softstarter status", 265),
    /*  34 */ In(30, "Contactor K1", 261),
    /*  35 */ In(30, "Relay K205", 262),
    /*  36 */ Group(27, "Pressure"),
    /*  37 */ In(36, "Full load", 242),
    /*  38 */ In(36, "Maximum load", 243),
    /*  39 */ In(36, "Minimum load", 244),
    /*  40 */ Group(27, "Temperature"),
    /*  41 */ In(40, "Machineroom", 272),
    /*  42 */ In(40, "Motor", 271),
    /*  43 */ In(40, "Oil", 273),
    /*  44 */ Group(27, "Extra IO"),
    /*  45 */ In(44, "P206:11", 238),
    /*  46 */ In(44, "P206:13", 239),
    /*  47 */ In(44, "P206:9", 248),
    /*  48 */ In(44, "P206:10", 249),
    /*  49 */ In(44, "P206:20", 250),
    /*  50 */ Out(44, "P206:2", 299),
    /*  51 */ Out(44, "P206:4", 300),
    /*  52 */ Out(44, "P206:6", 301),
    /*  53 */ Out(44, "P206:8", 302),
    /*  54 */ Top("Car node"),
    /*  55 */ In(54, "Active", 55),
    /*  56 */ In(54, "Normal/Inspection", 98),
    /*  57 */ Group(54, "Door"),
    /*  58 */ In(57, "Overbridge relay", 81),
    /*  59 */ Out(57, "Overbridge relay", 247),
    /*  60 */ Group(57, "Main side"),
    /*  61 */ In(60, "Open", 82),
    /*  62 */ In(60, "Closed", 83),
    /*  63 */ In(60, "Reverse", 84),
    /*  64 */ Out(60, "Open Relay", 251),
    /*  65 */ Out(60, "Close Relay", 249),
    /*  66 */ Group(57, "Secondary side"),
    /*  67 */ In(66, "Open", 85),
    /*  68 */ In(66, "Closed", 86),
    /*  69 */ In(66, "Reverse", 87),
    /*  70 */ Out(66, "Open Relay", 250),
    /*  71 */ Out(66, "Close Relay", 248),
    /*  72 */ Group(54, "Pawl Device"),
    /*  73 */ In(72, "Buffer 1", 105),
    /*  74 */ In(72, "KKN 1", 102),
    /*  75 */ In(72, "SKN 1", 101),
    /*  76 */ In(72, "Buffer 2", 270),
    /*  77 */ In(72, "KKN 2", 104),
    /*  78 */ In(72, "SKN 2", 103),
    /*  79 */ Group(54, "Extra IO"),
    /*  80 */ Group(79, "X50"),
    /*  81 */ In(80, "X50:11", 90),
    /*  82 */ In(80, "X50:12", 91),
    /*  83 */ Out(80, "X50:13", 278),
    /*  84 */ Out(80, "X50:14", 279),
    /*  85 */ Group(79, "X51"),
    /*  86 */ In(85, "X51:11", 92),
    /*  87 */ In(85, "X51:12", 93),
    /*  88 */ Out(85, "X51:13", 280),
    /*  89 */ Out(85, "X51:14", 281),
    /*  90 */ Group(79, "X55"),
    /*  91 */ In(90, "X55:15", 94),
    /*  92 */ In(90, "X55:16", 95),
    /*  93 */ In(90, "X55:17", 96),
    /*  94 */ In(90, "X55:18", 97),
    /*  95 */ Out(90, "X55:11", 282),
    /*  96 */ Out(90, "X55:12", 283),
    /*  97 */ Out(90, "X55:13", 284),
    /*  98 */ Out(90, "X55:14", 285),
    /*  99 */ Group(79, "Floor Ind"),
    /* 100 */ Out(99, "X55:1", 262),
    /* 101 */ Out(99, "X55:2", 263),
    /* 102 */ Out(99, "X55:3", 264),
    /* 103 */ Out(99, "X55:4", 265),
    /* 104 */ Out(99, "X55:5", 266),
    /* 105 */ Out(99, "X55:6", 267),
    /* 106 */ Out(99, "X55:7", 268),
    /* 107 */ Group(79, "Arrows"),
    /* 108 */ Out(107, "X55:9", 272),
    /* 109 */ Out(107, "X55:10", 271),
};
constexpr int kFixedCount = static_cast<int>(sizeof(kFixedItems) / sizeof(kFixedItems[0]));
// Catches an entry added or dropped, which would shift the items after it and leave the
// hand-written parent numbers pointing at the wrong headings. Two entries swapped would still
// pass, so the parents need checking by hand after a reorder.
static_assert(kFixedCount == 110, "items 0..109");

// Floor nodes: item 110 "Floor nodes", 111 "Main Side", 112 "Secondary Side", then one block of
// kNodeItems items per node, the main side's floors 1..8 first. Node k is floor f on the secondary side
// and f + 8 on the main side.
constexpr int kFloorNodes = 110;
constexpr int kMainSide = 111;
constexpr int kSecondarySide = 112;
// One node heading, 4 extra points, the "Normal" heading with 7 points, and the "Floorind" heading
// with 7 segments: 1 + 4 + 1 + 7 + 1 + 7 = 21. It has to equal the number of entries AddNode
// writes, because BuildItems steps by it.
constexpr int kNodeItems = 21;

// Indexed by floor - 1. The first digit is the floor and the second the side, 1 for main and 2 for
// secondary.
constexpr const char* kMainNodeNames[] = {"Node 11", "Node 21", "Node 31", "Node 41",
                                          "Node 51", "Node 61", "Node 71", "Node 81"};
constexpr const char* kSecondaryNodeNames[] = {"Node 12", "Node 22", "Node 32", "Node 42",
                                               "Node 52", "Node 62", "Node 72", "Node 82"};
constexpr const char* kSegmentNames[] = {"Ind 1", "Ind 2", "Ind 3", "Ind 4", "Ind 5", "Ind 6", "Ind 7"};
constexpr int kStdFloor = 4;  // NOTE: "Node 42" names its group "Std" where all others say "Normal"

// Uses the top-group picture although the item has a parent, unlike Group().
constexpr CIoItemDef NodeHeading(uint16_t parent, const char* text) {
    return {parent, text, K::Heading, 0, IoImage::kTopGroup};
}

// Fills one block of kNodeItems entries starting at `first`; `floor` counts from 1. The order of
// the writes fixes the item numbers.
constexpr void AddNode(std::array<CIoItemDef, IoCatalogue::kItemCount + 1>& items, int first, uint16_t side,
                       int floor) {
    const bool main = side == kMainSide;
    // Main floor 1 gives k = 9 and secondary floor 1 gives k = 1, so the main side's points lie
    // above the secondary side's although its items come first in the tree.
    const uint32_t k = static_cast<uint32_t>(main ? floor + HostIo::kPanelFloors : floor);
    const auto node = static_cast<uint16_t>(first);
    // The two sub-headings' numbers are worked out before they are written, so the offsets 5 and
    // 13 must match where the headings land below. In the first block, `first` is 113, "Normal" is
    // item 118 and "Floorind" is item 126. An entry inserted ahead of a heading means changing its
    // offset too.
    const auto normal = static_cast<uint16_t>(first + 5);
    const auto segments = static_cast<uint16_t>(first + 13);
    int n = first;
    items[n++] = NodeHeading(side, main ? kMainNodeNames[floor - 1] : kSecondaryNodeNames[floor - 1]);
    // Two points per node, side by side: k = 1 uses base + 1 and base + 2, k = 9 uses base + 17
    // and base + 18.
    items[n++] = In(node, "Extra In 1", HostIo::IN_FLOOR_EXTRA_BASE + 2 * k - 1);
    items[n++] = In(node, "Extra In 2", HostIo::IN_FLOOR_EXTRA_BASE + 2 * k);
    items[n++] = Out(node, "Extra Out 1", HostIo::OUT_FLOOR_EXTRA_BASE + 2 * k - 1);
    items[n++] = Out(node, "Extra Out 2", HostIo::OUT_FLOOR_EXTRA_BASE + 2 * k);
    items[n++] = NodeHeading(node, !main && floor == kStdFloor ? "Std" : "Normal");
    items[n++] = In(normal, "Call Up", HostIo::IN_CALL_UP_NODE + k);
    items[n++] = In(normal, "Call Down", HostIo::IN_CALL_DOWN_NODE + k);
    // Acknowledgements and arrows step two points per node, while the calls above and the arrival
    // below step one.
    items[n++] = Out(normal, "Ack Up", HostIo::OUT_ACK_UP_NODE + 2 * k);
    items[n++] = Out(normal, "Ack Down", HostIo::OUT_ACK_DOWN_NODE + 2 * k);
    items[n++] = Out(normal, "Dir Up", HostIo::OUT_ARROW_UP_NODE + 2 * k);
    items[n++] = Out(normal, "Dir Down", HostIo::OUT_ARROW_DOWN_NODE + 2 * k);
    items[n++] = Out(normal, "Arrival", HostIo::OUT_ARRIVAL_NODE + k);
    items[n++] = NodeHeading(node, "Floorind");
    // Each node has seven consecutive points, and `s` counts from 1. With the base of 105 that the
    // last assertion implies, k = 1 has 113..119 and k = 9 has 169..175.
    for (uint32_t s = 1; s <= 7; ++s)
        items[n++] = Out(segments, kSegmentNames[s - 1], HostIo::OUT_IND_NODE + 7 * k + s);
}

// Entry 0 stays blank so that item numbers can start at 1, hence the array of kItemCount + 1.
constexpr std::array<CIoItemDef, IoCatalogue::kItemCount + 1> BuildItems() {
    std::array<CIoItemDef, IoCatalogue::kItemCount + 1> items{};
    for (int i = 0; i < kFixedCount; ++i) items[i] = kFixedItems[i];
    items[kFloorNodes] = Top("Floor nodes");
    items[kMainSide] = NodeHeading(kFloorNodes, "Main Side");
    items[kSecondarySide] = NodeHeading(kFloorNodes, "Secondary Side");
    int first = kSecondarySide + 1;
    for (const uint16_t side : {static_cast<uint16_t>(kMainSide), static_cast<uint16_t>(kSecondarySide)}) {
        // `first` is declared outside both loops and runs on from one side to the next: main floor
        // 8 starts at 260, secondary floor 1 at 281 and secondary floor 8 at 428, ending at item
        // 448.
        for (int floor = 1; floor <= HostIo::kPanelFloors; ++floor, first += kNodeItems)
            AddNode(items, first, side, floor);
    }
    return items;
}

constexpr std::array<CIoItemDef, IoCatalogue::kItemCount + 1> kItems = BuildItems();
// With 8 floors a side this is 113 + 2 * 8 * 21 = 449: items 1..448 plus the blank entry 0.
static_assert(kSecondarySide + 1 + 2 * HostIo::kPanelFloors * kNodeItems == IoCatalogue::kItemCount + 1);
// The fixed table writes its points as plain numbers; these four checks hold the named items to
// the same points as the HostIo names.
static_assert(kItems[IoCatalogue::kSafetyCircuitOk].point == HostIo::IN_SAFETY_CIRCUIT_OK);
static_assert(kItems[IoCatalogue::kRelay24V].point == HostIo::IN_RELAY_24V);
static_assert(kItems[IoCatalogue::kRelay220V].point == HostIo::IN_RELAY_220V);
static_assert(kItems[IoCatalogue::kSafetyRelay].point == HostIo::OUT_SAFETY_RELAY);
// Node 82 has k = 8, so its last segment is OUT_IND_NODE + 7 * 8 + 7. This also guards AddNode: if
// it wrote one entry too few, the last item would stay blank with point 0; one too many would run
// past the array, which a constant expression does not allow.
static_assert(kItems[IoCatalogue::kItemCount].point == 168, "the last item is Ind 7 of Node 82");

}  // namespace

// Gives the same constant table on each call, without a copy. Callers that walk it should start at
// 1 and expect entry 26 to be blank as well.
const std::array<CIoItemDef, IoCatalogue::kItemCount + 1>& IoCatalogue::Items() { return kItems; }
