/*
 * Converts text between bytes and code points for Windows-1252 and UTF-8, and tells whether bytes
 * are well-formed UTF-8. The decoders give one char32_t a character, which lets callers count and
 * cut by character; EncodeUtf8 goes back through AppendUtf8. CUtf8Check carries its state from one
 * Feed to the next, and IsUtf8 is the same check over a single piece. DecodeUtf8 checks nothing
 * itself, so bytes of unknown origin go through the check first.
 */
#include "host/core/TextEncoding.h"

namespace TextEncoding {

namespace {

// 0x80..0x9f; the other bytes are the same as Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};
constexpr uint8_t kFirstHighControl = 0x80;
constexpr uint8_t kLastHighControl = 0x9f;

}  // namespace

char32_t Cp1252ToCodePoint(uint8_t byte) {
    // Byte 0x99 takes entry 25 of the table, 0x2122; 0xe9 lies above the range and stays 0xe9.
    return byte >= kFirstHighControl && byte <= kLastHighControl ? kHighControls[byte - kFirstHighControl] : byte;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xc0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        // 0x20ac becomes e2 82 ac: the top 4 bits, then 6 and 6.
        text += static_cast<char>(0xe0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
}

std::u32string DecodeCp1252(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (const char c : bytes) text += Cp1252ToCodePoint(static_cast<uint8_t>(c));
    return text;
}

// The lead bytes and the range of their first continuation byte as the UTF-8 standard's table of
// well-formed sequences gives them.
void CUtf8Check::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (!m_valid) return;
        const auto byte = static_cast<uint8_t>(c);
        if (m_pending > 0) {
            // A narrowed range holds for the first continuation byte alone, so it is widened again
            // after each one. After e0 the byte 80 fails, as the low end is a0 there.
            m_valid = byte >= m_low && byte <= m_high;
            --m_pending;
            m_low = 0x80;
            m_high = 0xbf;
            continue;
        }
        if (byte < 0x80) continue;
        // c0 and c1 could only start overlong forms of ASCII; they fail below, as do a stray
        // continuation byte and f5 to ff.
        if (byte >= 0xc2 && byte <= 0xdf) {
            m_pending = 1;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            m_pending = 2;
            if (byte == 0xe0) m_low = 0xa0;   // no overlong form
            if (byte == 0xed) m_high = 0x9f;  // no surrogate
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            m_pending = 3;
            if (byte == 0xf0) m_low = 0x90;   // no overlong form
            if (byte == 0xf4) m_high = 0x8f;  // nothing above U+10FFFF
        } else {
            m_valid = false;
        }
    }
}

bool IsUtf8(std::string_view bytes) {
    CUtf8Check check;
    check.Feed(bytes);
    return check.Valid();
}

std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string text;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        // The lead byte alone gives the length, which is right only for well-formed input.
        const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (i + length > bytes.size()) break;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3f);
        text += c;
        i += length;
    }
    return text;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(bytes, c);
    return bytes;
}

}  // namespace TextEncoding
