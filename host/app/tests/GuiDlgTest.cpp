/*
 * Drives the main window through the services the controller calls and through simulated mouse and
 * key input, then reads back what it shows: panel pictures, status panes, the I/O tree, the
 * display image and the repainted regions. A change from the controller takes a call on another
 * thread, a join and a round of events before it is checked; the screenshot test calls the host
 * object directly instead. Floor nodes have to be entered and loaded before a node's acknowledge
 * output can light its landing button.
 */
#include "host/app/GuiDlg.h"

#include <QPaintEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

#include "host/app/PanelLayout.h"
#include "host/app/tests/AppTestSupport.h"
#include "controller/system/HostServices.h"

namespace {

class GuiDlg : public ::testing::Test, protected CWindowFixture {
protected:
    // Runs `services` on a thread of its own, as the controller does, then lets the window catch up.
    template <class Services>
    void FromControllerThread(Services services) {
        // The join comes before the events run, so the services must return without waiting for
        // the window; a call that waited for this thread would hang here. The join also lets the
        // callers' lambdas capture locals by reference.
        std::thread controller(services);
        controller.join();
        ProcessEvents();
    }
};

}  // namespace

TEST_F(GuiDlg, LampsFollowEveryKindOfOutput) {
    entry.floorNodes[1] = {1, 0};   // node 1: floor 1, secondary side
    entry.floorNodes[10] = {3, 1};  // node 10: floor 3, main side
    host->LoadFloorNodes();
    struct Case {
        const char* name;
        uint32_t output;
        // Tells which index `target` is: a button of the panel when true, a lamp when false.
        bool isButton;
        int target;
        uint8_t on;
        uint8_t off;
    };
    // Paired outputs step by two per node: the extra output of node 1 is 81 and that of node 10 is
    // 81 + 2 * 9 = 99. The acknowledge targets hold only for the floors loaded above.
    const Case cases[] = {
        {"arrival of node 1", 1, false, 26, Picture::kArrivalOn, Picture::kArrivalOff},
        {"acknowledge down of node 1", 17, true, 18, 25, 24},
        {"acknowledge up of node 10", 36, true, 28, 21, 20},
        {"direction down of node 10", 67, false, 52, Picture::kDownOn, Picture::kDownOff},
        {"direction up of node 1", 50, false, 42, Picture::kUpOn, Picture::kUpOff},
        {"extra output of node 1", 81, false, 2, Picture::kExtraOn, Picture::kExtraOff},
        {"extra output of node 10, by node number", 99, false, 14, Picture::kExtraOn, Picture::kExtraOff},
        {"car call acknowledge, secondary side", 229, true, 42, 29, 28},
        {"car call acknowledge, main side", 244, true, 61, 57, 56},
        {"first extra output of the car node", 278, false, 71, Picture::kSquareRed, Picture::kSquareOff},
        {"alarm forwarded", 287, true, 63, 65, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = [&] {
            return c.isButton ? dlg->Panel().ButtonPicture(c.target) : dlg->Panel().Lamp(c.target);
        };
        FromControllerThread([&] { GuiSetOutput(c.output, 1); });
        EXPECT_EQ(shown(), c.on);
        FromControllerThread([&] { GuiSetOutput(c.output, 2); });  // only exactly 1 is on
        EXPECT_EQ(shown(), c.off);
    }
    EXPECT_EQ(dlg->Panel().Lamp(66), Picture::kSquareOff);  // lamp 66 follows output 278 as well
}

// With its node at floor 0 the acknowledge output finds no button: button 18, which the same
// output lights when node 1 is at floor 1, keeps its unlit picture. The I/O tree needs no floor
// and still shows the value 1.
TEST_F(GuiDlg, OutputOfANodeWithoutAPositionLightsNothing) {
    host->LoadFloorNodes();  // every node at floor 0
    FromControllerThread([] { GuiSetOutput(17, 1); });
    EXPECT_EQ(dlg->Panel().ButtonPicture(18), Picture::kLandingDown);
    const int item = CIoTreeValues().OutputItem(17);  // "Ack Down" of "Node 12"
    EXPECT_EQ(dlg->IoDlg().Model().State(item).value, 1);
    EXPECT_EQ(dlg->IoDlg().Model().State(item).overlay, IoOverlay::kOn);
}

// The arguments are floor, motion and zone as the panes show them: 3, 2 and 1 in the second give
// STATIC, UP and DOWN; 1 and 4 in the third give INFLOOR and INOVER, and 7 leaves the pane empty.
TEST_F(GuiDlg, StatusPanesShowWhatChanged) {
    FromControllerThread([] { GuiSetStatus(1, 3, 1); });
    EXPECT_EQ(dlg->StatusPaneText(1), "STATIC");
    EXPECT_EQ(dlg->StatusPaneText(2), "1");
    EXPECT_EQ(dlg->StatusPaneText(3), "INFLOOR");
    EXPECT_EQ(dlg->Panel().Lamp(PanelLamp::kZone), Picture::kZoneLampLit);
    EXPECT_EQ(dlg->Panel().Lamp(PanelLamp::kFloorIndicator), Picture::kDigit1);
    FromControllerThread([] { GuiSetStatus(9, 2, 7); });
    EXPECT_EQ(dlg->StatusPaneText(1), "UP");
    EXPECT_EQ(dlg->StatusPaneText(2), "9");
    EXPECT_EQ(dlg->StatusPaneText(3), "");
    EXPECT_EQ(dlg->Panel().Lamp(PanelLamp::kZone), Picture::kZoneLampUnlit);
    EXPECT_EQ(dlg->Panel().Lamp(PanelLamp::kFloorIndicator), Picture::kDigit1);  // 9 has no digit
    FromControllerThread([] { GuiSetStatus(4, 1, 4); });
    EXPECT_EQ(dlg->StatusPaneText(1), "DOWN");
    EXPECT_EQ(dlg->StatusPaneText(3), "INOVER");
    EXPECT_EQ(dlg->Panel().Lamp(PanelLamp::kFloorIndicator), Picture::kDigit1 + 3);
    EXPECT_EQ(dlg->StatusPaneText(0), CGuiDlg::kBanner);
}

TEST_F(GuiDlg, CarAndDoorLeavesMoveToTheirPositions) {
    // The car's y falls by one pixel per unit of height, from 363 at the bottom to 363 - 315 = 48
    // at the top, seven landings of 45 higher.
    FromControllerThread([] { GuiSetCarPosition(315); });
    EXPECT_EQ(PanelLayout::CarPlace(dlg->Panel().CarHeight()).y, 48);
    FromControllerThread([] { GuiSetCarPosition(0); });
    EXPECT_EQ(PanelLayout::CarPlace(dlg->Panel().CarHeight()).y, 363);
    FromControllerThread([] {
        GuiSetDoorPosition(0, 18);
        GuiSetDoorPosition(2, 9);  // no such side
    });
    const auto leaf = [&](int side, int which) {
        const CPlace place = PanelLayout::DoorLeafPlace(side, which, dlg->Panel().DoorOpening(side));
        return std::make_pair(place.x, place.y);
    };
    // The leaves rest at y 75 and 94 and move apart by the opening: 75 - 18 = 57 and 94 + 18 =
    // 112. Side 1 stays closed, so the call for side 2 moved neither side.
    EXPECT_EQ(leaf(0, 0), std::make_pair(530, 57));
    EXPECT_EQ(leaf(0, 1), std::make_pair(530, 112));
    EXPECT_EQ(leaf(1, 0), std::make_pair(621, 75));
    EXPECT_EQ(leaf(1, 1), std::make_pair(621, 94));
}

TEST_F(GuiDlg, DisplayDrawsSymbolsOfRowFourAndTheBackLight) {
    FromControllerThread([] { GuiDisplayText(4, 1, "\x03"); });
    const QImage off = dlg->DisplayImage();
    ASSERT_EQ(off.size(), QSize(165, 56));
    // The pixel right above the tip is still background, which fixes the arrow's place to the
    // pixel. Pixel (80, 30) has no text on it and so gives the background colour alone.
    EXPECT_EQ(off.pixel(6, 43), qRgb(0, 0, 0));  // the arrow's tip
    EXPECT_EQ(off.pixel(6, 42), qRgb(0xce, 0xce, 0xce));
    EXPECT_EQ(off.pixel(80, 30), qRgb(0xce, 0xce, 0xce));
    FromControllerThread([] { GuiSetOutput(293, 1); });
    EXPECT_EQ(dlg->DisplayImage().pixel(80, 30), qRgb(0xe7, 0xf7, 0xe7));
    FromControllerThread([] { GuiSetOutput(293, 2); });
    EXPECT_EQ(dlg->DisplayImage().pixel(80, 30), qRgb(0xce, 0xce, 0xce));
}

TEST_F(GuiDlg, ShaftFloorNumbersAreBlackLikeThePanelNumbers) {
    dlg->show();
    const QImage shot = dlg->grab().toImage();
    // The darkest pixel left of the shaft wall, above each landing's grey mark, is the number's ink.
    const auto darkest = [&](int left, int top, int right, int bottom) {
        int gray = 255;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) gray = std::min(gray, qGray(shot.pixel(x, y)));
        }
        return gray;
    };
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("landing " + std::to_string(n));
        // Landing 8 is at the top, at y = 75, and landing 1 at 75 + 45 * 7 = 390; only the 12
        // pixel rows above that are searched.
        const int y = 75 + 45 * (8 - n);
        EXPECT_LT(darkest(328, y - 12, 340, y), 0x50);
    }
    EXPECT_LT(darkest(28, 284, 40, 300), 0x50);  // a panel's floor number
}

