#include "host/core/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextSize = 256;

// The system's text for an error number; "" when it has none (its "Unknown error n").
std::string SystemText(int error) {
    char buffer[kTextSize] = {};
    const char* text = strerror_r(error, buffer, sizeof buffer);  // the GNU form: returns the text
    char unknown[kTextSize] = {};
    std::snprintf(unknown, sizeof unknown, "Unknown error %d", error);
    return std::strcmp(text, unknown) == 0 ? std::string() : std::string(text);
}

std::string Describe(int error) {
    const std::string text = SystemText(error);
    return text.empty() ? "error " + std::to_string(error) : text;
}

}  // namespace

CSerialException::CSerialException(int error) : std::runtime_error(Describe(error)), m_error(error) {}

bool CSerialException::GetErrorMessage(char* buffer, uint32_t size, uint32_t* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    const std::string text = SystemText(m_error);
    if (buffer == nullptr || size == 0) return !text.empty();
    const size_t length = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = '\0';
    return !text.empty();
}

void ThrowSerialException(int error) { throw CSerialException(error != 0 ? error : errno); }
