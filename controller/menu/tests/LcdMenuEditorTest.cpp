// The one item editor of the service menu, run by small editors of this test: the standard item machine, the
// single-value and out-of-service deviations, the question-chain variant, and values too wide for a row.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "controller/car/GroupControl.h"
#include "controller/menu/LcdMenuEditor.h"
#include "controller/menu/tests/MenuTestSupport.h"
#include "controller/supervision/ErrorState.h"

namespace {

const std::string BLANK(20, ' ');

// The fields the test editors store into.
int32_t count;
float delay;
int8_t answers[3];

double loadCount(const LcdMenu*) { return count; }
// The count refuses 4.
bool storeCount(LcdMenu*, double value) {
    // The refusal comes before the assignment, so the count keeps its old value and the editor has
    // a failed store to report.
    if (value == 4) return false;
    count = static_cast<int32_t>(value);
    return true;
}
double loadDelay(const LcdMenu*) { return delay; }
bool storeDelay(LcdMenu*, double value) {
    delay = static_cast<float>(value);
    return true;
}
// The callback gets only the menu, so the answer's index is fixed by the template argument;
// question code 1 uses index 0.
template <int N>
double loadAnswer(const LcdMenu*) {
    return answers[N];
}
template <int N>
bool storeAnswer(LcdMenu*, double value) {
    answers[N] = static_cast<int8_t>(value);
    return true;
}
// Question 2 is asked only when question 1 is answered with more than 0.
int8_t afterFirstQuestion(const LcdMenu*) { return answers[0] > 0 ? 2 : 3; }

const char* const YES_NO_TEXTS[] = {"No", "Yes"};

// Fixture for editors that work on the global count, delay and answers. Each test starts from the
// same values, because these globals outlive a test and the expected rows name them. The keys go
// to the menu inside the event spy, not to the base fixture's menu, so that the editor's done
// event can be counted.
class Editors : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        count = 2;
        delay = 0.3f;
        answers[0] = answers[1] = answers[2] = 0;
        actualError = ERR_NONE;
    }
    // The out-of-service test ends with error 152 still set, which must not reach the next test.
    void TearDown() override {
        actualError = ERR_NONE;
        MenuTest::TearDown();
    }
    // One call of the editor; the events it sent are those the spy received.
    void key(const Editor& editor, uint32_t code) {
        LcdMenu_runEditor(&spy.object, editor, code);
        framework.runUntilIdle();
    }
    size_t doneCount() { return spy.codes(evMenuEditDone_id).size(); }
    std::string row(int number) {
        std::string text = host.DisplayRow(number);
        // On a blank row nothing is found, and the search result plus one wraps to 0, so the whole
        // text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    EventSpy<LcdMenu> spy{framework.mainTask()};
};

// Two items that name each other as next and previous, so Up and Down both walk a ring. Count
// leaves out its lower bound, which is then 0, and its flag, so a store marks the parameters;
// Delay marks the drive instead.
constexpr EditorItem COUNTER_ITEMS[] = {
    {.code = 10,
     .number = "5.9.1",
     .title = "Count",
     .nextItem = 20,
     .prevItem = 20,
     .maxValue = 5,
     .stepValue = 1,
     .load = loadCount,
     .store = storeCount},
    {.code = 20,
     .number = "5.9.2",
     .title = "Delay",
     .nextItem = 10,
     .prevItem = 10,
     .maxValue = 1.0,
     .stepValue = 0.1,
     .decimals = 1,
     .load = loadDelay,
     .store = storeDelay,
     .flag = EditorStoreFlag::DRIVE},
};

