/*
 * Reads a setup file piece by piece and hands its parameters to the host's controller. Load drives
 * the loop: ReadPiece fetches a piece, ParseLine sorts it into empty, parameter or invalid, and
 * the result goes to the controller or to the caller's callback. After the last piece the floor
 * nodes are mapped again.
 */
#include "host/core/SetupFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "host/core/HostCore.h"

namespace {

// What the C library counts as white space once the line end is cut off.
constexpr std::string_view kTrailingBlanks = " \t\v\f";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kNul = '\0';
constexpr std::string_view kShownNul = "\\0";

std::string WithoutTrailingBlanks(std::string_view text) {
    const size_t last = text.find_last_not_of(kTrailingBlanks);
    return std::string(last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1));
}

std::string ShownText(std::string_view line) {
    std::string text;
    for (const char c : line) {
        if (c == kNul) {
            text += kShownNul;
        } else {
            text += c;
        }
    }
    return text;
}

// Lets the unique_ptr in Load close the file on every way out, also when a callback throws.
struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

namespace SetupFile {

CSetupLine ParseLine(std::string_view piece) {
    // Cuts at the first carriage return or line feed, wherever it stands; whatever follows it in
    // the piece is dropped.
    const std::string_view line = piece.substr(0, piece.find_first_of(kLineEnd));
    CSetupLine result;
    result.text = ShownText(line);
    if (line.empty()) return result;
    // Invalid from here on, until both key and value are proved; each early return below relies on
    // it.
    result.kind = LineKind::Invalid;
    // NOTE: a NUL byte would end the key or value early on its way into the controller; such a line is refused.
    if (line.find(kNul) != std::string_view::npos) return result;
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos) return result;
    std::string key = WithoutTrailingBlanks(line.substr(0, equals));
    std::string value = WithoutTrailingBlanks(line.substr(equals + 1));
    if (key.empty() || value.empty()) return result;
    result.kind = LineKind::Parameter;
    result.key = std::move(key);
    result.value = std::move(value);
    return result;
}

std::string InvalidLineMessage(const std::string& text) { return "Parameter '" + text + "' not valid!"; }

std::string OverriddenLineMessage(const std::string& text) {
    return "Parameter '" + text + "' is overridden by the simulated installation: the controller keeps its own value";
}

std::string ReadErrorMessage(int error) { return std::string("Error reading from file! \n") + std::strerror(error); }

bool ReadPiece(std::FILE* file, std::string& piece) {
    piece.clear();
    while (piece.size() < kMaxPiece) {
        // Kept as an int, so that a byte of 0xFF is not mistaken for EOF.
        const int c = std::getc(file);
        if (c == EOF) break;
        piece += static_cast<char>(c);
        // A line of 300 characters comes as pieces of 255 and 45, the second with the line feed.
        // After a line of exactly 255 the line feed comes alone and parses as Empty.
        if (c == '\n') break;
    }
    return !piece.empty();
}

bool Load(const std::string& path, CHostCore& host, const InvalidLineFn& onInvalid, std::string& error) {
    errno = 0;
    const std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = ReadErrorMessage(errno);
        return false;
    }
    std::string piece;
    while (ReadPiece(file.get(), piece)) {
        const CSetupLine line = ParseLine(piece);
        switch (line.kind) {
        case LineKind::Empty:
            break;
        case LineKind::Parameter: {
            // Held for one line only and released at the end of this block, so the controller's
            // lock is free between lines.
            const CEntryLock lock(host.Entry());
            if (host.Entry().SetParameter(line.key.c_str(), line.value.c_str())) {
                host.AddDebugLine(OverriddenLineMessage(line.text).c_str());
            }
            break;
        }
        case LineKind::Invalid:
            if (onInvalid) onInvalid(InvalidLineMessage(line.text));
            break;
        }
    }
    // A directory opens for reading here and fails on the first read.
    const bool readError = std::ferror(file.get()) != 0;
    // The reason is taken before LoadFloorNodes, whose own calls could change errno.
    if (readError) error = ReadErrorMessage(errno);
    // Runs after a read error too, because the lines before it have already reached the
    // controller.
    host.LoadFloorNodes();
    return !readError;
}

}  // namespace SetupFile
