/*
 * Checks how CUserMessages finds a message by its two-character code in a text file, and what it
 * reports about malformed lines. Each case writes its content over the same file in a temporary
 * folder, builds a new CUserMessages on it and compares what Find returns. The cases pin down the
 * line length limit, the line ends and the choice between UTF-8 and Windows-1252.
 */
#include "host/core/UserMessages.h"

#include <fstream>
#include <gtest/gtest.h>

#include "host/core/tests/TempFolder.h"

namespace {

class UserMessages : public ::testing::Test {
protected:
    // Binary mode keeps \r\n, NUL and non-ASCII bytes as the case gives them, and trunc removes
    // the content of the case before.
    std::string Write(const std::string& content) {
        const std::string path = m_folder + "/" + CUserMessages::kFileName;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }
    // The reports of all objects made in one test gather in the same vector, in order.
    CUserMessages Messages(const std::string& content) {
        return CUserMessages(Write(content), [this](const std::string& text) { reports.push_back(text); });
    }

    CTempFolder m_temp{"usermsg"};
    // Refers to the string inside m_temp, so m_temp has to be declared before it.
    const std::string& m_folder = m_temp.Path();
    std::vector<std::string> reports;
};

}  // namespace

TEST_F(UserMessages, TheFirstLineWithTheCodesTwoCharactersGivesItsTextWithTheLineEnd) {
    const std::string longText(200, 'a');
    struct Case {
        const char* name;
        std::string content;
        const char* code;
        std::string message;
    };
    // A match needs four characters, the line end included: "P1 \n" has four, "P1x" three. In the
    // long line "P1 " takes 3 of the 127 characters, which leaves 124 and no line end. "X1 " with
    // 124 letters fills the 127 exactly, so "P1 trap" begins right at the cut and would match if
    // reading resumed there as a new line. The NUL case passes its length of 9, since a plain
    // literal would stop at the NUL.
    const Case cases[] = {
        {"code, blank, text", "E7 Overload\nP1 Door fault\n", "P1", "Door fault\n"},
        {"the first of two lines", "P1 first\nP1 second\n", "P1", "first\n"},
        {"any separating character", "P1:text\n", "P1", "text\n"},
        {"only the first two characters count", "P1 text\n", "P12", "text\n"},
        {"a line of four characters, the line end counted", "P1 \n", "P1", "\n"},
        {"a line of three characters never matches", "P1x", "P1", ""},
        {"code and line end only", "P1\n", "P1", ""},
        {"the last line without a line end", "E7 x\nP1 Door", "P1", "Door"},
        {"a Windows line end", "P1 Door\r\n", "P1", "Door\n"},
        {"no matching line", "E7 Overload\n", "P1", ""},
        {"an empty file", "", "P1", ""},
        {"a long line is cut to 127 characters", "P1 " + longText + "\n", "P1", std::string(124, 'a')},
        // A long line's rest is not read as a line of its own.
        {"the rest of a long line", "X1 " + std::string(124, 'a') + "P1 trap\n", "P1", ""},
        {"a NUL ends the line", std::string("P1 ab\0cd\n", 9), "P1", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Messages(c.content).Find(c.code), c.message);
    }
}

// The message comes in UTF-8 whichever encoding the file has; the encoding is the whole file's.
TEST_F(UserMessages, AFileOfWellFormedUtf8IsReadAsUtf8AndAnyOtherAsWindows1252) {
    // Each ä is two bytes in UTF-8, so a limit counted in bytes would cut this line at about half
    // the expected text.
    std::string longUtf8 = "P1 ";
    std::string cutUtf8;
    for (int i = 0; i < 200; ++i) longUtf8 += "ä";
    for (int i = 0; i < 124; ++i) cutUtf8 += "ä";
    struct Case {
        const char* name;
        std::string content;
        std::string message;
    };
    // In the mixed file the single \xe4 before a line end is not UTF-8, so ä in the other line,
    // the bytes c3 a4, comes out as Ã¤. The last case swaps the code P1 for J6 and expects 3 + 124
    // characters, which are 251 bytes.
    const Case cases[] = {
        {"UTF-8", "E7 Överlast\nJ6 Gränsläge öppet\n", "Gränsläge öppet\n"},
        {"Windows-1252 with a Windows line end", "J6 Gr\xe4nsl\xe4ge \xf6ppet\r\n", "Gränsläge öppet\n"},
        {"Windows-1252's own characters", "J6 \x80 \x93x\x94 \x9f\n", "€ “x” Ÿ\n"},
        {"UTF-8 with a byte order mark", "\xef\xbb\xbfJ6 Gränsläge\n", "Gränsläge\n"},
        {"one byte that is no UTF-8 makes the file Windows-1252", "J6 Gränsläge\nE7 \xe4\n", "GrÃ¤nslÃ¤ge\n"},
        {"a character cut off at the file's end", "J6 Gr\xc3", "GrÃ"},
        {"an overlong form is no UTF-8", "J6 \xc0\xaf\n", "À¯\n"},
        {"a UTF-8 line is cut at 127 characters, not bytes", longUtf8.replace(0, 2, "J6") + "\n", cutUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Messages(c.content).Find("J6"), c.message);
    }
    // The file holds Ä as the one byte c4, while Find gets it as two bytes of UTF-8, so codes must
    // be compared as characters after decoding. The literal is split because the 1 would extend
    // the hex escape.
    EXPECT_EQ(Messages("\xc4"
                       "1 Gr\xe4ns\n")
                  .Find("Ä1"),
              "Gräns\n")
        << "a code's letter beyond ASCII";
}

TEST_F(UserMessages, NoFileGivesNoMessageAndNoReport) {
    CUserMessages messages(m_folder + "/missing.txt", [this](const std::string& text) { reports.push_back(text); });
    EXPECT_EQ(messages.Find("P1"), "");
    EXPECT_TRUE(reports.empty());
}

TEST_F(UserMessages, MalformedLinesAreReportedOnceAndChangeNothingElse) {
    CUserMessages messages = Messages("\nAB\n" + std::string(130, 'c') + "\nE7 ok\nP1 found\n");
    EXPECT_EQ(messages.Find("P1"), "found\n");
    EXPECT_EQ(messages.Find("P1"), "found\n");
    ASSERT_EQ(reports.size(), 2u) << ::testing::PrintToString(reports);  // the empty line is no fault
    EXPECT_NE(reports[0].find("line 2: too short"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("line 3: longer than 127 characters"), std::string::npos) << reports[1];
}
