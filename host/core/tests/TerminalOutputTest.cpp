/*
 * Runs CTerminalOutput against a fake serial line that records its calls and bytes. ChoosePort
 * opens and closes the port, while Write takes the terminal value from the settings handed over
 * with the text, so port and value can disagree. The fixture gathers reports, and the tests set
 * openError or writeError on the line to make an operation fail.
 */
#include "host/core/TerminalOutput.h"

#include <gtest/gtest.h>

#include "host/core/tests/FakeSerialLine.h"

namespace {

CHostSettings Terminal(int32_t terminal) {
    CHostSettings settings = kStartSettings;
    settings.terminal = terminal;
    return settings;
}

class TerminalOutput : public ::testing::Test {
protected:
    CFakeSerialLine line;
    std::vector<std::string> reports;
    // Declared last, so the line and the reports its callback fills are built before it and
    // destroyed after it.
    CTerminalOutput terminal{line, [this](const std::string& text) { reports.push_back(text); }};
};

}  // namespace

TEST_F(TerminalOutput, TextsGoOutAsTheyStandOnlyWhileTheTakenOverValueNamesAPort) {
    ASSERT_EQ(terminal.ChoosePort(TerminalPort::kCom1), "");
    // COM1 stays open here, so it is the value alone that drops the text, and it does so without a
    // report.
    for (const int32_t value : {TerminalPort::kDisabled, -1, 3}) terminal.Write(Terminal(value), "dropped");
    EXPECT_EQ(line.bytes, "");
    for (const int32_t value : {TerminalPort::kCom1, TerminalPort::kCom2}) {
        // The literal is split after \xD6 because the D that follows would be read as another hex
        // digit.
        terminal.Write(Terminal(value),
                       "N\xD6"
                       "DSTOPP");
        terminal.Write(Terminal(value), "\n\r");
    }
    EXPECT_EQ(line.bytes,
              "N\xD6"
              "DSTOPP\n\rN\xD6"
              "DSTOPP\n\r");
    EXPECT_TRUE(reports.empty());
}

TEST_F(TerminalOutput, TheButtonsCloseThePortAndOpenTheChosenOneAtOnce) {
    EXPECT_EQ(terminal.ChoosePort(TerminalPort::kCom2), "");
    EXPECT_EQ(terminal.ChoosePort(TerminalPort::kCom1), "");
    EXPECT_EQ(terminal.ChoosePort(TerminalPort::kDisabled), "");
    EXPECT_EQ(line.calls, (std::vector<std::string>{"open 2", "close", "open 1", "close"}));
    EXPECT_FALSE(line.open);

    line.openError = ENOENT;
    const std::string failure = terminal.ChoosePort(TerminalPort::kCom2);
    EXPECT_EQ(failure, "The terminal's port COM2 (/dev/fake) cannot be opened: No such file or directory");
    EXPECT_EQ(reports, std::vector<std::string>{failure});
    EXPECT_FALSE(line.open);
}

TEST_F(TerminalOutput, LostTextsAreReportedOnceUntilATextGoesOutAgain) {
    std::vector<std::string> failures;
    terminal.SetOnFailure([&failures](const std::string& failure) { failures.push_back(failure); });
    // Three lost texts in a row make one loss, hence one report.
    for (int n = 0; n < 3; ++n) terminal.Write(Terminal(TerminalPort::kCom1), "line");  // the port is closed
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("the port is closed"), std::string::npos) << reports[0];

    terminal.ChoosePort(TerminalPort::kCom1);
    terminal.Write(Terminal(TerminalPort::kCom1), "line");
    EXPECT_EQ(line.bytes, "line");
    line.writeError = EIO;
    for (int n = 0; n < 3; ++n) terminal.Write(Terminal(TerminalPort::kCom1), "line");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].find("Input/output error"), std::string::npos) << reports[1];
    // Told as they are reported, and "" when the loss ended: a port chosen, a text that went out.
    EXPECT_EQ(failures, (std::vector<std::string>{reports[0], "", reports[1]}));
    // Closing the port also ends the loss of the failed writes, so "" follows reports[1].
    terminal.ChoosePort(TerminalPort::kDisabled);
    EXPECT_EQ(failures.back(), "");
}
