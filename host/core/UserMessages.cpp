#include "host/core/UserMessages.h"

#include <fstream>
#include <utility>

#include "host/core/TextEncoding.h"

namespace {

constexpr size_t kCodeLength = 2;
constexpr size_t kKeptCharacters = CUserMessages::kMaxLine + 1;  // enough to see that a line is too long
constexpr size_t kMaxUtf8Bytes = 4;                              // of one character
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr size_t kCheckPiece = 4096;

// One line without its "\n", of which at most `limit` bytes are kept and the rest is skipped, so a
// file without line ends cannot fill the memory. False at the end of the file.
bool ReadLine(std::istream& file, size_t limit, std::string& content, bool& ended) {
    content.clear();
    ended = false;
    std::streambuf* buffer = file.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        if (content.size() < limit) content += static_cast<char>(c);
    }
    return any;
}

// Reads the file up to its end or its first byte that is not UTF-8.
bool IsUtf8File(std::istream& file) {
    TextEncoding::CUtf8Check check;
    char piece[kCheckPiece];
    while (file && !check.Failed()) {
        file.read(piece, sizeof piece);
        check.Feed(std::string_view(piece, static_cast<size_t>(file.gcount())));
    }
    return check.Valid();
}

// Leaves the file at its first byte of text.
bool Rewind(std::istream& file, bool utf8) {
    file.clear();
    if (!file.seekg(0)) return false;
    if (!utf8) return true;
    char start[kByteOrderMark.size()] = {};
    file.read(start, sizeof start);
    if (std::string_view(start, static_cast<size_t>(file.gcount())) == kByteOrderMark) return true;
    file.clear();
    return static_cast<bool>(file.seekg(0));
}

}  // namespace

CUserMessages::CUserMessages(std::string path, CReport report) : m_path(std::move(path)), m_report(std::move(report)) {}

void CUserMessages::Report(size_t lineNumber, const std::string& problem) {
    const std::string text = m_path + ", line " + std::to_string(lineNumber) + ": " + problem;
    if (m_report && m_reported.insert(text).second) m_report(text);
}

std::string CUserMessages::Find(const std::string& errorCode) {
    const std::u32string code = TextEncoding::DecodeUtf8(errorCode).substr(0, kCodeLength);
    if (code.size() < kCodeLength) return "";
    std::ifstream file(m_path, std::ios::binary);
    if (!file) return "";
    const bool utf8 = IsUtf8File(file);
    if (!Rewind(file, utf8)) return "";
    std::string content;
    bool ended = false;  // the last line may have no line end
    for (size_t number = 1; ReadLine(file, utf8 ? kKeptCharacters * kMaxUtf8Bytes : kKeptCharacters, content, ended);
         ++number) {
        if (ended && !content.empty() && content.back() == '\r') content.pop_back();
        std::u32string line = utf8 ? TextEncoding::DecodeUtf8(content) : TextEncoding::DecodeCp1252(content);
        if (ended) line += U'\n';
        if (line.size() > kMaxLine) {
            Report(number, "longer than " + std::to_string(kMaxLine) + " characters: cut");
            line.resize(kMaxLine);
        }
        if (const size_t nul = line.find(U'\0'); nul != std::u32string::npos) {
            Report(number, "holds a NUL character: the line ends there");
            line.resize(nul);
        }
        if (line.size() < kMinMatch) {
            if (line != U"\n") Report(number, "too short for an error code, a separator and a text: never matches");
            continue;
        }
        if (line.compare(0, kCodeLength, code) == 0) return TextEncoding::EncodeUtf8(line.substr(kTextStart));
    }
    return "";
}
