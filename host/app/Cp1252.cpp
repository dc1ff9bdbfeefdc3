#include "host/app/Cp1252.h"

namespace {

// 0x80..0x9f; the other bytes are the same as Latin-1. Unassigned bytes show as themselves.
constexpr char16_t kHighControls[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

}  // namespace

QChar Cp1252ToQChar(unsigned char byte) {
    return byte >= 0x80 && byte < 0xa0 ? QChar(kHighControls[byte - 0x80]) : QChar(static_cast<char16_t>(byte));
}

QString Cp1252ToQString(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) text.append(Cp1252ToQChar(static_cast<unsigned char>(c)));
    return text;
}
