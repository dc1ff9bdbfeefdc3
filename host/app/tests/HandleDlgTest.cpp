/*
 * Plays mouse and keyboard events into the recall and inspection windows and checks what arrives:
 * the input cells of image block 1, the switch positions and the picture numbers. The window
 * fixture supplies the main dialog, the host and the image; a command handler opens a window, an
 * event reaches its panel, and the panel's change is read back from the image. The initial inputs
 * are set before each test, so the values start from a known state.
 */
#include "host/app/HandleDlg.h"

#include <QTest>
#include <gtest/gtest.h>

#include "host/app/tests/AppTestSupport.h"

namespace {

using namespace HandleButton;

class HandleDlg : public ::testing::Test, protected CWindowFixture {
protected:
    HandleDlg() { host->SetInitialInputs(); }

    static QPoint Centre(CHandleDlg& panel, int id) {
        return {panel.Panel().Button(id).x + 16, panel.Panel().Button(id).y + 16};
    }
    static void Press(CHandleDlg& panel, int id) {
        QTest::mouseMove(&panel, Centre(panel, id));
        QTest::mousePress(&panel, Qt::LeftButton, {}, Centre(panel, id));
    }
    static void Click(CHandleDlg& panel, int id) {
        Press(panel, id);
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, Centre(panel, id));
    }
    // The window system's double click: press, release, double click, release.
    static void DoubleClick(CHandleDlg& panel, int id) {
        QTest::mouseMove(&panel, Centre(panel, id));
        QTest::mouseClick(&panel, Qt::LeftButton, {}, Centre(panel, id));
        // A click already holds press and release, while this sends the double click event alone,
        // so the closing release has to follow by itself.
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, Centre(panel, id));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, Centre(panel, id));
    }
    int32_t In(uint32_t point) const { return image->Input(1, point); }
};

}  // namespace

TEST_F(HandleDlg, RecallHandleCommandChoosesRecallAndClosingEndsIt) {
    CRhDlg& rh = dlg->RhDlg();
    EXPECT_FALSE(rh.isVisible());
    dlg->OnShowRh();
    EXPECT_TRUE(rh.isVisible());
    // With the window open and no key held, input 5 is 0; a held key or a closed window makes it
    // 1.
    EXPECT_EQ(In(245), 0);
    EXPECT_EQ(In(5), 0);
    Press(rh, kUpperKey);
    EXPECT_EQ(In(247), 1);
    EXPECT_EQ(In(5), 1);
    // The window is 47 x 125, so this point is still on the panel but off the key. The release
    // must reach the key that was pressed, or 247 would stay 1.
    QTest::mouseRelease(&rh, Qt::LeftButton, {}, QPoint(40, 120));  // released beside the key
    EXPECT_EQ(In(247), 0);
    EXPECT_EQ(In(5), 0);
    rh.close();
    EXPECT_FALSE(rh.isVisible());
    EXPECT_EQ(In(245), 1);
    EXPECT_EQ(In(5), 1);
}

TEST_F(HandleDlg, EscapeClosesAHandleAsItsCloseBoxDoes) {
    CRhDlg& rh = dlg->RhDlg();
    CIhDlg& ih = dlg->IhDlg();
    dlg->OnShowRh();
    dlg->OnShowIh();
    Click(ih, kModeSwitch);
    EXPECT_EQ(In(98), 0);
    QTest::keyClick(&rh, Qt::Key_Escape);
    QTest::keyClick(&ih, Qt::Key_Escape);
    EXPECT_FALSE(rh.isVisible());
    EXPECT_FALSE(ih.isVisible());
    EXPECT_EQ(In(245), 1) << "recall operation does not outlast its window";
    EXPECT_EQ(In(98), 1);
    EXPECT_TRUE(ih.Panel().IsNormal());
}

TEST_F(HandleDlg, OnlyTheInspectionHandleTakesTheSecondPressOfADoubleClick) {
    dlg->OnShowRh();
    dlg->OnShowIh();
    DoubleClick(dlg->IhDlg(), kStopSwitch);
    EXPECT_FALSE(dlg->IhDlg().Panel().IsStopped()) << "two presses toggle twice";
    DoubleClick(dlg->RhDlg(), kStopSwitch);
    EXPECT_TRUE(dlg->RhDlg().Panel().IsStopped()) << "the second press is lost";
    EXPECT_EQ(dlg->RhDlg().Panel().Button(kStopSwitch).image, HandlePicture::kStopSwitch + 1);
}

TEST_F(HandleDlg, PanelsStandBesideTheMainWindowAndBellRings) {
    CRhDlg& rh = dlg->RhDlg();
    CIhDlg& ih = dlg->IhDlg();
    // The windows stand at fixed offsets from the given corner: 100 + 130 and 50 + 40 for the
    // first, 100 + 150 and 50 + 40 for the second.
    rh.PlaceBeside(QPoint(100, 50));
    ih.PlaceBeside(QPoint(100, 50));
    EXPECT_EQ(rh.pos(), QPoint(230, 90));
    EXPECT_EQ(ih.pos(), QPoint(250, 90));
    EXPECT_EQ(rh.size(), QSize(47, 125));
    EXPECT_EQ(ih.size(), QSize(47, 190));
    EXPECT_EQ(rh.windowTitle(), "RH");
    EXPECT_EQ(ih.windowTitle(), "IH");
    EXPECT_FALSE(rh.isVisible());
    dlg->OnShowIh();
    Press(ih, kAlarmBell);
    EXPECT_EQ(In(89), 1);
    QTest::mouseRelease(&ih, Qt::LeftButton, {}, Centre(ih, kAlarmBell));
    EXPECT_EQ(In(89), 0);
}

// The mouse's release does not reach a panel that closed under it: closing or hiding lets the key go.
TEST_F(HandleDlg, AKeyHeldWhileItsPanelClosesIsReleased) {
    CRhDlg& rh = dlg->RhDlg();
    CIhDlg& ih = dlg->IhDlg();
    dlg->OnShowRh();
    Press(rh, kLowerKey);
    EXPECT_EQ(In(246), 1);
    QTest::keyClick(&rh, Qt::Key_Escape);
    EXPECT_EQ(In(246), 0);
    EXPECT_EQ(In(5), 1);
    dlg->OnShowRh();
    EXPECT_EQ(In(246), 0) << "shown again, the key is up";
    EXPECT_EQ(rh.Panel().Button(kLowerKey).image, HandlePicture::kLowerKey);

    dlg->OnShowIh();
    Click(ih, kModeSwitch);
    Press(ih, kLowerKey);
    EXPECT_EQ(In(99), 1);
    ih.close();
    EXPECT_EQ(In(99), 0);
    EXPECT_EQ(In(98), 1);

    dlg->OnShowIh();
    // Closing put the mode switch back, and it is not turned again here: the key sets its input
    // all the same.
    Press(ih, kUpperKey);
    EXPECT_EQ(In(100), 1);
    ih.hide();  // hidden without closing, as with its owner
    EXPECT_EQ(In(100), 0);
}
