// Setup-file lines and the simulator's fixed installation.
#include <cstring>
#include <iterator>
#include <utility>

#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenu.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoInterfaceStatus.h"
#include "controller/system/events/Events.h"
#include "controller/system/params/ParameterRecords.h"

uint32_t setupLineCount = 0;
bool simulatedInstallationImposed = true;

namespace {

constexpr int32_t PARAMETER_COUNT_ROW = 2;
constexpr int32_t PARAMETER_COUNT_COLUMN = 1;

constexpr char SIMULATED_ORDER[] = "Simu";
// The size includes the terminating zero, so five bytes must fit.
static_assert(sizeof SIMULATED_ORDER <= sizeof storeParam.ordr);

// The simulator's floor nodes: table entry, floor, side, safety-chain position.
struct SimulatedNode {
    int entry;
    FloorNodeEntry node;
};
// The chain positions run from 1 to 6 without repeats, so no node overwrites another's flrId slot.
constexpr SimulatedNode SIMULATED_NODES[] = {
    {9, {1, 1, 1}}, {10, {2, 1, 2}}, {2, {2, 0, 3}}, {3, {3, 0, 4}}, {12, {4, 1, 5}}, {13, {5, 1, 6}},
};

// Keeps the table and its reverse index in step: the node {3, {3, 0, 4}} fills table entry 3 and
// sets flrId[4] to 3.
void imposeNode(const SimulatedNode& simulated) {
    storeParam.floorNodeTable[simulated.entry] = simulated.node;
    storeParam.flrId[simulated.node.flrOrdr] = static_cast<uint32_t>(simulated.entry);
}

// The nodes as constant stores, one after the other: the installation is imposed very often.
template <std::size_t... I>
void imposeNodes(std::index_sequence<I...>) {
    (imposeNode(SIMULATED_NODES[I]), ...);
}

}  // namespace

void IoInterface_setParameter(IoInterface* me, const char* key, const char* value) {
    LcdMenu* menu = me->itsLcdMenu;
    // The null tests come first, so a missing menu, key or value counts as a line that was not
    // accepted. The refresh event below is sent even then.
    const bool accepted = menu && key && value && LcdMenu_setParameter(menu, key, value);
    if (accepted && LcdMenu_isInOperatingScreen(menu)) {
        ++setupLineCount;
        LcdMenu_writeLine(menu, PARAMETER_COUNT_ROW, PARAMETER_COUNT_COLUMN, "PARAMETERS-#%d       ",
                          static_cast<int>(setupLineCount));
    }
    // The menu gets the count after every line, also when a rejected line or another screen left
    // it unchanged.
    if (menu) LcdMenu_setParameterCount(menu, setupLineCount);
    // The floor-node configuration follows the parameters after every line.
    controller::send(me, evRefresh_create());
}

int32_t IoInterface_applySimulatedIo(IoInterface* me, int32_t point, int32_t a, int32_t b) {
    (void)me;
    (void)point;
    (void)a;
    (void)b;
    // With the flag cleared, storeParam stays untouched.
    if (!simulatedInstallationImposed) return 0;
    storeParam.DrR = DOOR_TYPE_AUTOMATIC;
    storeParam.DrL = DOOR_TYPE_AUTOMATIC;
    std::memcpy(storeParam.ordr, SIMULATED_ORDER, sizeof SIMULATED_ORDER);
    // Only the six listed entries are written; other entries of the floor-node table keep their
    // contents.
    imposeNodes(std::make_index_sequence<std::size(SIMULATED_NODES)>());
    return 0;
}
