/*
 * Looks up the system's error texts and builds the serial exception from them. The exception's
 * message falls back to "error n" for a number without a text, while GetErrorMessage reports that
 * case by its result.
 */
#include "host/core/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextSize = 256;

std::string Describe(int error) {
    const std::string text = SystemErrorText(error);
    return text.empty() ? "error " + std::to_string(error) : text;
}

}  // namespace

// "" for the system's "Unknown error n".
std::string SystemErrorText(int error) {
    char buffer[kTextSize] = {};
    // The returned pointer must be used, since the GNU form may leave the buffer untouched and
    // point to a fixed text.
    const char* text = strerror_r(error, buffer, sizeof buffer);  // the GNU form: returns the text
    char unknown[kTextSize] = {};
    std::snprintf(unknown, sizeof unknown, "Unknown error %d", error);
    return std::strcmp(text, unknown) == 0 ? std::string() : std::string(text);
}

CSerialException::CSerialException(int error, const std::string& detail)
    : std::runtime_error(Describe(error) + (detail.empty() ? "" : " (" + detail + ")")), m_error(error) {}

bool CSerialException::GetErrorMessage(char* buffer, uint32_t size, uint32_t* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    const std::string text = SystemErrorText(m_error);
    if (buffer == nullptr || size == 0) return !text.empty();
    // One place is kept for the end mark: a size of 5 takes at most 4 characters.
    const size_t length = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = '\0';
    return !text.empty();
}

// With 0, errno is read here, so nothing that may change it should run between the failed call and
// this one.
void ThrowSerialException(int error) { throw CSerialException(error != 0 ? error : errno); }
