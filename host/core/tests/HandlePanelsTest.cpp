/*
 * Drives the two handle panels with mouse events and checks what they tell their host. The first
 * tests plug in a host that writes each call down as text; the later ones link the panels to a
 * real CHostCore on a local image and read the input cells and I/O tree items back. The mouse
 * position must be set before a press, because the button events carry no coordinates. Mode, stop
 * switch and held button stay in the panel between steps, so the order of the steps is part of
 * each test.
 */
#include "host/core/HandlePanels.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "host/core/HandleHost.h"
#include "host/core/HostCore.h"
#include "host/core/tests/FakeEntry.h"

namespace {

using Calls = std::vector<std::string>;

// Records what a handle does, as "in 99=1", "mark 15=0" and "sound 164".
class CRecordingHost : public CHandleHost {
public:
    void ChangeInput(uint32_t point, uint32_t value) override { Add("in", point, value); }
    void MarkInputItem(uint32_t point, int32_t value) override { Add("mark", point, value); }
    // The point is ignored: one flag answers for the whole chain, and a test clears it to act as a
    // chain that is open further up.
    bool IsChainFed(uint32_t) override { return chainFed; }
    void PlaySound(uint16_t sound) override { calls.push_back("sound " + std::to_string(sound)); }
    // Empties the log as it hands it over, so each comparison sees only the calls made since the
    // last one.
    Calls Take() { return std::exchange(calls, {}); }

    Calls calls;
    bool chainFed = true;

private:
    void Add(const char* what, uint32_t point, int64_t value) {
        calls.push_back(std::string(what) + " " + std::to_string(point) + "=" + std::to_string(value));
    }
};

// Buttons are 32 pixels square, so 16 from the corner is the middle: the upper key at 5,3 is aimed
// at with 21,19.
void MoveTo(CHandlePanel& panel, int id) { panel.OnMouseMove(panel.Button(id).x + 16, panel.Button(id).y + 16); }

// Leaves the button held; the caller must send OnLButtonUp itself to see the release.
void Press(CHandlePanel& panel, int id) {
    MoveTo(panel, id);
    panel.OnLButtonDown();
}

void Click(CHandlePanel& panel, int id) {
    Press(panel, id);
    panel.OnLButtonUp();
}

// The panel class is a parameter so that a step can call what its own panel offers. The action is
// a plain function pointer, so only lambdas without captures fit, and they reach the panel through
// their argument.
template <class Panel>
struct CStep {
    const char* name;
    void (*act)(Panel&);
    Calls calls;
};

// Runs the steps one after another on the same panel without resetting it. A mismatch does not
// stop the run, and the step's name tells which one differed.
template <class Panel>
void RunSteps(Panel& panel, CRecordingHost& host, const std::vector<CStep<Panel>>& steps) {
    for (const CStep<Panel>& step : steps) {
        step.act(panel);
        EXPECT_EQ(host.Take(), step.calls) << step.name;
    }
}

using namespace HandleButton;

}  // namespace

TEST(HandlePanel, ButtonsStandInOneColumnWithTheirFirstPictures) {
    CIhPanel ih;
    CRhPanel rh;
    struct Case {
        int id;
        int y;
        uint8_t picture;
    };
    // Each button stands 32 pixels below the one before it: 3, 35, 67, 99, 131.
    const Case cases[] = {
        {kUpperKey, 3, 2}, {kStopSwitch, 35, 4}, {kLowerKey, 67, 0}, {kModeSwitch, 99, 8}, {kAlarmBell, 131, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ih.Button(c.id).x, 5);
        EXPECT_EQ(ih.Button(c.id).y, c.y);
        EXPECT_EQ(ih.Button(c.id).image, c.picture);
        // The recall panel has just the first three buttons, so the mode switch and the alarm bell
        // are looked up on the inspection panel alone.
        if (c.id <= kRecallCount) {
            EXPECT_EQ(rh.Button(c.id).image, c.picture);
        }
    }
    EXPECT_TRUE(ih.IsNormal());
    EXPECT_FALSE(ih.IsStopped());
    EXPECT_EQ(rh.ButtonCount(), 3);
}