TEST_F(Editors, TheStandardItemMachineWalksItemsChangesAndStoresValues) {
    EditorState state{.item = 10};
    const Editor editor{.state = &state,
                        .items = COUNTER_ITEMS,
                        .itemCount = std::size(COUNTER_ITEMS),
                        .initialItem = 10,
                        .menuWord = "Settings",
                        .subMenu = "Test"};
    struct Step {
        uint32_t key;
        const char* rows[3];
        int32_t count;
    };
    // The first OK opens the value and a later one stores it. After the refused 4 the new value is
    // still 4, so the next Up gives 5, and another one passes the bound and wraps to 0. OK on the
    // stored 5 reports no change. Escape first drops the edited value and then returns to the
    // heading.
    const Step steps[] = {
        {keyFirstDraw, {"Settings       5.9.1", "Test", "Count"}, 2},
        {keyOk, {"Count", "Act=2", "New=2"}, 2},
        {keyUp, {"Count", "Act=2", "New=3"}, 2},
        {keyUp, {"Count", "Act=2", "New=4"}, 2},
        {keyOk, {"Count", "Act=2", "Value isn't accepted"}, 2},
        {keyUp, {"Count", "Act=2", "New=5"}, 2},
        {keyUp, {"Count", "Act=2", "New=0"}, 2},    // above the bound: the lower bound
        {keyDown, {"Count", "Act=2", "New=5"}, 2},  // below: the upper bound
        {keyOk, {"Count", "Act=5", "Value is changed"}, 5},
        {keyOk, {"Count", "Act=5", "Value is not changed"}, 5},
        {keyDown, {"Count", "Act=5", "New=4"}, 5},
        {keyEsc, {"Count", "Act=5", ""}, 5},  // cancelled
        {keyEsc, {"Settings       5.9.1", "Test", "Count"}, 5},
        {keyDown, {"Settings       5.9.2", "Test", "Delay"}, 5},
        {keyOk, {"Delay", "Act=0.3", "New=0.3"}, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " to " << step.rows[2]);
        key(editor, step.key);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(row(r + 1), step.rows[r]) << "row " << r + 1;
        EXPECT_EQ(count, step.count);
    }
    // Only the 5 was stored, since 4 was refused and the second 5 was no change; the drive flag
    // waits for the Delay item.
    EXPECT_EQ(spy.object.paramsChanged, 1);
    EXPECT_EQ(spy.object.driveParamsChanged, 0);
    // Float steps reach the upper bound exactly and wrap only beyond it.
    for (int i = 0; i < 7; ++i) key(editor, keyUp);
    // Seven steps of 0.1 lead from 0.3 to 1.0; an overshoot by rounding would already wrap here.
    EXPECT_EQ(row(3), "New=1.0");
    key(editor, keyUp);
    EXPECT_EQ(row(3), "New=0.0");
    key(editor, keyOk);
    EXPECT_EQ(delay, 0.0f);
    EXPECT_EQ(spy.object.driveParamsChanged, 1);
    // Three ESC from the value view of a first-level item leave; the next visit starts at the first item.
    key(editor, keyEsc);
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 0u);
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 1u);
    EXPECT_EQ(state.item, 10);
    EXPECT_EQ(state.editMode, 0);
}

// The item is its own neighbour and has no number, as a single value has no heading view to show
// it in.
constexpr EditorItem SINGLE_ITEM[] = {
    {.code = 1,
     .title = "Wait time",
     .nextItem = 1,
     .prevItem = 1,
     .maxValue = 5,
     .stepValue = 1,
     .load = loadCount,
     .store = storeCount},
};

TEST_F(Editors, ASingleValueEditorOutOfServiceLeavesAtTheSecondEscAndServesAgain) {
    EventSpy<GroupControl> group{framework.mainTask()};
    spy.object.itsGroupControl = &group.object;
    EditorState state{.item = 1};
    const Editor editor{.state = &state,
                        .items = SINGLE_ITEM,
                        .itemCount = std::size(SINGLE_ITEM),
                        .initialItem = 1,
                        .menuWord = "Settings",
                        .subMenu = "",
                        .singleValue = true,
                        .outOfService = true};
    key(editor, keyFirstDraw);  // no heading view: nothing drawn
    EXPECT_EQ(actualError, ERR_SP);
    EXPECT_EQ(group.ids, std::vector<int16_t>{evElevatorDisable_id});
    key(editor, keyOk);
    EXPECT_EQ(row(1), "Wait time");
    EXPECT_EQ(row(3), "New=2");
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 0u);
    // There is no heading level to return to, so the second Escape leaves, where the standard
    // editor needs a third.
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 1u);
    EXPECT_EQ(actualError, ERR_NONE);
    // An error present when the editor opens is left alone.
    actualError = 152;
    key(editor, keyFirstDraw);
    EXPECT_EQ(actualError, 152u);
    // The group spy is local and is destroyed before the fixture's spy, so the menu must not keep
    // a pointer to it.
    spy.object.itsGroupControl = nullptr;
}

