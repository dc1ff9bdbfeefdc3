// The read-through check of the indexes built from the parameter records. Setup lines, the service menu, a
// loaded file and the migration write the records field by field, so an index keeps a copy of the runs of
// fields it was built from, compares them before an answer (once per InputFunctionScan inside one) and is
// rebuilt when one differs: no writer can leave it stale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "controller/system/IoInterfaceScan.h"

namespace controller::io {

// The byte `offset` of `record`, where a run of its fields starts.
template <class Record>
const unsigned char* recordBytes(const Record& record, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(&record) + offset;
}

// The copy of runs of RunBytes... bytes each, as an index was built from them.
template <std::size_t... RunBytes>
struct ReadThrough {
    using Runs = std::array<const unsigned char*, sizeof...(RunBytes)>;

    // Calls rebuild() when a run differs from the copy, or before the first answer; inside a scan the runs
    // are compared once.
    template <class Rebuild>
    void refresh(const Runs& runs, Rebuild rebuild) {
        const uint64_t scan = openScanNumber();
        if (scan != 0 && checkedInScan == scan) return;
        if (!built || !same(runs)) {
            copy(runs);
            rebuild();
            built = true;
        }
        checkedInScan = scan;
    }

    static constexpr std::size_t SIZES[] = {RunBytes...};

    bool same(const Runs& runs) const {
        std::size_t at = 0;
        for (std::size_t run = 0; run < runs.size(); at += SIZES[run], ++run) {
            if (std::memcmp(copied + at, runs[run], SIZES[run]) != 0) return false;
        }
        return true;
    }

    void copy(const Runs& runs) {
        std::size_t at = 0;
        for (std::size_t run = 0; run < runs.size(); at += SIZES[run], ++run) {
            std::memcpy(copied + at, runs[run], SIZES[run]);
        }
    }

    bool built = false;
    uint64_t checkedInScan = 0;  // the scan whose first answer compared the runs
    unsigned char copied[(RunBytes + ...)] = {};
};

}  // namespace controller::io
