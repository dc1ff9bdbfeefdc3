// Float values of the item editor step on the grid of their shown decimals: every bound is reached from
// both sides, and a value stepped away and back is not stored again.
#include <iterator>
#include <string>

#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/tests/MenuTestSupport.h"

namespace {

// Kept as a float while load and store pass doubles: 0.1f comes back as about 0.1000000015, not as
// the double 0.1, so an exact comparison with a stepped value would see a change where none is
// shown.
float acceleration;

double loadAcceleration(const LcdMenu*) { return acceleration; }
bool storeAcceleration(LcdMenu*, double value) {
    acceleration = static_cast<float>(value);
    return true;
}

constexpr EditorItem ACCELERATION[] = {
    {.code = 1,
     .number = "5.7.1",
     .title = "Acceleration",
     .nextItem = 1,
     .prevItem = 1,
     .minValue = 0.1,
     .maxValue = 1.0,
     .stepValue = 0.1,
     .decimals = 2,
     .load = loadAcceleration,
     .store = storeAcceleration,
     .flag = EditorStoreFlag::DRIVE},
};

class FloatSteps : public MenuTest {
protected:
    // Runs the framework until idle after each key, so that whatever the editor sent is handled
    // before a row is read.
    void key(uint32_t code) {
        LcdMenu_runEditor(&menu, editor, code);
        framework.runUntilIdle();
    }
    std::string shown() {
        std::string text = host.DisplayRow(3);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    EditorState state{.item = 1};
    const Editor editor{.state = &state,
                        .items = ACCELERATION,
                        .itemCount = std::size(ACCELERATION),
                        .initialItem = 1,
                        .menuWord = "Settings",
                        .subMenu = "Drive"};
};

TEST_F(FloatSteps, EveryBoundIsReachedAndAnUnchangedValueIsNotStored) {
    acceleration = 0.1f;
    key(keyFirstDraw);
    key(keyOk);
    // 0.1 has no exact binary form, so nine plain additions to it end just beside 1.0; the row
    // must still read 1.00, and only the next step may wrap.
    for (int i = 0; i < 9; ++i) key(keyUp);
    EXPECT_EQ(shown(), "New=1.00");
    key(keyUp);
    EXPECT_EQ(shown(), "New=0.10");
    key(keyDown);
    EXPECT_EQ(shown(), "New=1.00");
    for (int i = 0; i < 9; ++i) key(keyDown);
    EXPECT_EQ(shown(), "New=0.10");
    key(keyDown);
    EXPECT_EQ(shown(), "New=1.00");
    key(keyUp);
    EXPECT_EQ(shown(), "New=0.10");
    // The walk has ended on the 0.10 it began with, so OK must neither store nor raise the drive
    // flag.
    key(keyOk);
    EXPECT_EQ(shown(), "Value is not changed");
    EXPECT_EQ(menu.driveParamsChanged, 0);
    key(keyUp);
    key(keyOk);
    EXPECT_EQ(shown(), "Value is changed");
    EXPECT_EQ(acceleration, 0.2f);
}

}  // namespace
