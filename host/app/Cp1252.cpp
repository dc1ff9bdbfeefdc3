/*
 * Maps each byte to exactly one QChar, so a string keeps its length and byte offsets remain
 * character offsets.
 */
#include "host/app/Cp1252.h"

#include "host/core/TextEncoding.h"

QChar Cp1252ToQChar(unsigned char byte) { return QChar(static_cast<char16_t>(TextEncoding::Cp1252ToCodePoint(byte))); }

QString Cp1252ToQString(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) text.append(Cp1252ToQChar(static_cast<unsigned char>(c)));
    return text;
}
