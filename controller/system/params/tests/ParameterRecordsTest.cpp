// The start-up defaults of the parameter records and of the globals reset with them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "controller/system/params/ParameterRecords.h"

namespace {

// Builds the code from the type itself: int8_t gives "i8", uint32_t gives "u32" and float gives
// "f32". A field whose width or sign changes in the table therefore fails its test even if its
// default stays the same.
template <class T>
std::string typeCode() {
    if constexpr (std::is_floating_point_v<T>) {
        return "f" + std::to_string(8 * sizeof(T));
    } else {
        return (std::is_signed_v<T> ? "i" : "u") + std::to_string(8 * sizeof(T));
    }
}

// A field as the tests see it: its width code ("u8", "i32[33]") and its values.
struct FieldValue {
    // A double holds every 8-bit and 32-bit integer exactly, so one value type serves all fields
    // without loss.
    std::string type;
    std::vector<double> values;
};

// Takes a single field and returns one value. An array goes to the overload below, which is the
// more specialized match.
template <class T>
FieldValue describe(const T& field) {
    return {typeCode<T>(), {static_cast<double>(field)}};
}

// The length becomes part of the code, so int32_t[33] gives "i32[33]" and 33 values. A changed
// array length is then reported as a type mismatch.
template <class T, size_t N>
FieldValue describe(const T (&field)[N]) {
    FieldValue value{typeCode<T>() + "[" + std::to_string(N) + "]", {}};
    for (const T& entry : field) value.values.push_back(static_cast<double>(entry));
    return value;
}

// Fills the records and the globals with a byte pattern, as left-overs a reset must overwrite.
void scribble(unsigned char pattern) {
    // Overwrites padding as well as fields, which the byte comparison of two snapshots depends on.
    std::memset(static_cast<void*>(&storeParam), pattern, sizeof storeParam);
    std::memset(floorDoorSides, pattern, sizeof floorDoorSides);
    std::memset(&topFloor, pattern, sizeof topFloor);
    std::memset(&clockStamp, pattern, sizeof clockStamp);
    std::memset(&tripResetTime, pattern, sizeof tripResetTime);
    std::memset(&serviceHoursResetTime, pattern, sizeof serviceHoursResetTime);
}

// Joins the records, padding included, and the five related globals in a fixed order, so two
// snapshots can be compared byte by byte. The error logs and counters are not part of it.
std::vector<unsigned char> snapshot() {
    std::vector<unsigned char> bytes(sizeof storeParam);
    std::memcpy(bytes.data(), static_cast<const void*>(&storeParam), sizeof storeParam);
    auto append = [&bytes](const void* data, size_t size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    append(floorDoorSides, sizeof floorDoorSides);
    append(&topFloor, sizeof topFloor);
    append(&clockStamp, sizeof clockStamp);
    append(&tripResetTime, sizeof tripResetTime);
    append(&serviceHoursResetTime, sizeof serviceHoursResetTime);
    return bytes;
}

// One row of a defaults table: the field's name, what it holds, its expected width code and default.
struct FieldCase {
    const char* name;
    // A copy made when the case is built; later writes to the field do not reach it.
    FieldValue actual;
    const char* type;
    double expected;
};

// Checks every entry of an array against the one expected default, and the trace names the field
// that failed.
void expectFields(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.type, c.type);
        for (double value : c.actual.values) {
            if (c.actual.type == "f32") {
                // The expected 1.2 is a double, while the field holds 1.2 rounded to a float, so
                // the two differ once the field is widened. Narrowing both to float removes that
                // difference. Integers take the exact comparison instead.
                EXPECT_FLOAT_EQ(static_cast<float>(value), static_cast<float>(c.expected));
            } else {
                EXPECT_EQ(value, c.expected);
            }
        }
    }
}

class ParameterRecordsTest : public ::testing::Test {
protected:
    // The globals of a fresh process are zero, so a forgotten reset to zero would go unnoticed.
    // Filling everything with 0x5A first means a zero found later was really written by the
    // defaults.
    void SetUp() override {
        scribble(0x5A);
        ParameterRecords_setDefaults();
    }
};

}  // namespace