// Three ways to go on: question 1 computes its successor from the answer, question 2 names
// question 3 as the one Escape leads to, and question 3 names none, so leaving it ends the chain.
constexpr EditorItem QUESTIONS[] = {
    {.code = 1,
     .title = "to floor number",
     .maxValue = 8,
     .stepValue = 1,
     .load = loadAnswer<0>,
     .store = storeAnswer<0>,
     .successor = afterFirstQuestion},
    {.code = 2,
     .title = "with doors",
     .backItem = 3,
     .maxValue = 1,
     .stepValue = 1,
     .texts = YES_NO_TEXTS,
     .textCount = std::size(YES_NO_TEXTS),
     .load = loadAnswer<1>,
     .store = storeAnswer<1>},
    {.code = 3,
     .title = "last question",
     .maxValue = 9,
     .stepValue = 1,
     .load = loadAnswer<2>,
     .store = storeAnswer<2>},
};

TEST_F(Editors, AQuestionChainAsksItsQuestionsInTurn) {
    EditorState state{.item = 1};
    const Editor editor{.state = &state,
                        .items = QUESTIONS,
                        .itemCount = std::size(QUESTIONS),
                        .initialItem = 1,
                        .menuWord = "Settings",
                        .subMenu = "Traffic ctrl",
                        .kind = EditorKind::QUESTION_CHAIN};
    // A chain has no heading view: the first draw already shows the question with its value.
    key(editor, keyFirstDraw);
    EXPECT_EQ(row(1), "to floor number");
    EXPECT_EQ(row(2), "Act=0");
    EXPECT_EQ(row(3), "New=0");
    key(editor, keyUp);
    key(editor, keyUp);
    EXPECT_EQ(row(3), "New=2");
    key(editor, keyOk);
    EXPECT_EQ(answers[0], 2);
    EXPECT_EQ(row(2), "Act=2");
    EXPECT_EQ(row(3), "Value is changed");
    key(editor, keyOk);  // the next question, by the answer
    EXPECT_EQ(row(1), "with doors");
    EXPECT_EQ(row(3), "New=No");
    key(editor, keyDown);  // wraps to the last text
    EXPECT_EQ(row(3), "New=Yes");
    key(editor, keyEsc);  // skipped, not stored: the next question in navigating mode
    EXPECT_EQ(answers[1], 0);
    EXPECT_EQ(row(1), "last question");
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 1u);
    EXPECT_EQ(state.item, 1);
    EXPECT_EQ(spy.object.paramsChanged, 1);

    // ESC at every question stores nothing and leaves after the last one; answer 0 skips question 2.
    answers[0] = 0;
    // The flag is still 1 from the first run and is cleared, so that the 0 at the end speaks for
    // this run alone.
    spy.object.paramsChanged = 0;
    key(editor, keyFirstDraw);
    // Escape follows the successor rule too: with answer 0, afterFirstQuestion gives 3.
    key(editor, keyEsc);
    EXPECT_EQ(row(1), "last question");
    key(editor, keyEsc);
    EXPECT_EQ(doneCount(), 2u);
    EXPECT_EQ(spy.object.paramsChanged, 0);
}

TEST_F(Editors, EveryValueFitsItsRow) {
    // With three decimals 1e30 takes 35 characters, well beyond the 20 columns, and the texts
    // cover only the values 0 and 1.
    const EditorItem wide{.code = 1,
                          .title = "A title longer than the display row",
                          .nextItem = 1,
                          .prevItem = 1,
                          .minValue = -1e30,
                          .maxValue = 1e30,
                          .stepValue = 1e29,
                          .decimals = 3,
                          .texts = YES_NO_TEXTS,
                          .textCount = std::size(YES_NO_TEXTS),
                          .load = loadDelay,
                          .store = storeDelay};
    EditorState state{.item = 1};
    const Editor editor{.state = &state,
                        .items = &wide,
                        .itemCount = 1,
                        .initialItem = 1,
                        .menuWord = "Settings",
                        .subMenu = "",
                        .singleValue = true};
    delay = 3e30f;  // outside the list: shown as its number, cut to the row
    key(editor, keyOk);
    // Read from the display directly, because row() would cut the trailing blanks and hide the
    // padded width.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(host.DisplayRow(r).size(), 20u);
    // The float nearest to 3e30 lies just below it, so the digits start with 29.
    EXPECT_EQ(host.DisplayRow(2).substr(0, 6), "Act=29") << host.DisplayRow(2);
    EXPECT_EQ(host.DisplayRow(1), "A title longer than ");
    char text[8];
    LcdMenu_formatEditorValue(wide, 1, text, sizeof text);
    EXPECT_STREQ(text, "Yes");
    // NaN compares equal to nothing, so no text belongs to it; it must be shown as a number and
    // not be used as an index.
    LcdMenu_formatEditorValue(wide, NAN, text, sizeof text);
    EXPECT_STREQ(text, "nan");
}

}  // namespace
