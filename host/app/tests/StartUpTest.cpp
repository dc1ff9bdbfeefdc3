// The start-up steps after the controller's start: the handle panels beside the main window, and a broken
// ini value reported without holding the initial inputs.
#include "host/app/StartUp.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "host/app/tests/AppTestSupport.h"

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(m_folder.isValid());
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) != nullptr) delete window;
        }
        qputenv("XDG_CONFIG_HOME", m_saved);
    }

    void WriteIni(const QByteArray& window) {
        QFile file(CPlacementStore::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Window]\n" + window);
    }
    static int VisibleMessageBoxes() {
        int boxes = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) ++boxes;
        }
        return boxes;
    }
    // The inputs a start-up hands the controller, with the ini file as it stands.
    std::vector<CFakeEntry::CInput> StartWith(QStringList& problems) {
        CWindowFixture copy;
        problems = FinishStartUp(*copy.dlg, *copy.host);
        EXPECT_EQ(VisibleMessageBoxes(), 0);
        return copy.entry.inputs;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

}  // namespace

TEST_F(StartUp, HandlePanelsStandBesideTheMainWindowWhereverItIsPlaced) {
    struct Case {
        const char* placement;
        QPoint main;
        QPoint recall;
        QPoint inspection;
    };
    const Case cases[] = {
        {"VelloMarinGui=\"0,1,-1,-1,-1,-1,432,225,1148,695\"\n", {432, 225}, {562, 265}, {582, 265}},
        {"VelloMarinGui=\"0,1,-1,-1,-1,-1,10,20,726,490\"\n", {10, 20}, {140, 60}, {160, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        WriteIni(c.placement);
        CWindowFixture copy;
        const QStringList problems = FinishStartUp(*copy.dlg, *copy.host);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        EXPECT_EQ(copy.dlg->geometry().topLeft(), c.main);  // as the ini file keeps it
        EXPECT_EQ(copy.dlg->RhDlg().pos(), c.recall);
        EXPECT_EQ(copy.dlg->IhDlg().pos(), c.inspection);
        EXPECT_FALSE(copy.dlg->RhDlg().isVisible());
        EXPECT_FALSE(copy.dlg->IhDlg().isVisible());
    }
    // Without a placement the main window stands centred, and the panels beside it.
    WriteIni("");
    CWindowFixture copy;
    FinishStartUp(*copy.dlg, *copy.host);
    const QPoint main = copy.dlg->geometry().topLeft();
    EXPECT_NE(main, QPoint(0, 0));
    EXPECT_EQ(copy.dlg->RhDlg().pos(), main + QPoint(130, 40));
    EXPECT_EQ(copy.dlg->IhDlg().pos(), main + QPoint(150, 40));
}

// With an empty configuration folder: the debug and I/O windows opened, moved as the window manager moves
// them (no move of the program's own), closed; they open again where they were moved to, in this run and in
// the next one.
TEST_F(StartUp, AWindowMovedAndClosedKeepsThePlaceWhereItWasLastShown) {
    QRect moved[2];
    {
        CWindowFixture copy;
        FinishStartUp(*copy.dlg, *copy.host);
        QWidget* const windows[2] = {&copy.dlg->DebugDlg(), &copy.dlg->IoDlg()};
        copy.dlg->OnShowDebug();
        copy.dlg->OnShowIo();
        for (int k = 0; k < 2; ++k) {
            QWidget& window = *windows[k];
            SCOPED_TRACE(window.windowTitle().toStdString());
            ProcessEvents();
            const QPoint centred = window.pos();
            window.windowHandle()->setPosition(centred + QPoint(0, -29));
            ASSERT_TRUE(QTest::qWaitFor([&window, centred] { return window.pos() != centred; }));
            moved[k] = window.geometry();
            window.close();
            EXPECT_FALSE(window.isVisible());
        }
        copy.dlg->OnShowDebug();
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows[0]->geometry() == moved[0]; }));
        EXPECT_EQ(windows[0]->geometry(), moved[0]) << "shown again in this run";
        windows[0]->close();
        CPlacementStore().SaveAll(PlacedWindows(*copy.dlg));
    }
    CWindowFixture next;
    FinishStartUp(*next.dlg, *next.host);
    QWidget* const windows[2] = {&next.dlg->DebugDlg(), &next.dlg->IoDlg()};
    for (int k = 0; k < 2; ++k) {
        QWidget& window = *windows[k];
        SCOPED_TRACE(window.windowTitle().toStdString());
        EXPECT_FALSE(window.isVisible());
        window.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == moved[k]; }));
        EXPECT_EQ(window.geometry(), moved[k]);
    }
}

TEST_F(StartUp, ABrokenIniValueIsReportedOnlyAfterTheInitialInputs) {
    WriteIni("VelloMarinGui=\"0,1,-1,-1,-1,-1,100,120,816,590\"\n");
    QStringList problems;
    const std::vector<CFakeEntry::CInput> good = StartWith(problems);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_FALSE(good.empty());

    WriteIni("VelloMarinGui=\"0,1,-1,-1,-1,-1,100,120,816\"\nVelloMarinDebug=garbage\n");
    EXPECT_EQ(StartWith(problems), good);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains("VelloMarinGui")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("VelloMarinDebug")) << problems[1].toStdString();

    // Reported once the copy runs, in a box that holds no window.
    CWindowFixture copy;
    copy.dlg->show();
    copy.dlg->ReportProblems(problems);
    EXPECT_EQ(VisibleMessageBoxes(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
