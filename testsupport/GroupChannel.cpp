#include "testsupport/GroupChannel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void ChannelGone(const char* what) {
    std::fprintf(stderr, "group channel: %s failed, the other side is gone\n", what);
    _exit(3);
}

void WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ChannelGone("write");
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

void ReadAll(int fd, uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = read(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ChannelGone("read");
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

}  // namespace

void CGroupChannel::Send(const std::vector<uint8_t>& frame) const {
    const auto size = static_cast<uint32_t>(frame.size());
    WriteAll(m_fd, reinterpret_cast<const uint8_t*>(&size), sizeof size);
    WriteAll(m_fd, frame.data(), frame.size());
}

std::vector<uint8_t> CGroupChannel::Receive() const {
    uint32_t size = 0;
    ReadAll(m_fd, reinterpret_cast<uint8_t*>(&size), sizeof size);
    std::vector<uint8_t> frame(size);
    ReadAll(m_fd, frame.data(), frame.size());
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
