/*
 * Feeds key and value texts to LcdMenu_setParameter and reads the result back through the
 * parameter dump, so parsing and writing are checked against each other. An accepted line changes
 * the stored parameter. An unknown key is refused without a word, while a bad value for a known
 * key is refused with a debug line and leaves the old value in place. The last tests fix the order
 * and size of the dump and its behaviour under the debug filter.
 */
#include <string>
#include <vector>

#include "controller/car/DoorTypes.h"
#include "controller/menu/LcdMenuSetupKeys.h"
#include "controller/menu/tests/MenuTestSupport.h"

namespace {

// The callback is a plain function pointer, so the list travels through the context argument; each
// line is copied into a string as it arrives.
std::vector<std::string> dumpLines() {
    std::vector<std::string> lines;
    SetupKeys_forEachDumpLine(
        [](const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
        &lines);
    return lines;
}

// The value the dump shows for a key ("" when the dump has no such key).
std::string dumped(const std::string& key) {
    for (const std::string& line : dumpLines()) {
        const size_t equals = line.find('=');
        // Some keys are padded with blanks before the '=', so the key is cut at the first blank:
        // "ExInp14  =0" gives "ExInp14". The value is everything after the first '=', with its own
        // blanks kept, as in "ordr= lead".
        if (line.substr(0, equals).substr(0, line.find(' ')) == key) return line.substr(equals + 1);
    }
    return "";
}

using LcdMenuSetupKeys = MenuTest;

TEST_F(LcdMenuSetupKeys, AcceptedLinesStoreTheirValue) {
    struct Case {
        const char* key;
        const char* value;
        // The text the dump shows afterwards, which may differ from the input: text is cut to six
        // characters, numbers lose leading blanks, zeros and a plus sign, and floats are written
        // with two decimals, so "1e1" comes back as "10.00".
        const char* stored;
    };
    // The numeric rows include limits of the types, such as 127 and 4294967295, and the highest
    // accepted codes of several tables. "5%d%s" must come back unchanged, which shows that a value
    // is never used as a format string.
    const Case cases[] = {
        {"ordr", "Simu", "Simu"},
        {"ordr", "ABCDEFGH", "ABCDEF"},
        {"ordr", "5%d%s", "5%d%s"},
        {"ordr", " lead", " lead"},
        {"locCB", "-7", "-7"},
        {"locCB", "127", "127"},
        {"grOpExt", "255", "255"},
        {"locFlr", "10", "10"},
        {"drNdg", "   12", "12"},
        {"drTmDst", "7\r\n", "7"},
        {"drTmCll", "007", "7"},
        {"drTmRtrn", "+3", "3"},
        {"kpDrOp", "4294967295", "4294967295"},
        {"spec2", "-2147483648", "-2147483648"},
        {"AuRtnTm", "900", "900"},
        {"insDstUp", "1.25", "1.25"},
        {"insDstDw", " -0.5", "-0.50"},
        {"downSp", "1e1", "10.00"},
        {"ErlyDrOpSp", ".3", "0.30"},
        {"DrR", "5", "5"},
        {"DrL", "0", "0"},
        {"DrSelctv", "3", "3"},
        {"lang", "1", "1"},
        {"EXINCab8", "77", "77"},
        {"EXINFlr32", "76", "76"},
        {"EXINFlr1", "78", "78"},   // the floor table's "Open Door"
        {"EXOUTFlr1", "87", "87"},  // the floor table's "Gong" and "Sound Acknow."
        {"EXOUTCtr4", "86", "86"},
        {"ExOCb10", "0", "0"},
        {"dsblFlr5", "10", "10"},
        {"flrNo16", "8", "8"},
        {"flrSi1", "1", "1"},
        {"flrOrdr7", "16", "16"},
        {"ExInp0", "78", "78"},
        {"ExInp14", "382", "382"},
        {"StdInp3", "304", "304"},
        {"ExOut2", "391", "391"},
        {"stdOutp0", "277", "277"},
        {"ExOutSt14", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        EXPECT_TRUE(LcdMenu_setParameter(&menu, c.key, c.value));
        EXPECT_EQ(dumped(c.key), c.stored);
    }
}

TEST_F(LcdMenuSetupKeys, UnknownKeysAreRefusedSilently) {
    // Keys must match exactly, including case, blanks and the form of the index: "ExInp014" is not
    // "ExInp14". Slots run from 0 to 14 and floor nodes from 1 to 16. The key elevid does appear
    // in the dump but cannot be set this way.
    const char* const keys[] = {"elevid", "ExInp15", "ExInp014", "exinp1",        "EXINCab",  "EXINCab9",
                                "flrNo0", "flrNo17", "flrId0",   " locCB",        "locCB ",   "LOCCB",
                                "",       "ExInp-1", "ExInp+1",  "autReturnTime", "dsblFlr6", "ExInp100"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(LcdMenu_setParameter(&menu, key, "1"));
    }
    EXPECT_TRUE(host.DebugLines().empty());
    EXPECT_EQ(storeParam.elevid, 1);
}

TEST_F(LcdMenuSetupKeys, ValuesOutsideTheirRangeOrNotANumberAreRefused) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The limit is taken from LAST_DOOR_TYPE, so the row stays just past the end when door types
    // are added. The string must outlive the cases, which keep only its c_str() pointer.
    const std::string pastLastDoorType = std::to_string(LAST_DOOR_TYPE + 1);
    // clang-format off
    const Case cases[] = {
        {"locCB", "300"},     {"locCB", "-129"},       {"grOpExt", "-1"},        {"grOpExt", "256"},
        {"drNdg", "-1"},      {"spec2", "2147483648"}, {"kpDrOp", "4294967296"}, {"NEvlUp", "99999999999999999999999"},
        {"locFlr", "-1"},     {"locFlr", "11"},        {"EvFlr", "12"},          {"dsblFlr0", "11"},
        {"flrNo2", "11"},     {"flrSi2", "2"},         {"flrOrdr3", "17"},       {"flrOrdr3", "-1"},
        {"DrR", pastLastDoorType.c_str()}, {"DrL", "-1"},           {"DrSelctv", "4"},        {"lang", "0"},
        {"lang", "2"},        {"EXINCab1", "78"},      {"EXINFlr1", "-1"},       {"EXOUTCb1", "87"},
        {"EXINFlr1", "79"},   {"EXOUTFlr1", "88"},     {"ExInp0", "383"},        {"ExOut0", "392"},
        {"StdInp0", "305"},   {"stdOutp0", "-1"},      {"drTmDst", ""},          {"drTmDst", "   "},
        {"drTmDst", "abc"},   {"drTmDst", "12abc"},    {"drTmDst", "0x10"},      {"drTmDst", "5 5"},
        {"drTmDst", "+-5"},   {"drTmDst", "--5"},      {"drTmDst", "+"},         {"drTmDst", "1.5"},
        {"insDstUp", "abc"},  {"insDstUp", ""},        {"insDstUp", "1.5x"},     {"insDstUp", "inf"},
        {"insDstUp", "-nan"}, {"insDstUp", "1e39"},    {"insDstUp", "1,5"},      {"insDstUp", "0x1p3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Limits belong to the key, not to the value: 78 is refused for EXINCab1 but accepted for
        // EXINFlr1, whose first refused code is 79. The whole text must be a number, so "12abc" is
        // not read as 12, and "1e39" is refused because it exceeds the range of a float.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const std::string before = dumped(c.key);
        // Drops the refusals of earlier cases, so that the comparison below proves exactly one
        // debug line for this one.
        host.ClearRecords();
        EXPECT_FALSE(LcdMenu_setParameter(&menu, c.key, c.value));
        EXPECT_EQ(dumped(c.key), before);
        EXPECT_EQ(host.DebugLines(),
                  std::vector<std::string>{"Setup line refused: " + std::string(c.key) + "=" + c.value});
    }
}

TEST_F(LcdMenuSetupKeys, TheChainEntryFollowsTheNodesOrderNumber) {
    // The order number has to be set first, because it selects the entry that the chain line
    // writes: node 3 with order 2 stores its chain value in flrId[2], and the dump finds it by the
    // same route.
    EXPECT_TRUE(LcdMenu_setParameter(&menu, "flrOrdr3", "2"));
    EXPECT_TRUE(LcdMenu_setParameter(&menu, "flrId3", "3"));
    EXPECT_EQ(storeParam.flrId[2], 3u);
    EXPECT_EQ(dumped("flrId3"), "3");
    // A node the chain entry table cannot place refuses its chain line.
    storeParam.floorNodeTable[4].flrOrdr = 17;
    // The order 17 was written straight into the table, since setParameter accepts at most 16.
    EXPECT_FALSE(LcdMenu_setParameter(&menu, "flrId4", "4"));
    EXPECT_FALSE(LcdMenu_setParameter(&menu, "flrId5", "17"));
}

TEST_F(LcdMenuSetupKeys, TheDumpWritesEveryParameterInTableOrder) {
    storeParam.floorNodeTable[1].flrNo = 2;
    const std::vector<std::string> lines = dumpLines();
    // The sum follows the layout of the dump: 90 and 123 single lines, four lines for each of 16
    // nodes, then six for each of 15 slots, 367 in all. A new parameter changes this sum and may
    // move the offsets below.
    ASSERT_EQ(lines.size(), 90u + 123u + 16u * 4u + 15u * 6u);
    EXPECT_EQ(lines[0], "ordr=UnCom");
    EXPECT_EQ(lines[1], "elevid=1");
    EXPECT_EQ(lines[2], "locCB=1");
    EXPECT_EQ(dumped("insDstUp"), "1.20");
    // The node lines start at 90 + 123 = 213, and the first four belong to node 1.
    const std::vector<std::string> firstNode(lines.begin() + 213, lines.begin() + 217);
    EXPECT_EQ(firstNode, (std::vector<std::string>{"flrNo1=2", "flrSi1=0", "flrOrdr1=0", "flrId1=0"}));
    const std::vector<std::string> lastSlot(lines.end() - 6, lines.end());
    EXPECT_EQ(lastSlot, (std::vector<std::string>{"ExInp14  =0", "StdInp14 =0", "ExInpSt14=1", "ExOut14  =0",
                                                  "stdOutp14=0", "ExOutSt14=1"}));
}

// At each level tried, the dump reaches neither the debug lines nor the terminal, which is why the
// other tests read it through SetupKeys_forEachDumpLine.
TEST_F(LcdMenuSetupKeys, TheDumpPassesTheFilterAtNoDebugLevel) {
    for (const uint8_t level : {0, 1, 3, 4, 9}) {
        menu.debugLevel = level;
        LcdMenu_dumpParameters(&menu);
    }
    EXPECT_TRUE(host.DebugLines().empty());
    EXPECT_TRUE(host.TerminalTexts().empty());
}

}  // namespace
