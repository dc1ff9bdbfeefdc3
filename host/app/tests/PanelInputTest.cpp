/*
 * Tests the main panel's buttons without a window: mouse positions and button messages go straight
 * into the input object, which turns them into host inputs, button pictures and sounds. A move
 * decides which button lies under the mouse, a press takes that button, and the release goes to
 * the button taken, so the three calls have to come in this order. Landing buttons also need the
 * node map, which turns a floor and side into a node. The fixture uses a local image, a fake entry
 * that records input changes, and a list of sounds.
 */
#include "host/app/PanelInput.h"

#include <gtest/gtest.h>

#include "host/app/PanelLayout.h"
#include "host/core/HostCore.h"
#include "host/core/tests/FakeEntry.h"

namespace {

class PanelInput : public ::testing::Test {
protected:
    PanelInput()
        : image(CSharedIoImage::CreateLocal()),
          host(*image, 1, entry, nullptr, nullptr),
          input(panel, nodes, [this](uint16_t sound) { sounds.push_back(sound); }) {
        input.SetHost(&host);
        input.CreateButtons();
    }
    // One pixel in from the corner is the nearest point that hits, since the corner's own row and
    // column belong to the edge.
    void Click(int button) {
        const CPlace& place = PanelLayout::Buttons()[static_cast<size_t>(button)];
        input.OnMouseMove(place.x + 1, place.y + 1);
        input.OnLButtonDown();
        input.OnLButtonUp();
    }
    int32_t In(uint32_t point) const { return image->Input(1, point); }

    // The members are built in this order: the host takes the image and the entry, the input
    // object takes the panel and the nodes, so each stands before its user.
    CFakeEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    CHostCore host;
    CPanelState panel;
    CFloorNodeMap nodes;
    std::vector<uint16_t> sounds;
    CPanelInput input;
};

}  // namespace

