#include "host/core/UserMessages.h"

#include <fstream>
#include <utility>

namespace {

constexpr size_t kCodeLength = 2;
constexpr size_t kKeptCharacters = CUserMessages::kMaxLine + 1;  // enough to see that a line is too long

// One line without its "\n", of which at most `limit` characters are kept and the rest is skipped, so a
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

}  // namespace

CUserMessages::CUserMessages(std::string path, CReport report) : m_path(std::move(path)), m_report(std::move(report)) {}

void CUserMessages::Report(size_t lineNumber, const std::string& problem) {
    const std::string text = m_path + ", line " + std::to_string(lineNumber) + ": " + problem;
    if (m_report && m_reported.insert(text).second) m_report(text);
}

std::string CUserMessages::Find(const std::string& errorCode) {
    if (errorCode.size() < kCodeLength) return "";
    std::ifstream file(m_path, std::ios::binary);
    if (!file) return "";
    std::string content;
    bool ended = false;  // the last line may have no line end
    for (size_t number = 1; ReadLine(file, kKeptCharacters, content, ended); ++number) {
        if (ended && !content.empty() && content.back() == '\r') content.pop_back();
        std::string line = ended ? content + '\n' : content;
        if (line.size() > kMaxLine) {
            Report(number, "longer than " + std::to_string(kMaxLine) + " characters: cut");
            line.resize(kMaxLine);
        }
        if (const size_t nul = line.find('\0'); nul != std::string::npos) {
            Report(number, "holds a NUL character: the line ends there");
            line.resize(nul);
        }
        if (line.size() < kMinMatch) {
            if (line != "\n") Report(number, "too short for an error code, a separator and a text: never matches");
            continue;
        }
        if (line.compare(0, kCodeLength, errorCode, 0, kCodeLength) == 0) return line.substr(kTextStart);
    }
    return "";
}
