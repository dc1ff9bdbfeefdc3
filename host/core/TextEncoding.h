// The two encodings that the host's text files come in: UTF-8, the Linux default, and Windows-1252, which
// the controller's texts and the files written on the target use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TextEncoding {

// The character of a Windows-1252 byte; the five bytes that encoding leaves unassigned stand for
// themselves, as Latin-1 reads them.
char32_t Cp1252ToCodePoint(uint8_t byte);
// The character's UTF-8 bytes appended to `text`.
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string DecodeCp1252(std::string_view bytes);

// Checks bytes for well-formed UTF-8 piece by piece, so that a file can be checked without holding it: a
// character may be split between two pieces.
class CUtf8Check {
public:
    void Feed(std::string_view bytes);
    // True when every byte fed so far is well-formed UTF-8 and no character is left unfinished.
    bool Valid() const { return m_valid && m_pending == 0; }
    // True once a byte was found that is not UTF-8: nothing fed later can make the bytes valid.
    bool Failed() const { return !m_valid; }

private:
    bool m_valid = true;
    int m_pending = 0;      // continuation bytes the current character still needs
    uint8_t m_low = 0x80;   // the range the next continuation byte must lie in: no overlong form, no
    uint8_t m_high = 0xbf;  // surrogate, nothing above U+10FFFF
};

bool IsUtf8(std::string_view bytes);
// The characters of well-formed UTF-8 bytes; a character cut off at their end is left out.
std::u32string DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace TextEncoding
