/*
 * Each frame travels as a uint32_t size in the machine's own byte order, followed by that many
 * bytes. Send joins the two and writes them out; Receive collects bytes until one frame is
 * complete and keeps any surplus for its next call. Inside a frame nothing marks types or fields,
 * so a reader has to take values in the order and with the types they were put.
 */
#include "testsupport/GroupChannel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// _exit skips the exit handlers and stdio buffers a forked copy inherits from its parent.
[[noreturn]] void ChannelGone(const char* what) {
    std::fprintf(stderr, "group channel: %s failed, the other side is gone\n", what);
    _exit(3);
}

// A stream socket may accept only part of the bytes, so the rest is offered again; a signal only
// repeats the call.
void WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ChannelGone("write");
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

}  // namespace

void CGroupChannel::Send(const std::vector<uint8_t>& frame) const {
    // One write per frame: the size and the bytes together.
    CFrameWriter bytes;
    bytes.Put(static_cast<uint32_t>(frame.size()));
    bytes.Bytes().insert(bytes.Bytes().end(), frame.begin(), frame.end());
    WriteAll(m_fd, bytes.Bytes().data(), bytes.Bytes().size());
}

std::vector<uint8_t> CGroupChannel::Receive() {
    // Reads what has come, as much as fits, until a whole frame is there.
    const auto whole = [this] {
        uint32_t size = 0;
        if (m_pending.size() < sizeof size) return false;
        std::memcpy(&size, m_pending.data(), sizeof size);
        // A size of 5 needs 9 pending bytes: 4 of prefix and 5 of frame.
        return m_pending.size() >= sizeof size + size;
    };
    uint8_t buffer[kReadChunk];
    while (!whole()) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ChannelGone("read");
        m_pending.insert(m_pending.end(), buffer, buffer + n);
    }
    uint32_t size = 0;
    std::memcpy(&size, m_pending.data(), sizeof size);
    const auto begin = m_pending.begin() + sizeof size;
    std::vector<uint8_t> frame(begin, begin + size);
    // Bytes of a following frame stay at the front for the next call.
    m_pending.erase(m_pending.begin(), begin + size);
    return frame;
}

void CFrameWriter::PutBytes(const std::vector<uint8_t>& bytes) {
    Put(static_cast<uint32_t>(bytes.size()));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> CFrameCursor::TakeBytes() {
    const auto size = Take<uint32_t>();
    const uint8_t* bytes = Advance(size);
    return {bytes, bytes + size};
}

const uint8_t* CFrameCursor::Advance(size_t count) {
    if (m_at + count > m_frame.size()) {
        std::fprintf(stderr, "group channel: a frame ended early\n");
        _exit(3);
    }
    const uint8_t* at = m_frame.data() + m_at;
    m_at += count;
    return at;
}
