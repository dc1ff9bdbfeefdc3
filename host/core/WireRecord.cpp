/*
 * Turns records into bytes and bytes back into records, and judges whether a received record may
 * be used. EncodeRecord writes the header and the data in one piece; CFrameReader::Feed rebuilds
 * records from chunks cut at any place, keeping an unfinished one between calls. Feed looks at
 * nothing but the data length, so a receiver has to put a record through CheckRecord before it
 * relies on the numbers in it.
 */
#include "host/core/WireRecord.h"

#include <algorithm>

#include "host/core/IoPoints.h"

namespace {

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

uint32_t GetWord(const uint8_t* in) {
    // Each byte is widened to 32 bits before its shift, so a top byte of 0x80 or more cannot run
    // into the sign bit of an int.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

bool IsSender(uint32_t sender) { return sender >= 1 && sender <= static_cast<uint32_t>(HostIo::kLastInstance); }

std::string CheckPosted(uint32_t point, const CWireRecord& record) {
    if (!record.data.empty()) return "unexpected data";
    if (point == 0 || !HostIo::IsPoint(point)) return "point " + std::to_string(point) + " out of range";
    if (record.lParam < 0 || record.lParam > 255) return "value " + std::to_string(record.lParam) + " out of range";
    return {};
}

}  // namespace

std::vector<uint8_t> EncodeRecord(const CWireRecord& record) {
    std::vector<uint8_t> out;
    out.reserve(HostWire::kHeaderSize + record.data.size());
    PutWord(out, record.message);
    PutWord(out, record.wParam);
    PutWord(out, static_cast<uint32_t>(record.lParam));
    PutWord(out, static_cast<uint32_t>(record.data.size()));
    out.insert(out.end(), record.data.begin(), record.data.end());
    return out;
}

std::string CheckRecord(const CWireRecord& record) {
    switch (record.message) {
    case HostWire::WM_PEER_SET_OUTPUT:
    case HostWire::WM_PEER_SET_INPUT:
        return CheckPosted(record.wParam, record);
    case HostWire::WM_PEER_INPUT_CHANGED: {
        const uint32_t sender = record.wParam & HostWire::kSenderMask;
        if (!IsSender(sender)) return "sender " + std::to_string(sender) + " out of range";
        // The point stands above the four sender bits: wParam 83 is 5 x 16 + 3, so point 5 from
        // sender 3.
        return CheckPosted(record.wParam >> HostWire::kSenderShift, record);
    }
    case HostWire::WM_COPYDATA:
        if (!IsSender(record.wParam)) return "sender " + std::to_string(record.wParam) + " out of range";
        if (record.data.size() < HostWire::kGroupMessageSize) {
            return "group message of " + std::to_string(record.data.size()) + " bytes";
        }
        return {};
    default:
        return "unknown message " + std::to_string(record.message);
    }
}

void CFrameReader::Feed(const uint8_t* bytes, size_t count, const RecordHandler& onRecord, const DropHandler& onDrop) {
    while (count > 0) {
        if (m_skipping > 0) {
            const size_t skipped = static_cast<size_t>(std::min<uint64_t>(m_skipping, count));
            m_skipping -= skipped;
            bytes += skipped;
            count -= skipped;
            continue;
        }
        // Takes no more than the rest of the header or, once that is whole, the rest of the data,
        // so bytes of the next record never enter m_pending. With 10 bytes kept, 6 are wanted;
        // with 20 kept and a data length of 17, 16 + 17 - 20 = 13.
        const size_t wanted = m_pending.size() < HostWire::kHeaderSize
                                  ? HostWire::kHeaderSize - m_pending.size()
                                  : HostWire::kHeaderSize + GetWord(m_pending.data() + 12) - m_pending.size();
        const size_t taken = std::min(wanted, count);
        m_pending.insert(m_pending.end(), bytes, bytes + taken);
        bytes += taken;
        count -= taken;
        if (m_pending.size() < HostWire::kHeaderSize) continue;
        const uint32_t length = GetWord(m_pending.data() + 12);
        // Tested as soon as the header is whole and before any data is kept, so m_pending never
        // grows past 16 + 64 bytes.
        if (length > HostWire::kMaxData) {
            onDrop("record of " + std::to_string(length) + " data bytes");
            m_skipping = length;
            m_pending.clear();
            continue;
        }
        // A length of 0 passes in the same round that completed the header.
        if (m_pending.size() < HostWire::kHeaderSize + length) continue;
        CWireRecord record;
        record.message = GetWord(m_pending.data());
        record.wParam = GetWord(m_pending.data() + 4);
        record.lParam = static_cast<int32_t>(GetWord(m_pending.data() + 8));
        record.data.assign(m_pending.begin() + HostWire::kHeaderSize, m_pending.end());
        m_pending.clear();
        onRecord(record);
    }
}