TEST(HandlePanel, HitTestExcludesTheEdgesAndKnowsOnlyItsOwnButtons) {
    CIhPanel ih;
    CRhPanel rh;
    struct Case {
        int x;
        int y;
        int ih;
        int rh;
    };
    // The upper key covers x 5 to 37 and y 3 to 35 with both edges left out, so 6 to 36 and 4 to
    // 34 hit. Row 35 is the lower edge of the upper key and also the upper edge of the stop
    // switch, so it belongs to neither.
    const Case cases[] = {
        {6, 4, kUpperKey, kUpperKey},
        {5, 4, 0, 0},
        {36, 34, kUpperKey, kUpperKey},
        {37, 34, 0, 0},
        {6, 35, 0, 0},
        {6, 36, kStopSwitch, kStopSwitch},
        {20, 98, kLowerKey, kLowerKey},
        {20, 99, 0, 0},
        {20, 100, kModeSwitch, 0},
        {20, 162, kAlarmBell, 0},
        {20, 163, 0, 0},
        {60, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(ih.HitTest(c.x, c.y), c.ih);
        EXPECT_EQ(rh.HitTest(c.x, c.y), c.rh);
    }
}

TEST(HandlePanel, InspectionHandleClosesItsContactByKeysOnlyInInspectionMode) {
    CIhPanel ih;
    CRecordingHost host;
    ih.SetHost(&host);
    using Step = CStep<CIhPanel>;
    // The contact, input 15, depends on mode, stop switch and keys together. In normal mode a key
    // changes its own input and leaves the contact alone; in inspection mode the contact is closed
    // only while a key is held; a stopped panel still reports its keys but does not close the
    // contact. So releasing the stop switch marks nothing in inspection mode, and marks 15=1 in
    // normal mode.
    RunSteps(ih, host,
             std::vector<Step>{
                 {"upper key in normal mode", [](CIhPanel& p) { Press(p, kUpperKey); }, {"in 100=1"}},
                 {"its release", [](CIhPanel& p) { p.OnLButtonUp(); }, {"in 100=0"}},
                 {"to inspection", [](CIhPanel& p) { Click(p, kModeSwitch); }, {"in 98=0", "mark 98=0", "mark 15=0"}},
                 {"lower key held", [](CIhPanel& p) { Press(p, kLowerKey); }, {"in 99=1", "mark 15=1"}},
                 {"released away from it",
                  [](CIhPanel& p) {
                      // The point lies outside all buttons. The key is released all the same,
                      // because the panel goes by the button it holds and not by where the mouse
                      // is.
                      p.OnMouseMove(60, 300);
                      p.OnLButtonUp();
                  },
                  {"in 99=0", "mark 15=0"}},
                 {"stop operated", [](CIhPanel& p) { Click(p, kStopSwitch); }, {"mark 15=0"}},
                 {"upper key while stopped", [](CIhPanel& p) { Click(p, kUpperKey); }, {"in 100=1", "in 100=0"}},
                 {"stop released in inspection", [](CIhPanel& p) { Click(p, kStopSwitch); }, {}},
                 {"stop operated again", [](CIhPanel& p) { Click(p, kStopSwitch); }, {"mark 15=0"}},
                 {"to normal while stopped", [](CIhPanel& p) { Click(p, kModeSwitch); }, {"in 98=1", "mark 98=1"}},
                 {"stop released in normal", [](CIhPanel& p) { Click(p, kStopSwitch); }, {"mark 15=1"}},
                 {"alarm bell", [](CIhPanel& p) { Press(p, kAlarmBell); }, {"sound 164", "in 89=1"}},
                 {"alarm bell released", [](CIhPanel& p) { p.OnLButtonUp(); }, {"in 89=0"}},
                 {"a press beside the buttons",
                  [](CIhPanel& p) {
                      // This point is to the right of the column, which ends at x 37, so the press
                      // finds no button and the host hears nothing.
                      p.OnMouseMove(60, 50);
                      p.OnLButtonDown();
                  },
                  {}},
             });
}

TEST(HandlePanel, InspectionHandlePicturesFollowTheirButtons) {
    // No host is set here: the pictures have to change without one.
    CIhPanel ih;
    Press(ih, kLowerKey);
    EXPECT_EQ(ih.Button(kLowerKey).image, 1);
    ih.OnLButtonUp();
    EXPECT_EQ(ih.Button(kLowerKey).image, 0);
    Press(ih, kAlarmBell);
    EXPECT_EQ(ih.Button(kAlarmBell).image, 7);
    // The bell is still held at this point; the click on the stop switch must take effect
    // regardless.
    Click(ih, kStopSwitch);
    Click(ih, kModeSwitch);
    EXPECT_EQ(ih.Button(kStopSwitch).image, 5);
    EXPECT_EQ(ih.Button(kModeSwitch).image, 9);
    EXPECT_FALSE(ih.IsNormal());
    // Closing puts both switches back, so the handle starts from normal and not stopped when it is
    // used again.
    ih.OnClose();
    EXPECT_EQ(ih.Button(kStopSwitch).image, 4);
    EXPECT_EQ(ih.Button(kModeSwitch).image, 8);
    EXPECT_TRUE(ih.IsNormal());
    EXPECT_FALSE(ih.IsStopped());
}

TEST(HandlePanel, ClosingTheInspectionHandleReturnsToNormalWithTheContactClosed) {
    CIhPanel ih;
    CRecordingHost host;
    ih.SetHost(&host);
    Click(ih, kModeSwitch);
    Click(ih, kStopSwitch);
    // Drops the calls of the two clicks, so that only those of the closing are compared.
    host.Take();
    ih.OnClose();
    // The mode returns to normal before the contact is marked closed.
    EXPECT_EQ(host.Take(), (Calls{"in 98=1", "mark 98=1", "mark 15=1"}));
}

TEST(HandlePanel, RecallHandleChoosesRecallWhileShownAndItsKeysCloseTheContact) {
    CRhPanel rh;
    CRecordingHost host;
    rh.SetHost(&host);
    using Step = CStep<CRhPanel>;
    // Showing the handle opens its contact, input 5, and sets input 245 to 0; closing undoes both.
    // The stop switch works on input 34 directly. Closing while stopped releases it first, which
    // gives the extra 34=1; the second closing finds it released and repeats only the other two
    // calls.
    RunSteps(rh, host,
             std::vector<Step>{
                 {"shown", [](CRhPanel& p) { p.OnShow(); }, {"mark 5=0", "in 245=0"}},
                 {"upper key held", [](CRhPanel& p) { Press(p, kUpperKey); }, {"in 247=1", "mark 5=1"}},
                 {"upper key released", [](CRhPanel& p) { p.OnLButtonUp(); }, {"in 247=0", "mark 5=0"}},
                 {"stop operated", [](CRhPanel& p) { Click(p, kStopSwitch); }, {"in 34=0"}},
                 {"lower key while stopped", [](CRhPanel& p) { Click(p, kLowerKey); }, {"in 246=1", "in 246=0"}},
                 {"stop released", [](CRhPanel& p) { Click(p, kStopSwitch); }, {"in 34=1"}},
                 {"stop operated again", [](CRhPanel& p) { Click(p, kStopSwitch); }, {"in 34=0"}},
                 {"closed while stopped", [](CRhPanel& p) { p.OnClose(); }, {"in 34=1", "mark 5=1", "in 245=1"}},
                 {"closed again", [](CRhPanel& p) { p.OnClose(); }, {"mark 5=1", "in 245=1"}},
             });
    EXPECT_FALSE(rh.IsStopped());
    EXPECT_EQ(rh.Button(kStopSwitch).image, 4);
}

TEST(HandlePanel, ReleasedRecallStopGivesTheSwingDoorWhatTheChainFeedsIt) {
    CRhPanel rh;
    CRecordingHost host;
    rh.SetHost(&host);
    Click(rh, kStopSwitch);
    // With the chain dead above the switch, releasing it must report 0 for input 34. A fixed 1
    // would show the door contact as closed although nothing feeds it.
    host.chainFed = false;
    host.Take();
    Click(rh, kStopSwitch);
    EXPECT_EQ(host.Take(), (Calls{"in 34=0"}));
}

namespace {

// The handles on a host with its initial inputs, as the program runs them.
class HandleOnHost : public ::testing::Test {
protected:
    HandleOnHost()
        : image(CSharedIoImage::CreateLocal()),
          host(*image, 1, entry, nullptr, nullptr),
          link(host, [this](uint16_t sound) { sounds.push_back(sound); }) {
        // Sets inputs 5, 15, 98 and 245 to 1 among others, which is the closed and normal state
        // the tests start from. It runs before the panels get their host.
        host.SetInitialInputs();
        ih.SetHost(&link);
        rh.SetHost(&link);
    }
    // Block 1 belongs to this host, which was created with number 1.
    int32_t In(uint32_t point) const { return image->Input(1, point); }
    uint8_t Mark(int item) { return host.IoItem(item).value; }

    // These are positions in the I/O tree and not input points: item 7 shows input 5, item 17
    // input 15 and item 56 input 98.
    static constexpr int kRecallHandleItem = 7;
    static constexpr int kInspectionHandleItem = 17;
    static constexpr int kNormalInspectionItem = 56;

    // The order of these members matters: the host is built on the entry and the image, and the
    // link on the host. They are destroyed in reverse, so the link and the host go before what
    // they use.
    CFakeEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    CHostCore host;
    std::vector<uint16_t> sounds;
    CHostHandleLink link;
    CIhPanel ih;
    CRhPanel rh;
};

}  // namespace

TEST_F(HandleOnHost, InspectionModeOpensTheContactUntilAKeyIsHeld) {
    Press(ih, kUpperKey);
    EXPECT_EQ(In(100), 1);
    // The contact is still closed from the initial inputs; in normal mode the key does not touch
    // it.
    EXPECT_EQ(In(15), 1);
    EXPECT_EQ(Mark(kInspectionHandleItem), 1);
    ih.OnLButtonUp();
    Click(ih, kModeSwitch);
    EXPECT_EQ(In(98), 0);
    EXPECT_EQ(Mark(kNormalInspectionItem), 0);
    EXPECT_EQ(In(15), 0);
    Press(ih, kUpperKey);
    EXPECT_EQ(In(15), 1);
    EXPECT_EQ(Mark(kInspectionHandleItem), 1);
    ih.OnLButtonUp();
    EXPECT_EQ(In(15), 0);
    Click(ih, kStopSwitch);
    Press(ih, kLowerKey);
    EXPECT_EQ(In(99), 1);
    EXPECT_EQ(In(15), 0) << "the stop switch keeps the contact open";
    ih.OnLButtonUp();
    // Mode and stop switch are both operated here, so closing has to undo the two of them before
    // the contact can be closed.
    ih.OnClose();
    EXPECT_EQ(In(98), 1);
    EXPECT_EQ(Mark(kNormalInspectionItem), 1);
    EXPECT_EQ(In(15), 1);
    Click(ih, kAlarmBell);
    // One entry for the whole test: the bell sounds on its press and not on its release, and the
    // keys and switches make no sound.
    EXPECT_EQ(sounds, (std::vector<uint16_t>{HandleIo::kAlarmSound}));
}

TEST_F(HandleOnHost, RecallHandleShownForRecallOperation) {
    rh.OnShow();
    EXPECT_EQ(In(245), 0);
    EXPECT_EQ(In(5), 0);
    Press(rh, kUpperKey);
    EXPECT_EQ(In(247), 1);
    EXPECT_EQ(In(5), 1);
    EXPECT_EQ(Mark(kRecallHandleItem), 1);
    rh.OnLButtonUp();
    EXPECT_EQ(In(5), 0);
    EXPECT_EQ(In(34), 0) << "the open contact cuts the chain below it";
    host.ToggleIoItem(kRecallHandleItem);  // the user closes the contact in the I/O tree
    EXPECT_EQ(In(34), 1);
    // The contact was closed by hand just above, so the chain feeds the stop switch again and its
    // release can bring input 34 back to 1.
    Click(rh, kStopSwitch);
    EXPECT_EQ(In(34), 0);
    Click(rh, kStopSwitch);
    EXPECT_EQ(In(34), 1) << "a released stop switch leaves the chain closed";
    rh.OnClose();
    EXPECT_EQ(In(245), 1);
    EXPECT_EQ(In(5), 1);
}

TEST_F(HandleOnHost, ClosingAPanelReleasesTheButtonItHolds) {
    struct Case {
        const char* name;
        // A reference, because all cases run on the fixture's two panels: each case starts from
        // the state in which the previous closing left them.
        CHandlePanel& panel;
        bool inspection;
        int button;
        uint32_t input;
    };
    const Case cases[] = {
        {"recall lower key", rh, false, kLowerKey, HostIo::IN_RECALL_DOWN},
        {"recall upper key", rh, false, kUpperKey, HostIo::IN_RECALL_UP},
        {"inspection lower key", ih, true, kLowerKey, HostIo::IN_INSPECTION_DOWN},
        {"inspection upper key", ih, true, kUpperKey, HostIo::IN_INSPECTION_UP},
        {"alarm bell", ih, false, kAlarmBell, HostIo::IN_CAR_ALARM_BUTTON},
    };
    for (const Case& c : cases) {
        const bool recall = &c.panel == &rh;
        if (recall) rh.OnShow();
        // The inspection keys are held in inspection mode, where they also act on the contact; the
        // bell is tried in normal mode.
        if (c.inspection) Click(ih, kModeSwitch);
        Press(c.panel, c.button);
        // Stops the test if the press did not arrive, since closing a panel without a held button
        // would prove nothing.
        ASSERT_EQ(In(c.input), 1) << c.name;
        if (recall) {
            rh.OnClose();
        } else {
            ih.OnClose();
        }
        EXPECT_EQ(In(c.input), 0) << c.name;
        // The panel must forget the held button as well as clear its input, or the late release
        // below would be handled as a real one.
        EXPECT_EQ(c.panel.PressedButton(), 0) << c.name;
        EXPECT_EQ(c.panel.Button(c.button).state, 0) << c.name;
        const uint32_t contact = recall ? HostIo::IN_RECALL_HANDLE : HostIo::IN_INSPECTION_HANDLE;
        EXPECT_EQ(In(contact), 1) << c.name << ": the closed panel leaves its contact closed";
        c.panel.OnLButtonUp();  // the mouse's release, when it still reaches the hidden panel
        EXPECT_EQ(In(contact), 1) << c.name << ": a release without a press does nothing";
    }
}
