// One controller copy of a group under test, in a process of its own (the controller keeps one framework
// and one car state per process): a whole system on the headless host and the hand-driven tick, stepped by
// the group harness over a channel. Each step hands in the clicks and the records the others sent, then
// runs one tick and answers with what the copy shows and the records it sent to the others.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/WireRecord.h"
#include "testsupport/GroupChannel.h"

namespace group_copy {

constexpr int kNodes = 16;
constexpr int kCarFloors = 8;
constexpr int kSides = 2;  // 0 secondary, 1 main
// The in-car emergency stop, a contact of the safety chain: 1 closed, 0 open.
constexpr uint32_t kInCarEmergencyStop = 11;
// The landing calls of the store per floor: up main, up secondary, down main, down secondary.
constexpr int kCallKinds = 4;
constexpr int CallKind(int side, bool down) { return (down ? 2 : 0) + (side == 1 ? 0 : 1); }

// Car-call buttons and lamps of floor 1 by side; floors 2..8 follow.
constexpr uint32_t CarCallButton(int floor, int side) {
    return static_cast<uint32_t>((side == 1 ? 56 : 64) + floor - 1);
}
constexpr uint32_t CarCallLamp(int floor, int side) {
    return static_cast<uint32_t>((side == 1 ? 237 : 229) + floor - 1);
}

// Commands of a step request.
constexpr uint8_t kStep = 'S';
constexpr uint8_t kDescribe = 'D';
constexpr uint8_t kQuit = 'Q';

}  // namespace group_copy

// What a copy shows after a tick.
struct CGroupCopyView {
    int8_t carFloor = 0;
    uint8_t carDirection = 0;  // 1 down, 2 up, 3 standing
    uint8_t carZone = 0;
    int32_t nextDirection = 0;  // the way the car heads from its floor: 1 down, 2 up, 0 none
    std::array<int32_t, group_copy::kSides> doorStatus{};    // 0 closed
    std::array<int8_t, group_copy::kNodes + 1> nodeFloor{};  // per floor node; 0 not used
    std::array<int8_t, group_copy::kNodes + 1> nodeSide{};
    std::array<uint8_t, group_copy::kNodes + 1> ackUp{};  // call acknowledge lamps per node
    std::array<uint8_t, group_copy::kNodes + 1> ackDown{};
    std::array<std::array<uint8_t, group_copy::kSides>, group_copy::kCarFloors + 1> carCallLamp{};
    // The store of landing calls (CallKind): the call state (0 none) and the open group request (1 open).
    std::array<std::array<int8_t, group_copy::kCallKinds>, group_copy::kCarFloors + 1> callState{};
    std::array<std::array<uint8_t, group_copy::kCallKinds>, group_copy::kCarFloors + 1> groupRequest{};
    std::array<std::array<uint8_t, group_copy::kSides>, group_copy::kCarFloors + 1> carCall{};  // registered
    uint32_t frameworkErrors = 0;
    bool inService = false;    // GroupControl in ElevatorEnable
    bool travelRelay = false;  // the travel relay output is on
    // The supervision gave its travel order up after its refused starts (its calls dropped).
    bool orderGivenUp = false;
};

// A record a copy sent, and to which copy.
struct CGroupSent {
    int8_t target;
    CWireRecord record;
};

// The child's side: builds copy `instance` and serves step requests until told to quit. Never returns.
[[noreturn]] void GroupCopy_serve(int8_t instance, CGroupChannel channel);
