// Setup files: text lines of a key, "=" and a value that the host hands to the controller one by one. Lines
// are read in pieces of at most 255 characters, and each piece is judged by itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class CHostCore;

namespace SetupFile {

constexpr size_t kMaxPiece = 255;

enum class LineKind : uint8_t { Empty, Parameter, Invalid };

struct CSetupLine {
    LineKind kind = LineKind::Empty;
    std::string text;  // the piece without its line end; a NUL byte shows as "\\0"
    std::string key;   // Parameter: both without trailing blanks; leading blanks stay
    std::string value;
};

// Splits one piece as read from the file (its line end may still be on it).
CSetupLine ParseLine(std::string_view piece);
// "Parameter '<text>' not valid!"
std::string InvalidLineMessage(const std::string& text);
// "Parameter '<text>' is overridden by the simulated installation: ..."
std::string OverriddenLineMessage(const std::string& text);
// "Error reading from file! \n<reason>"
std::string ReadErrorMessage(int error);

// Reads the next piece, up to and with a line feed or kMaxPiece characters; false at the end of the file or
// on a read error (`std::ferror` tells them apart).
bool ReadPiece(std::FILE* file, std::string& piece);

// Reads the file at `path`, hands every parameter line to the host's controller and then maps the floor nodes
// anew. A line that the simulated installation overrides is said in the debug window. `onInvalid` gets the message of
// each line of the wrong form and returns before the next line is read; it runs without the controller's lock. False
// when the file cannot be opened or read; `error` then holds the message. Lines before a read error have been handed
// over.
using InvalidLineFn = std::function<void(const std::string& message)>;
bool Load(const std::string& path, CHostCore& host, const InvalidLineFn& onInvalid, std::string& error);

}  // namespace SetupFile