TEST(PanelHitTest, ExcludesTheEdgesOfEveryButton) {
    struct Case {
        int x;
        int y;
        int button;
    };
    // Button 1 answers from x = 73 to 103 and from y = 116 to 146. Column 104 lies between it and
    // button 3, which starts to answer at 105, so it gives 0, no button.
    const Case cases[] = {
        {72, 130, 0}, {73, 130, 1},   {103, 130, 1},  {104, 130, 0},  {105, 130, 3},
        {80, 115, 0}, {80, 116, 1},   {80, 146, 1},   {80, 147, 0},   {16, 224, 34},
        {15, 224, 0}, {461, 381, 54}, {672, 351, 64}, {674, 351, 65}, {300, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(PanelLayout::HitTest(c.x, c.y), c.button);
    }
}

TEST_F(PanelInput, MomentaryButtonsSetTheirInputWhilePressed) {
    struct Case {
        int button;
        uint32_t input;
        uint8_t released;
        uint8_t pressed;
    };
    // Some pictures go up by one when pressed, as 0 to 1, others by two, as 28 to 30, where the
    // number between is the lit button's.
    const Case cases[] = {
        {1, 253, 0, 1},   {2, 259, 2, 3},   {3, 252, 4, 5},   {4, 258, 6, 7},   {5, 254, 10, 11}, {6, 255, 8, 9},
        {7, 256, 12, 13}, {42, 64, 28, 30}, {49, 71, 56, 58}, {54, 56, 28, 30}, {61, 63, 56, 58}, {51, 89, 64, 66},
        {63, 89, 64, 66}, {52, 74, 68, 69}, {64, 72, 68, 69}, {53, 75, 70, 71}, {65, 73, 70, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        const CPlace& place = PanelLayout::Buttons()[static_cast<size_t>(c.button)];
        EXPECT_EQ(panel.ButtonPicture(c.button), c.released);
        input.OnMouseMove(place.x + 16, place.y + 16);
        input.OnLButtonDown();
        EXPECT_EQ(In(c.input), 1);
        EXPECT_EQ(panel.ButtonPicture(c.button), c.pressed);
        EXPECT_EQ(panel.Button(c.button).state, 1);
        input.OnLButtonUp();
        EXPECT_EQ(In(c.input), 0);
        EXPECT_EQ(panel.ButtonPicture(c.button), c.released);
    }
    EXPECT_EQ(sounds, (std::vector<uint16_t>{164, 164}));
}

TEST_F(PanelInput, ReleaseGoesToThePressedButtonWhereverTheMouseIs) {
    const CPlace& call = PanelLayout::Buttons()[44];  // left car call, floor 3: input 66
    input.OnMouseMove(call.x + 5, call.y + 5);
    input.OnLButtonDown();
    input.OnMouseMove(300, 300);
    EXPECT_EQ(input.HotButton(), 0);
    // No button is under the mouse any more, so the release has to rely on the one remembered from
    // the press; otherwise input 66 would stay 1.
    input.OnLButtonUp();
    EXPECT_EQ(In(66), 0);
    EXPECT_EQ(entry.inputs, (std::vector<CFakeEntry::CInput>{{1, 66, 1}, {1, 66, 0}}));
    // A press away from every button takes none.
    input.OnLButtonDown();
    input.OnLButtonUp();
    EXPECT_EQ(input.PressedButton(), 0);
    EXPECT_EQ(entry.inputs.size(), 2u);
}

TEST_F(PanelInput, LandingButtonsSetTheInputsOfTheNodeAtTheirPosition) {
    CFloorNodeTable table{};
    table[3] = {2, 1};  // node 3 at floor 2, main side
    nodes.Load(table);
    input.Press(11);  // right down, floor 2
    input.Press(27);  // right up, floor 2
    EXPECT_EQ(In(135), 1);
    EXPECT_EQ(In(119), 1);
    EXPECT_EQ(panel.ButtonPicture(11), Picture::kLandingDown + Picture::kPressed);
    input.Release(11);
    EXPECT_EQ(In(135), 0);
    // A position without a node changes its picture and sets nothing.
    entry.inputs.clear();
    input.Press(19);  // left down, floor 2
    EXPECT_EQ(panel.ButtonPicture(19), Picture::kLandingDown + Picture::kPressed);
    input.Release(19);
    EXPECT_EQ(panel.ButtonPicture(19), Picture::kLandingDown);
    EXPECT_TRUE(entry.inputs.empty());
}

TEST(FloorNodeMap, PlacesNodesInRangeALaterNodeWinsAndLabelsFollowTheLastLoad) {
    CFloorNodeTable table{};
    table[1] = {1, 0};
    table[2] = {1, 0};  // same position as node 1: replaces it
    table[3] = {8, 1};
    table[4] = {17, 1};  // 2 f + s = 35: outside the table
    table[5] = {-1, 1};  // 2 f + s = -1
    table[6] = {5, 2};   // no such side
    table[7] = {16, 1};  // placed, but floor 16 has no panel
    CFloorNodeMap nodes;
    nodes.Load(table);
    EXPECT_EQ(nodes.NodeAt(1, 0), 2);
    EXPECT_EQ(nodes.NodeAt(8, 1), 3);
    EXPECT_EQ(nodes.NodeAt(5, 0), 0);
    EXPECT_EQ(nodes.NodeAt(5, 1), 0);
    // A label is the floor followed by 1 for the main side or 2 for the secondary side, so 12
    // means floor 1, side 0, and has nothing to do with node 2.
    EXPECT_EQ(nodes.Label(1, 0), "12");
    EXPECT_EQ(nodes.Label(8, 1), "81");
    EXPECT_EQ(nodes.Label(2, 0), "    ");
    int floor = 0;
    int side = 0;
    EXPECT_TRUE(nodes.PanelPosition(1, floor, side)) << "a replaced node keeps its own floor and side";
    EXPECT_EQ(floor, 1);
    EXPECT_FALSE(nodes.PanelPosition(4, floor, side));
    EXPECT_FALSE(nodes.PanelPosition(6, floor, side));
    EXPECT_FALSE(nodes.PanelPosition(7, floor, side));
    // A later load that removes the last node of a position blanks its label.
    table[2] = {};
    // Node 1 has to go as well, or it would take the position that node 2 leaves.
    table[1] = {};
    nodes.Load(table);
    EXPECT_EQ(nodes.NodeAt(1, 0), 0);
    EXPECT_EQ(nodes.Label(1, 0), "    ");
}

TEST_F(PanelInput, StopSwitchTogglesTheMachineRoomStopAndTheKeySwitchOnlyItsPicture) {
    host.SetInitialInputs();
    Click(PanelButton::kStopSwitch);
    EXPECT_EQ(In(2), 0);
    EXPECT_EQ(panel.ButtonPicture(PanelButton::kStopSwitch), Picture::kStopSwitch + 1);
    Click(PanelButton::kStopSwitch);
    EXPECT_EQ(In(2), 1);
    EXPECT_EQ(panel.ButtonPicture(PanelButton::kStopSwitch), Picture::kStopSwitch);

    entry.inputs.clear();
    for (const uint8_t picture : {17, 16, 17}) {
        Click(PanelButton::kKeySwitch);
        EXPECT_EQ(panel.ButtonPicture(PanelButton::kKeySwitch), picture);
    }
    EXPECT_TRUE(entry.inputs.empty());
}

TEST_F(PanelInput, CarStopOpensTheCarContactWhilePressed) {
    host.SetInitialInputs();
    // The contact works the other way round from a call button: 1 at rest, 0 while held. Unlike
    // the machine room stop, the release alone brings it back.
    input.Press(PanelButton::kRightStop);
    EXPECT_EQ(In(11), 0);
    EXPECT_EQ(panel.ButtonPicture(PanelButton::kRightStop), Picture::kCarStop + 1);
    input.Release(PanelButton::kRightStop);
    EXPECT_EQ(In(11), 1);
    EXPECT_EQ(panel.ButtonPicture(PanelButton::kRightStop), Picture::kCarStop);
}

TEST_F(PanelInput, ALitButtonKeepsItsLampWhenPressedAndReleased) {
    // The lamp adds one to the picture and the press two: 28 + 1 = 29, then 29 + 2 = 31. The
    // release may take away only the two.
    panel.ApplyOutput(229, 1, nodes);  // car call acknowledge, secondary side, floor 1
    EXPECT_EQ(panel.ButtonPicture(42), 29);
    input.Press(42);
    EXPECT_EQ(panel.ButtonPicture(42), 31);
    input.Release(42);
    EXPECT_EQ(panel.ButtonPicture(42), 29);
}
