// A channel of length-prefixed frames over one end of a stream socket pair: how the group harness and the
// controller copies it forked talk. A failed read or write ends the process that sees it, as the other side
// is gone.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CGroupChannel {
public:
    explicit CGroupChannel(int fd = -1) : m_fd(fd) {}

    void Send(const std::vector<uint8_t>& frame) const;
    std::vector<uint8_t> Receive();
    int Fd() const { return m_fd; }

private:
    static constexpr size_t kReadChunk = 4096;

    int m_fd;
    std::vector<uint8_t> m_pending;  // bytes read beyond the frames taken
};

// Appends and takes plain values and byte runs of a frame.
class CFrameWriter {
public:
    template <class T>
    void Put(const T& value) {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof value);
        std::memcpy(m_bytes.data() + at, &value, sizeof value);
    }
    void PutBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class CFrameCursor {
public:
    explicit CFrameCursor(const std::vector<uint8_t>& frame) : m_frame(frame) {}
    template <class T>
    T Take() {
        T value{};
        std::memcpy(&value, Advance(sizeof value), sizeof value);
        return value;
    }
    std::vector<uint8_t> TakeBytes();

private:
    const uint8_t* Advance(size_t count);

    const std::vector<uint8_t>& m_frame;
    size_t m_at = 0;
};
