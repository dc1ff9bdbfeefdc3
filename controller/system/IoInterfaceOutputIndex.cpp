// The output index. NOTE: the assignment lives in the parameter records, which setup lines, the service
// menu, a loaded file and the migration write field by field; the index compares the fields with the copy
// it was built from before each answer (once per InputFunctionScan inside one) and is rebuilt when one has
// changed, so no writer can leave it stale.
#include "controller/system/IoInterfaceOutputIndex.h"

#include <cstring>

#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceInputInternal.h"

namespace controller::io {

namespace {

// The output assignment as the index was built from it.
struct OutputAssignment {
    uint32_t slotTerminals[OUTPUT_SLOT_COUNT];
    uint32_t slotCodes[OUTPUT_SLOT_COUNT];
    uint32_t control[IO_CTRL_EXTRA_OUTPUTS + 1];
    uint32_t cabin[IO_CAB_EXTRA_OUTPUTS + 1];
    int32_t floor[IO_FLOOR_EXTRA_COUNT + 1];
};
static_assert(sizeof OutputAssignment::slotTerminals == sizeof storeParam3.stdOutp);
static_assert(sizeof OutputAssignment::slotCodes == sizeof storeParam3.ExOut);
static_assert(sizeof OutputAssignment::control == sizeof storeParam.EXOUTCtr);
static_assert(sizeof OutputAssignment::cabin == sizeof storeParam.EXOUTCb);
static_assert(sizeof OutputAssignment::floor == sizeof storeParam.EXOUTFlr);

void copyAssignment(OutputAssignment& to) {
    std::memcpy(to.slotTerminals, storeParam3.stdOutp, sizeof to.slotTerminals);
    std::memcpy(to.slotCodes, storeParam3.ExOut, sizeof to.slotCodes);
    std::memcpy(to.control, storeParam.EXOUTCtr, sizeof to.control);
    std::memcpy(to.cabin, storeParam.EXOUTCb, sizeof to.cabin);
    std::memcpy(to.floor, storeParam.EXOUTFlr, sizeof to.floor);
}

bool sameAssignment(const OutputAssignment& as) {
    return std::memcmp(as.slotTerminals, storeParam3.stdOutp, sizeof as.slotTerminals) == 0 &&
           std::memcmp(as.slotCodes, storeParam3.ExOut, sizeof as.slotCodes) == 0 &&
           std::memcmp(as.control, storeParam.EXOUTCtr, sizeof as.control) == 0 &&
           std::memcmp(as.cabin, storeParam.EXOUTCb, sizeof as.cabin) == 0 &&
           std::memcmp(as.floor, storeParam.EXOUTFlr, sizeof as.floor) == 0;
}

OutputPoints collectPoints(int64_t code) {
    OutputPoints points;
    for (int slot = 0; slot < OUTPUT_SLOT_COUNT; ++slot) {
        if (outputSlotTerminal(slot) != 0 && carries(storeParam3.ExOut[slot], code)) {
            points.slots = static_cast<uint16_t>(points.slots | 1u << slot);
        }
    }
    for (int n = 1; n <= IO_CTRL_EXTRA_OUTPUTS; ++n) {
        if (carries(storeParam.EXOUTCtr[n], code))
            points.control = static_cast<uint8_t>(points.control | 1u << (n - 1));
    }
    for (int n = 1; n <= IO_CAB_EXTRA_OUTPUTS; ++n) {
        if (carries(storeParam.EXOUTCb[n], code)) points.cabin = static_cast<uint16_t>(points.cabin | 1u << (n - 1));
    }
    for (int32_t j = 1; j <= IO_FLOOR_EXTRA_COUNT; ++j) {
        if (carries(storeParam.EXOUTFlr[j], code)) points.floor |= 1u << (j - 1);
    }
    return points;
}

// The first slot with a terminal that is the point (taken) or carries it as a standard output.
int32_t collectMapping(int32_t point) {
    for (int slot = 0; slot < OUTPUT_SLOT_COUNT; ++slot) {
        const int32_t terminal = outputSlotTerminal(slot);
        if (terminal == 0) continue;
        if (terminal == point) return IO_MAP_OUTPUT_TAKEN;
        if (carries(storeParam3.ExOut[slot], OUTFN_STANDARD_OUTPUT + static_cast<int64_t>(point))) return terminal;
    }
    return 0;
}

// Every output function code and the floor table's code of "Sound Acknow." and "Gong" (standard output 0).
constexpr int64_t INDEXED_CODES = OUTFN_STANDARD_OUTPUT + 1;

// One table of the index, and whether it stands as the assignment it depends on.
struct Validity {
    bool built = false;
    uint64_t checkedInScan = 0;  // the scan whose first answer checked the assignment

    // Checks once per scan, rebuilding when `same` answers false.
    template <class Same, class Rebuild>
    void refresh(Same same, Rebuild rebuild) {
        const uint64_t scan = openScanNumber();
        if (scan != 0 && checkedInScan == scan) return;
        if (!built || !same()) {
            rebuild();
            built = true;
        }
        checkedInScan = scan;
    }
};

// The terminals of each code, from the whole output assignment.
struct PointsIndex {
    Validity validity;
    OutputAssignment builtFrom{};
    OutputPoints of[INDEXED_CODES];
};

// The mapping of each standard output, from the programmable slots alone: a write of a standard output
// checks no more than these.
struct MappingIndex {
    Validity validity;
    uint32_t slotTerminals[OUTPUT_SLOT_COUNT] = {};
    uint32_t slotCodes[OUTPUT_SLOT_COUNT] = {};
    int32_t of[IO_LAST_POINT + 1] = {};
};

PointsIndex pointsIndex;
MappingIndex mappingIndex;

}  // namespace

OutputPoints outputPointsOf(int64_t code) {
    // A setup file may store any code: one outside the index is collected.
    if (code < 0 || code >= INDEXED_CODES) return collectPoints(code);
    PointsIndex& index = pointsIndex;
    index.validity.refresh([&] { return sameAssignment(index.builtFrom); },
                           [&] {
                               copyAssignment(index.builtFrom);
                               for (int64_t c = 0; c < INDEXED_CODES; ++c) index.of[c] = collectPoints(c);
                           });
    return index.of[code];
}

int32_t outputMappingOf(int32_t point) {
    if (!IoPoints_isPoint(point)) return collectMapping(point);
    MappingIndex& index = mappingIndex;
    index.validity.refresh(
        [&] {
            return std::memcmp(index.slotTerminals, storeParam3.stdOutp, sizeof index.slotTerminals) == 0 &&
                   std::memcmp(index.slotCodes, storeParam3.ExOut, sizeof index.slotCodes) == 0;
        },
        [&] {
            std::memcpy(index.slotTerminals, storeParam3.stdOutp, sizeof index.slotTerminals);
            std::memcpy(index.slotCodes, storeParam3.ExOut, sizeof index.slotCodes);
            for (int32_t p = IO_FIRST_POINT; p <= IO_LAST_POINT; ++p) index.of[p] = collectMapping(p);
        });
    return index.of[point];
}

}  // namespace controller::io