// Widths and signedness are those of the setup-file reader; every entry of an array has the default.
TEST_F(ParameterRecordsTest, NotableFieldsHaveTheirWidthAndDefault) {
// The key serves both as the case's name and as the member read from storeParam, so a row cannot
// report one field while checking another.
#define FIELD(key, type, expected) FieldCase{#key, describe(storeParam.key), type, expected}
    expectFields({
        FIELD(elevid, "i8", 1),
        FIELD(locCB, "i8", 1),
        FIELD(CabIOPr, "i8", 2),
        FIELD(aRtFlr, "u8", 0),
        FIELD(EXINCab, "u32[9]", 0),
        FIELD(EXINCtrl, "u32[6]", 0),
        FIELD(EXINFlr, "i32[33]", 0),
        FIELD(EXOUTCb, "u32[12]", 0),
        FIELD(EXOUTCtr, "u32[5]", 0),
        FIELD(EXOUTFlr, "i32[33]", 0),
        FIELD(ExO1Fl, "u8", 1),
        FIELD(ExO2Fl, "u8", 1),
        FIELD(ExOCb, "u8[11]", 1),
        FIELD(MvDir, "u8", 1),
        FIELD(DrSgn, "u8", 1),
        FIELD(ArrSgn, "u8", 1),
        FIELD(SgnCtrl1, "u8", 1),
        FIELD(SgnCtrl5, "u8", 1),
        FIELD(SgnCb, "u8[8]", 1),
        FIELD(Sgn1Fl, "u8", 1),
        FIELD(Sgn2Fl, "u8", 1),
        FIELD(ctrlstm, "i8", 2),
        FIELD(insDstUp, "f32", 1.2),
        FIELD(insDstDw, "f32", 0.0),
        FIELD(kpDrOp, "u32", 3),
        FIELD(kpRDrOpFi, "i8", 2),
        FIELD(kpLDrOpFi, "i8", 2),
        FIELD(autReturnMinutes, "u8", 100),
        FIELD(dsblFlr, "i8[6]", 0),
        FIELD(drRnTm, "u8", 15),
        FIELD(DrR, "i8", 1),
        FIELD(DrL, "i8", 0),
        FIELD(EvFlr, "i8", 1),
        FIELD(FrSrvcFlr, "i8", 1),
        FIELD(flrId, "u32[17]", 0),
        FIELD(exTm, "u8", 2),
        FIELD(ArrvlSgnl, "i32", 2),
        FIELD(FlrInd, "u32", 3),
        FIELD(FlrIndFlr, "u32", 3),
        FIELD(drNdg, "u32", 120),
        FIELD(drTmDst, "u8", 5),
        FIELD(drTmCll, "u8", 5),
        FIELD(drTmRtrn, "u8", 2),
        FIELD(AutTmOpn, "i32", 5),
        FIELD(SwgDrTmOpn, "u32", 15),
        FIELD(drClsDst, "u8", 1),
        FIELD(SwgDrOpCls, "u8", 1),
        FIELD(ErlyDrOpUp, "i32", 130),
        FIELD(ErlyDrOpDw, "u32", 130),
        FIELD(ErlyDrOpSp, "f32", 0.3),
        FIELD(relOpnDr, "u8", 1),
        FIELD(Battrvl, "i8", 1),
        FIELD(lang, "i8", 1),
        FIELD(relInsp, "u8", 1),
        FIELD(NEvlUp, "i32", 50),
        FIELD(NEvlDw, "u32", 50),
        FIELD(spec2, "i32", 0),
        FIELD(alrmFrwTm, "u8", 5),
        // The layout fields, reached under both spellings further below.
        FIELD(version, "u32", 2),
        FIELD(verInit, "u32", 12345),
        FIELD(StdInp, "u32[15]", 0),
        FIELD(ExInp, "u32[15]", 0),
        FIELD(ExInpSt, "u32[15]", 1),
        FIELD(stdOutp, "u32[15]", 0),
        FIELD(ExOut, "u32[15]", 0),
        FIELD(ExOutSt, "u32[15]", 1),
        FIELD(autReturnTime, "i32", 0),
        FIELD(downSp, "f32", 0.0),
        FIELD(syncTrav, "i32", 0),
    });
#undef FIELD
}

// Eleven entries of 3 mean that no floor has a door until the floor nodes are evaluated. The three
// time values must share one start value.
TEST_F(ParameterRecordsTest, RelatedGlobalsStartWithNoDoorAndTheClockReference) {
    expectFields({
        {"floorDoorSides", describe(floorDoorSides), "u8[11]", 3},
        {"topFloor", describe(topFloor), "u8", 0},
        {"clockStamp", describe(clockStamp), "u32", 1326000000},
        {"tripResetTime", describe(tripResetTime), "u32", 1326000000},
        {"serviceHoursResetTime", describe(serviceHoursResetTime), "u32", 1326000000},
    });
}

TEST_F(ParameterRecordsTest, OrderTextAndFloorNodesStartEmpty) {
    EXPECT_STREQ(storeParam.ordr, "UnCom");
    // The text takes six of the seven bytes including its terminator. The last byte is therefore
    // not written by the text copy, and the next check shows that it was cleared.
    EXPECT_EQ(sizeof storeParam.ordr, 7u);
    EXPECT_EQ(storeParam.ordr[6], '\0');
    // Ties the constant FLOOR_NODE_ENTRIES to the length the parameter table declares, so changing
    // one without the other fails.
    ASSERT_EQ(std::size(storeParam.floorNodeTable), static_cast<size_t>(FLOOR_NODE_ENTRIES));
    for (const FloorNodeEntry& entry : storeParam.floorNodeTable) {
        EXPECT_EQ(entry.flrNo, 0);
        EXPECT_EQ(entry.flrSi, 0);
        EXPECT_EQ(entry.flrOrdr, 0);  // no node in the safety chain
    }
}

// Whatever the records held before, the defaults leave the same bytes: no field keeps a left-over.
TEST_F(ParameterRecordsTest, EveryByteIsDefinedWhateverItHeldBefore) {
    // SetUp has already applied the defaults over 0x5A, and the lines below apply them again over
    // 0xC3. A byte that the defaults skip would hold 0x5A in the first snapshot and 0xC3 in the
    // second, so the comparison finds it even in padding.
    const std::vector<unsigned char> fromPattern = snapshot();
    scribble(0xC3);
    ParameterRecords_setDefaults();
    EXPECT_EQ(snapshot(), fromPattern);
}

TEST_F(ParameterRecordsTest, BothSpellingsOfTheLayoutFieldsAreOneField) {
    // Each field is written under one spelling and read under the other, once in each direction.
    // The address check then shows that the reference names the base part of storeParam and not a
    // copy. The values need no restoring, since SetUp resets them for each test.
    storeParam3.version = 6;
    storeParam.autReturnTime = 900;
    EXPECT_EQ(storeParam.version, 6u);
    EXPECT_EQ(storeParam3.autReturnTime, 900);
    EXPECT_EQ(&storeParam3, static_cast<StoreParam3*>(&storeParam));
}