TEST_F(GuiDlg, DoubleClickGivesTwoPressAndReleaseCycles) {
    dlg->show();
    const CPlace& call = PanelLayout::Buttons()[55];  // right car call, floor 2: input 57
    const QPoint centre(call.x + 16, call.y + 16);
    // The window system's double click: press, release, double click, release.
    QTest::mouseMove(dlg.get(), centre);
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dlg.get(), Qt::LeftButton, {}, centre);
    // mouseDClick sends the double-click event alone, so this release is what ends the second
    // press and gives the last 0.
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, centre);
    ProcessEvents();
    std::vector<uint32_t> values;
    for (const auto& input : entry.inputs) values.push_back(input.value);
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 0, 1, 0}));
}

TEST_F(GuiDlg, EscapeEndsTheProgramLikeTheCloseButton) {
    int shutdowns = 0;
    // The callback only counts, so nothing ends here and the same window can take both ways out,
    // each adding one.
    dlg->SetShutdown([&shutdowns] { ++shutdowns; });
    dlg->show();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    dlg->close();
    EXPECT_EQ(shutdowns, 2);
}

TEST_F(GuiDlg, MainWindowScreenshot) {
    entry.floorNodes[2] = {2, 0};
    entry.floorNodes[9] = {1, 1};
    entry.floorNodes[10] = {2, 1};
    host->LoadFloorNodes();
    host->SetStatus(1, 3, 1);
    host->DrawDisplayText(1, 1, "  VELLOMARIN  v2.0  ");
    host->DrawDisplayText(2, 1, "PARAMETERS-#3       ");
    host->DrawDisplayText(3, 1, "Floor 1  \x01\x02 door");
    host->DrawDisplayText(4, 1, "\x03 up   \x04 down");
    host->SetOutput(293, 1);
    host->SetOutput(9, 1);
    host->SetOutput(237, 1);
    host->SetOutput(50, 1);
    host->SetCarPosition(45);
    host->SetDoorPosition(1, 10);
    ProcessEvents();
    dlg->show();
    // Only the size and the writing of the file are checked; the picture itself is for looking at.
    const QPixmap shot = dlg->grab();
    EXPECT_EQ(shot.size(), QSize(PanelLayout::kClientWidth, PanelLayout::kClientHeight));
    EXPECT_TRUE(shot.save(QString(VELLOMARIN_BUILD_DIR) + "/main-window.png"));
}

