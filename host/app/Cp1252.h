// Text of the controller (Windows-1252 bytes) as Qt text.
#pragma once

#include <QString>
#include <string>

QChar Cp1252ToQChar(unsigned char byte);
QString Cp1252ToQString(const std::string& bytes);
