// The records that copies of a group send each other over their local sockets, and their checking.
// A record is little-endian: u32 message, u32 wParam, i32 lParam, u32 data length, then the data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace HostWire {

constexpr uint32_t WM_COPYDATA = 74;
constexpr uint32_t WM_PEER_SET_OUTPUT = 33769;     // wParam output point, lParam value
constexpr uint32_t WM_PEER_SET_INPUT = 33770;      // wParam input point, lParam value
constexpr uint32_t WM_PEER_INPUT_CHANGED = 33771;  // wParam point x 16 + sender, lParam value

constexpr size_t kHeaderSize = 16;
constexpr uint32_t kMaxData = 64;
constexpr size_t kGroupMessageSize = 17;  // sender's elevator number and 16 payload bytes
constexpr int32_t kGroupMessageKind = 0;  // lParam of a group message
constexpr uint32_t kSenderShift = 4;
constexpr uint32_t kSenderMask = 15;

}  // namespace HostWire

struct CWireRecord {
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> EncodeRecord(const CWireRecord& record);

// Why a received record must not be used; empty when it may. Posted messages need a point of the image,
// a byte value and no data; a forwarded input also a sender 1..4; a group message a sender 1..4 and at
// least 17 data bytes (bytes after the 17th are not used).
std::string CheckRecord(const CWireRecord& record);

// Cuts a byte stream into records. A record is handed on only when it is whole; one with more than 64 data
// bytes is skipped (its bytes are consumed as they come) and reported, so the stream stays in step.
class CFrameReader {
public:
    using RecordHandler = std::function<void(const CWireRecord&)>;
    using DropHandler = std::function<void(const std::string&)>;

    void Feed(const uint8_t* bytes, size_t count, const RecordHandler& onRecord, const DropHandler& onDrop);

private:
    std::vector<uint8_t> m_pending;  // bytes of an unfinished record
    uint64_t m_skipping = 0;         // data bytes of an oversized record still to discard
};
