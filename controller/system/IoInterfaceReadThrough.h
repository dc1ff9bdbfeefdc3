// The read-through check of the indexes built from the parameter records. Setup lines, the service menu, a
// loaded file and the migration write the records field by field, so an index keeps a copy of the runs of
// fields it was built from, compares them before an answer (once per InputFunctionScan inside one) and is
// rebuilt when one differs: no writer can leave it stale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "controller/system/IoInterfaceScan.h"

namespace controller::io {

// A field of a record: where it lies and how large it is (FIELD_OF gives one).
struct RecordField {
    std::size_t offset;
    std::size_t bytes;
};
#define FIELD_OF(Record, member) (::controller::io::RecordField{offsetof(Record, member), sizeof(Record::member)})

// A run of fields that follow each other in their record without a gap, copied and compared in one piece.
struct FieldRun {
    std::size_t offset;
    std::size_t bytes;
};

// The run of these fields, in their order; does not compile when one does not start where the one before ends.
consteval FieldRun adjacentFields(std::initializer_list<RecordField> fields) {
    FieldRun run{fields.begin()->offset, 0};
    for (const RecordField& field : fields) {
        if (field.offset != run.offset + run.bytes) throw "the fields of a run must be adjacent";
        run.bytes += field.bytes;
    }
    return run;
}

// The bytes of `record` where `run` starts.
template <class Record>
const unsigned char* recordBytes(const Record& record, const FieldRun& run) {
    return reinterpret_cast<const unsigned char*>(&record) + run.offset;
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
