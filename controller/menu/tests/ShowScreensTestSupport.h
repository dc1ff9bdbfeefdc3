// A started system whose Show-menu screens are called directly, key by key, and read from the display.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/LcdMenuShowScreens.h"
#include "controller/menu/tests/MenuSystemFixture.h"

class ShowScreenTest : public MenuSystemTest {
protected:
    static constexpr int64_t NOW = 1700000000;  // the PC clock of these tests
    static int64_t fixedClock() { return NOW; }

    void SetUp() override {
        MenuSystemTest::SetUp();
        passWelcome();
        PcClock_setSource(fixedClock);
        leaveEveryScreen();
        fw.runUntilIdle();
    }
    void TearDown() override {
        leaveEveryScreen();
        PcClock_setSource(nullptr);
    }

    // The screens keep their state for the life of the program: every test starts and ends with each of them
    // left from its first item.
    void leaveEveryScreen() {
        for (LcdMenuOperation op : {editStatistics, editSystemLog, editPcPrintouts, editCommissionInfo,
                                    editSafetyCircuit, editDoorInfo, editInOutPuts, showDrive}) {
            run(op, "EEEEEE");
        }
    }

    LcdMenu* me() { return &menu(); }
    // Points of the shared image, set without passing the controller's input entry.
    void input(int32_t point, uint8_t value) { host.Image().SetInput(1, static_cast<uint32_t>(point), value); }
    void output(int32_t point, uint8_t value) { host.Image().SetOutput(1, static_cast<uint32_t>(point), value); }

    // Calls the operation with each key of `keys`: O OK, U Up, D Down, E ESC, F the first draw.
    void run(LcdMenuOperation op, const std::string& keys) {
        for (char key : keys) op(me(), code(key));
    }
    static uint32_t code(char key) {
        switch (key) {
            case 'O':
                return keyOk;
            case 'U':
                return keyUp;
            case 'D':
                return keyDown;
            case 'E':
                return keyEsc;
            default:
                return keyFirstDraw;
        }
    }
    // The screen from its first item: it is left by ESC from wherever it stands (six are enough for every
    // screen), then drawn.
    void restart(LcdMenuOperation op) { run(op, "EEEEEEF"); }

    // A heading row: the word with the number at its right end.
    static std::string heading(const std::string& word, const std::string& number) {
        return word + std::string(20 - word.size() - number.size(), ' ') + number;
    }
    // A row written with the line writer.
    static std::string padded(const std::string& text) { return text + std::string(20 - text.size(), ' '); }
    std::string dateLine(uint32_t time) {
        char line[LCDMENU_DATE_LINE_SIZE];
        formatDateTimeLine(me(), time, line, sizeof line);
        return line;
    }
};
