// The read-through copy of the indexes: a field changed behind it is seen at the next answer, inside a scan
// at the scan's first answer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "controller/system/IoInterfaceReadThrough.h"
#include "controller/system/IoInterfaceScan.h"

namespace {

using controller::io::InputFunctionScan;
using controller::io::ReadThrough;
using controller::io::recordBytes;

// Two runs of a record with a field between them that no index reads.
struct Record {
    uint32_t terminals[3];
    uint8_t codes[5];
    uint8_t unwatched;
    int32_t extras[4];
};

constexpr controller::io::FieldRun FIRST_RUN =
    controller::io::adjacentFields({FIELD_OF(Record, terminals), FIELD_OF(Record, codes)});
constexpr controller::io::FieldRun SECOND_RUN = controller::io::adjacentFields({FIELD_OF(Record, extras)});
static_assert(FIRST_RUN.offset == 0 && FIRST_RUN.bytes == offsetof(Record, unwatched));

class ReadThroughTest : public ::testing::Test {
protected:
    // Answers once and tells whether the copy was rebuilt for it.
    bool rebuilt() {
        bool called = false;
        index.refresh({recordBytes(record, FIRST_RUN), recordBytes(record, SECOND_RUN)}, [&] { called = true; });
        return called;
    }

    Record record{{1, 2, 3}, {4, 5, 6, 7, 8}, 9, {10, 11, 12, 13}};
    ReadThrough<FIRST_RUN.bytes, SECOND_RUN.bytes> index;
};

TEST_F(ReadThroughTest, SeesEveryChangedFieldOfEveryRunAndNothingElse) {
    struct Case {
        const char* name;
        void (*change)(Record& r);
        bool seen;
    };
    const Case cases[] = {
        {"first byte of the first run", [](Record& r) { r.terminals[0] = 100; }, true},
        {"last byte of the first run", [](Record& r) { r.codes[4] = 100; }, true},
        {"a high byte of a wide field", [](Record& r) { r.terminals[1] |= 0x01000000u; }, true},
        {"first field of the second run", [](Record& r) { r.extras[0] = -1; }, true},
        {"last field of the second run", [](Record& r) { r.extras[3] = 100; }, true},
        {"the field between the runs", [](Record& r) { r.unwatched = 100; }, false},
        {"a field written with its own value", [](Record& r) { r.codes[2] = 6; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = Record{{1, 2, 3}, {4, 5, 6, 7, 8}, 9, {10, 11, 12, 13}};
        rebuilt();  // the copy stands as the record
        ASSERT_FALSE(rebuilt());
        c.change(record);
        EXPECT_EQ(rebuilt(), c.seen);
        EXPECT_FALSE(rebuilt());  // the rebuild took the changed record as its copy
    }
}

TEST_F(ReadThroughTest, BuildsBeforeTheFirstAnswerEvenOfAnEmptyRecord) {
    record = Record{};
    EXPECT_TRUE(rebuilt());
    EXPECT_FALSE(rebuilt());
}

TEST_F(ReadThroughTest, ComparesOncePerScanAndAgainInTheNext) {
    rebuilt();
    {
        const InputFunctionScan scan;
        EXPECT_FALSE(rebuilt());
        // A scan writes no record: a change inside it waits for the next scan's first answer.
        record.extras[2] = 99;
        {
            const InputFunctionScan nested;
            EXPECT_FALSE(rebuilt());
        }
        EXPECT_FALSE(rebuilt());
    }
    {
        const InputFunctionScan scan;
        EXPECT_TRUE(rebuilt());
        record.extras[2] = 98;
        EXPECT_FALSE(rebuilt());
    }
    EXPECT_TRUE(rebuilt());  // outside a scan every answer compares
}

TEST_F(ReadThroughTest, AFirstAnswerInsideAScanBuilds) {
    const InputFunctionScan scan;
    EXPECT_TRUE(rebuilt());
    EXPECT_FALSE(rebuilt());
}

}  // namespace
