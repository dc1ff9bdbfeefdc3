// The output index, read through to the parameter records it is built from (IoInterfaceReadThrough.h).
#include "controller/system/IoInterfaceOutputIndex.h"

#include <cstddef>

#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterfaceInput.h"
#include "controller/system/IoInterfaceInputInternal.h"
#include "controller/system/IoInterfaceReadThrough.h"

namespace controller::io {

namespace {

// The output assignment lies in two runs of the parameter records: the slots' terminals and codes (stdOutp,
// ExOut), and the codes of the cabin, control and floor extra outputs (EXOUTCb, EXOUTCtr, EXOUTFlr).
constexpr FieldRun SLOT_RUN = adjacentFields({FIELD_OF(StoreParam3, stdOutp), FIELD_OF(StoreParam3, ExOut)});
constexpr FieldRun EXTRA_RUN =
    adjacentFields({FIELD_OF(StoreParam, EXOUTCb), FIELD_OF(StoreParam, EXOUTCtr), FIELD_OF(StoreParam, EXOUTFlr)});

const unsigned char* slotRun() { return recordBytes(storeParam3, SLOT_RUN); }
const unsigned char* extraRun() { return recordBytes(storeParam, EXTRA_RUN); }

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

// The terminals of each code, from the whole output assignment.
struct PointsIndex {
    ReadThrough<SLOT_RUN.bytes, EXTRA_RUN.bytes> builtFrom;
    OutputPoints of[INDEXED_CODES];
};

// The mapping of each standard output, from the programmable slots alone: a write of a standard output
// checks no more than these.
struct MappingIndex {
    ReadThrough<SLOT_RUN.bytes> builtFrom;
    int32_t of[IO_LAST_POINT + 1] = {};
};

PointsIndex pointsIndex;
MappingIndex mappingIndex;

}  // namespace

OutputPoints outputPointsOf(int64_t code) {
    // A setup file may store any code: one outside the index is collected.
    if (code < 0 || code >= INDEXED_CODES) return collectPoints(code);
    PointsIndex& index = pointsIndex;
    index.builtFrom.refresh({slotRun(), extraRun()}, [&] {
        for (int64_t c = 0; c < INDEXED_CODES; ++c) index.of[c] = collectPoints(c);
    });
    return index.of[code];
}

int32_t outputMappingOf(int32_t point) {
    if (!IoPoints_isPoint(point)) return collectMapping(point);
    MappingIndex& index = mappingIndex;
    index.builtFrom.refresh({slotRun()}, [&] {
        for (int32_t p = IO_FIRST_POINT; p <= IO_LAST_POINT; ++p) index.of[p] = collectMapping(p);
    });
    return index.of[point];
}

}  // namespace controller::io
