// The catalogue of the I/O tree: every item with its parent, text, kind and point, in tree order.
// Items 1..109 are the safety circuit, the control node and the car node; 110..448 the floor nodes.
#pragma once

#include <array>
#include <cstdint>

enum class IoTreeItemKind : uint8_t {
    Heading = 0,  // no point
    Input = 1,
    Output = 2,
    InputAlt = 3,     // an input like Input; the catalogue has none
    ChainInput = 4,   // an element (or the result) of the safety chain
    ChainOutput = 5,  // the travel relay in the safety chain
};

constexpr bool IsInputKind(IoTreeItemKind kind) {
    return kind == IoTreeItemKind::Input || kind == IoTreeItemKind::InputAlt || kind == IoTreeItemKind::ChainInput;
}
constexpr bool IsOutputKind(IoTreeItemKind kind) {
    return kind == IoTreeItemKind::Output || kind == IoTreeItemKind::ChainOutput;
}

// Image numbers of the tree's image list.
namespace IoImage {
constexpr uint8_t kInput = 1;
constexpr uint8_t kInputOn = 2;  // overlay 1
constexpr uint8_t kOutput = 3;
constexpr uint8_t kChainSummary = 4;  // also overlay 2
constexpr uint8_t kOutputOn = 5;      // overlay 3
constexpr uint8_t kTopGroup = 7;
constexpr uint8_t kGroup = 9;
constexpr uint8_t kImageCount = 16;
}  // namespace IoImage

struct CIoItemDef {
    uint16_t parent;  // item number of the parent heading, 0 at the top
    const char* text;
    IoTreeItemKind kind;
    uint32_t point;
    uint8_t image;
};

namespace IoCatalogue {

constexpr int kItemCount = 448;  // items 1..448
constexpr int kNoItem = 26;      // the one number inside the range that carries no item
constexpr int kSafetyCircuitOk = 24;
constexpr int kChainSummary = 2;
constexpr int kSafetyRelay = 25;
constexpr int kRelay24V = 28;
constexpr int kRelay220V = 29;
constexpr int kChainFirst = 3;  // "Power Supply"; the 22 items 3..24 carry state images
constexpr int kChainLast = 24;

// The 21 elements of the safety chain in series order ("Safety Circuit OK" is their result, not one of them).
constexpr std::array<int, 21> kChainElements = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Item number -> definition; entries 0 and 26 have no text.
const std::array<CIoItemDef, kItemCount + 1>& Items();

inline bool IsItem(int item) { return item >= 1 && item <= kItemCount && item != kNoItem; }

}  // namespace IoCatalogue