TEST_F(GuiDlg, RepaintsOnlyWhatAChangeTouches) {
    // The regions the window is asked to repaint.
    class CPaints : public QObject {
    public:
        QRegion region;
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(event)->region();
                ++count;
            }
            return false;
        }
    } paints;
    dlg->show();
    ProcessEvents();
    // Installed only after the first paint has been handled, so what show() itself draws is not
    // counted.
    dlg->installEventFilter(&paints);
    const auto place = [](const CPlace& p) { return QRegion(p.x, p.y, p.width, p.height); };

    // Outputs that show nothing on the panels, and a status that is shown already.
    FromControllerThread([] {
        GuiSetStatus(0, 0, 0);
        GuiSetOutput(270, 1);
        GuiSetOutput(17, 0);
        GuiSetCarPosition(0);
    });
    ProcessEvents();  // the repaints the changes asked for
    EXPECT_EQ(paints.count, 0);

    FromControllerThread([] { GuiSetOutput(278, 1); });  // lamps 66 and 71
    ProcessEvents();
    // The regions are compared for equality, so repainting more than the two lamps fails just as
    // repainting less does.
    EXPECT_EQ(paints.region, place(PanelLayout::Lamps()[66]) + place(PanelLayout::Lamps()[71]));

    // The filter adds up regions; without this reset the two lamps would still be part of the next
    // comparison.
    paints.region = {};
    FromControllerThread([] { GuiSetCarPosition(45); });
    ProcessEvents();
    // A move repaints both the place the car left, at y 363, and the one it reaches, at 363 - 45 =
    // 318.
    EXPECT_EQ(paints.region, place(PanelLayout::CarPlace(0)) + place(PanelLayout::CarPlace(45)));
    dlg->removeEventFilter(&paints);
}
