/*
 * Tests the byte format of records between hosts: EncodeRecord writes a header and data,
 * CFrameReader cuts a byte stream back into records, and CheckRecord judges whether a record's
 * message and arguments are acceptable. The reader tests send the same stream in pieces of several
 * sizes, because a stream does not keep the bounds of records. Framing and checking are tested
 * apart.
 */
#include "host/core/WireRecord.h"

#include <gtest/gtest.h>

namespace {

// Collects what a reader hands on and why it dropped something. The reader is passed in, so its
// state carries over from one piece to the next.
struct CCollected {
    std::vector<CWireRecord> records;
    std::vector<std::string> drops;

    // The last piece may be shorter than chunk. A chunk of 0 would never advance.
    void Feed(CFrameReader& reader, const std::vector<uint8_t>& bytes, size_t chunk) {
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            reader.Feed(
                bytes.data() + at, std::min(chunk, bytes.size() - at),
                [this](const CWireRecord& r) { records.push_back(r); },
                [this](const std::string& why) { drops.push_back(why); });
        }
    }
};

bool Same(const CWireRecord& a, const CWireRecord& b) {
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam && a.data == b.data;
}

// The sender travels in wParam and the kind in lParam; the fill byte only has to survive the
// transfer.
CWireRecord GroupMessage(uint32_t sender, size_t length) {
    return {HostWire::WM_COPYDATA, sender, HostWire::kGroupMessageKind, std::vector<uint8_t>(length, 0x5a)};
}

}  // namespace

TEST(WireRecord, LayoutIsLittleEndianHeaderThenData) {
    const std::vector<uint8_t> bytes = EncodeRecord({HostWire::WM_PEER_SET_OUTPUT, 0x0102, -2, {7}});
    // Four fields of four bytes, low byte first: the message 0x83e9, wParam 0x0102, lParam -2 in
    // two's complement and the data length 1. The single data byte follows the 16-byte header.
    const std::vector<uint8_t> expected = {0xe9, 0x83, 0, 0, 0x02, 0x01, 0, 0, 0xfe, 0xff, 0xff, 0xff, 1, 0, 0, 0, 7};
    EXPECT_EQ(bytes, expected);
}

TEST(FrameReader, HandsOnOnlyWholeRecordsHoweverTheBytesArrive) {
    // The input message packs two values into wParam, the point above the low four bits and the
    // sender in them: 120 and 2 give 1922.
    const std::vector<CWireRecord> sent = {
        {HostWire::WM_PEER_INPUT_CHANGED, 120u << 4 | 2, 1, {}},
        GroupMessage(3, 17),
        {HostWire::WM_PEER_SET_OUTPUT, 17, 0, {}},
    };
    std::vector<uint8_t> stream;
    for (const CWireRecord& r : sent) {
        const auto bytes = EncodeRecord(r);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // The stream has 16 + 33 + 16 = 65 bytes. Pieces of 1 and 5 split header fields, pieces of 16
    // end exactly after the first record and then after the second one's header, before its data,
    // and the last size brings all records in one call.
    for (const size_t chunk : {size_t{1}, size_t{5}, size_t{16}, stream.size()}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        CFrameReader reader;
        CCollected got;
        got.Feed(reader, stream, chunk);
        ASSERT_EQ(got.records.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i) EXPECT_TRUE(Same(got.records[i], sent[i])) << i;
        EXPECT_TRUE(got.drops.empty());
    }
}

TEST(FrameReader, SkipsARecordOfMoreThan64BytesAndStaysInStep) {
    // One data byte over the limit. The reader must still count off all 16 + 65 = 81 bytes, or it
    // would take data for the next header.
    std::vector<uint8_t> stream = EncodeRecord(GroupMessage(1, 65));
    const auto next = EncodeRecord({HostWire::WM_PEER_SET_INPUT, 5, 1, {}});
    stream.insert(stream.end(), next.begin(), next.end());
    // 81 is no multiple of 7, so one piece holds both the end of the skipped record and the start
    // of the next.
    for (const size_t chunk : {size_t{1}, size_t{7}, stream.size()}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        CFrameReader reader;
        CCollected got;
        got.Feed(reader, stream, chunk);
        // One drop for the whole record, however many pieces it came in.
        EXPECT_EQ(got.drops.size(), 1u);
        ASSERT_EQ(got.records.size(), 1u);
        EXPECT_EQ(got.records[0].message, HostWire::WM_PEER_SET_INPUT);
    }
}

TEST(CheckRecord, AcceptsOnlyKnownMessagesWithArgumentsInRange) {
    struct Case {
        const char* name;
        CWireRecord record;
        bool accepted;
    };
    // Pairs on both sides of a limit: input point 305 is refused while output point 304 passes,
    // values end at 255, senders run from 1 to 4, and a group message needs at least 17 bytes. In
    // an input change, 148u << 4 | 4 is point 148 from sender 4.
    const Case cases[] = {
        {"peer output", {HostWire::WM_PEER_SET_OUTPUT, 304, 255, {}}, true},
        {"peer output 400", {HostWire::WM_PEER_SET_OUTPUT, 400, 1, {}}, false},
        {"peer output 0", {HostWire::WM_PEER_SET_OUTPUT, 0, 1, {}}, false},
        {"peer output value 256", {HostWire::WM_PEER_SET_OUTPUT, 10, 256, {}}, false},
        {"peer output value -1", {HostWire::WM_PEER_SET_OUTPUT, 10, -1, {}}, false},
        {"peer output with data", {HostWire::WM_PEER_SET_OUTPUT, 10, 1, {1}}, false},
        {"peer input", {HostWire::WM_PEER_SET_INPUT, 1, 1, {}}, true},
        {"peer input 305", {HostWire::WM_PEER_SET_INPUT, 305, 1, {}}, false},
        {"input changed", {HostWire::WM_PEER_INPUT_CHANGED, 148u << 4 | 4, 1, {}}, true},
        {"input changed from 0", {HostWire::WM_PEER_INPUT_CHANGED, 148u << 4 | 0, 1, {}}, false},
        {"input changed from 5", {HostWire::WM_PEER_INPUT_CHANGED, 148u << 4 | 5, 1, {}}, false},
        {"input changed point 305", {HostWire::WM_PEER_INPUT_CHANGED, 305u << 4 | 1, 1, {}}, false},
        {"group message", GroupMessage(4, 17), true},
        {"longer group message", GroupMessage(1, 18), true},
        {"shorter group message", GroupMessage(1, 16), false},
        {"group message from 0", GroupMessage(0, 17), false},
        {"group message from 5", GroupMessage(5, 17), false},
        {"unknown message", {33772, 1, 1, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckRecord returns an empty text for an accepted record and the reason otherwise, which
        // is printed if the case fails.
        EXPECT_EQ(CheckRecord(c.record).empty(), c.accepted) << CheckRecord(c.record);
    }
}
