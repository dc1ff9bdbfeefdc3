// The Settings editors called as their pages call them, on a menu that records what it sends itself, with
// recording stand-ins for group control and car control; the emulated display is read row by row.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/ErrorState.h"

class SettingsEditorTest : public MenuTest {
protected:
    // A key sequence and the rows 1 to 3 it leaves (nullptr: not checked).
    struct Step {
        const char* keys;
        const char* rows[3];
    };

    void SetUp() override {
        MenuTest::SetUp();
        actualError = ERR_NONE;
        spy.object.itsGroupControl = &group.object;
        spy.object.itsElevatorControl = &car.object;
    }
    void TearDown() override {
        actualError = ERR_NONE;
        spy.object.itsGroupControl = nullptr;
        spy.object.itsElevatorControl = nullptr;
        MenuTest::TearDown();
    }
    // Calls `op` once per key: F the first draw, O OK, U Up, D Down, E ESC.
    void keys(LcdMenuOperation op, const std::string& sequence) {
        for (char key : sequence) {
            op(&spy.object, code(key));
            framework.runUntilIdle();
        }
    }
    void expectSteps(LcdMenuOperation op, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "keys " << step.keys);
            keys(op, step.keys);
            for (int r = 0; r < 3; ++r) {
                if (step.rows[r]) {
                    EXPECT_EQ(row(r + 1), step.rows[r]) << "row " << r + 1;
                }
            }
        }
    }
    std::string row(int number) {
        std::string text = host.DisplayRow(number);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    size_t doneCount() { return spy.codes(evMenuEditDone_id).size(); }
    LcdMenu& me() { return spy.object; }

    static uint32_t code(char key) {
        switch (key) {
            case 'F':
                return keyFirstDraw;
            case 'O':
                return keyOk;
            case 'U':
                return keyUp;
            case 'D':
                return keyDown;
            case 'E':
                return keyEsc;
        }
        ADD_FAILURE() << "no key " << key;
        return 0;
    }

    EventSpy<LcdMenu> spy{framework.mainTask()};
    EventSpy<GroupControl> group{framework.mainTask()};
    EventSpy<ElevatorControl> car{framework.mainTask()};
};
