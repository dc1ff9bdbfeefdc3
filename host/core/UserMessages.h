// The alarm centre's messages: the optional text file "UserMsg.txt" in the current directory, one message a
// line: a two-character error code, one separating character and the text. The file is read as UTF-8 when
// all its bytes are well-formed UTF-8 (a byte order mark at its start is skipped), else as Windows-1252, so
// that files written on Linux and files written on the target both read right.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "host/core/Report.h"

class CUserMessages {
public:
    static constexpr const char* kFileName = "UserMsg.txt";
    static constexpr size_t kMaxLine = 127;  // characters (not bytes) of a line that are read, line end counted
    static constexpr size_t kMinMatch = 4;   // a line shorter than this (line end counted) never matches
    static constexpr size_t kTextStart = 3;  // the message starts at the line's fourth character

    explicit CUserMessages(std::string path = kFileName, CReport report = LogReport());

    // The message of the first line whose first two characters are those of `errorCode` (UTF-8): that line
    // from its fourth character on, its line end ("\n", also for "\r\n") included, in UTF-8. "" when there is
    // no file or no line matches. The file is read anew for every search.
    //
    // A malformed line (too short to match, longer than kMaxLine, holding a NUL) is reported once; a long
    // line is cut and its rest is not read as a line of its own, and a NUL ends the line.
    std::string Find(const std::string& errorCode);

private:
    void Report(size_t lineNumber, const std::string& problem);

    std::string m_path;
    CReport m_report;
    std::set<std::string> m_reported;
};
