/*
 * Saves and loads window placements through a real ini file and checks the written text, the
 * restored windows and the reports. Each test points the configuration folder at a temporary one,
 * so the user's settings are neither read nor changed. A store is made anew for each call and
 * carries nothing over itself; the reports all go to one list, which a test empties before it
 * checks a second step. Of a value's ten numbers the second tells whether the window is hidden,
 * shown or maximised, and the last four are its left, top, right and bottom edges.
 */
#include "host/app/PlacementStore.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

#include "host/app/SerialPort.h"
#include "host/app/tests/AppTestSupport.h"
#include "host/core/WindowPlacement.h"

namespace {

using namespace WindowPlacement;

class PlacementStore : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(folder.isValid());
        // Kept so that TearDown can put it back, also after a test that changes the variable once
        // more.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    CPlacementStore Store() {
        return CPlacementStore([this](const QString& text) { reports << text; });
    }
    void WriteIni(const QByteArray& text) {
        QFile file(CPlacementStore::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadIni() {
        QFile file(CPlacementStore::FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QStringList reports;

private:
    QByteArray m_saved;
};

}  // namespace

TEST_F(PlacementStore, SavedWindowsComeBackWhereAndAsTheyWere) {
    QDialog main;
    QDialog debug;
    QDialog io;
    main.setGeometry(100, 120, 300, 200);
    main.show();
    debug.setGeometry(50, 60, 200, 100);
    io.setGeometry(200, 150, 250, 180);
    io.showMaximized();
    Store().SaveAll({{kMainKey, &main}, {kDebugKey, &debug}, {kIoKey, &io}});
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    const QByteArray ini = ReadIni();
    EXPECT_TRUE(ini.contains("[Window]"));
    // Right and bottom are edges, not sizes: 100 + 300 = 400 and 120 + 200 = 320.
    EXPECT_TRUE(ini.contains("VelloMarinGui=\"0,1,-1,-1,-1,-1,100,120,400,320\"")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("VelloMarinDebug=\"0,0,-1,-1,-1,-1,50,60,250,160\"")) << ini.toStdString();
    // A maximised window is kept with 3 and the rectangle it had before: 200 + 250 = 450 and 150 +
    // 180 = 330. Its size on the full screen is not written, so that it can go back to normal
    // after loading.
    EXPECT_TRUE(ini.contains("VelloMarinSwitch=\"0,3,-1,-1,-1,-1,200,150,450,330\"")) << ini.toStdString();

    QDialog main2;
    QDialog debug2;
    QDialog io2;
    Store().LoadAll({{kMainKey, &main2}, {kDebugKey, &debug2}, {kIoKey, &io2}});
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    EXPECT_EQ(main2.geometry(), QRect(100, 120, 300, 200));
    EXPECT_TRUE(main2.isVisible());
    EXPECT_EQ(debug2.geometry(), QRect(50, 60, 200, 100));
    EXPECT_FALSE(debug2.isVisible()) << "a window hidden at the end comes back hidden";
    EXPECT_TRUE(io2.isMaximized());
    EXPECT_EQ(io2.normalGeometry(), QRect(200, 150, 250, 180));
}

TEST_F(PlacementStore, AHandWrittenValueWithoutQuotesIsRead) {
    // Qt's ini reader splits an unquoted value at its commas into a list, while a quoted one stays
    // a single text; both have to give the same ten numbers.
    WriteIni("[Window]\nVelloMarinGui = 0, 1, -1, -1, -1, -1, 10, 20, 310, 220\n");
    QDialog main;
    Store().LoadAll({{kMainKey, &main}});
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    EXPECT_EQ(main.geometry(), QRect(10, 20, 300, 200));
}

TEST_F(PlacementStore, BrokenMissingAndOffScreenValuesLeaveTheWindowAlone) {
    struct Case {
        const char* name;
        QByteArray line;
        const char* report;  // empty: none
    };
    // Missing and empty values are normal and stay silent, the rest give one report each. The long
    // value has ten good numbers, but 29 characters and 60 blanks make 89, over the limit of 63.
    // The empty rectangle has left and right both at 10.
    const Case cases[] = {
        {"no key", "Other=1", ""},
        {"empty value", "VelloMarinGui=", ""},
        {"nine numbers", "VelloMarinGui=\"0,1,-1,-1,-1,-1,10,20,310\"", "not ten numbers"},
        {"a word", "VelloMarinGui=left", "not ten numbers"},
        {"too long", "VelloMarinGui=\"0,1,-1,-1,-1,-1,10,20,310,220" + QByteArray(60, ' ') + "\"", "longer than 63"},
        {"empty rectangle", "VelloMarinGui=\"0,1,-1,-1,-1,-1,10,20,10,220\"", "rectangle"},
        {"off every screen", "VelloMarinGui=\"0,1,-1,-1,-1,-1,5000,5000,5300,5200\"", "off every screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        WriteIni("[Window]\n" + c.line + "\n");
        QDialog main;
        main.setGeometry(30, 40, 100, 80);
        Store().LoadAll({{kMainKey, &main}});
        EXPECT_EQ(main.geometry(), QRect(30, 40, 100, 80));
        EXPECT_FALSE(main.isVisible());
        if (*c.report == '\0') {
            EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
        } else {
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports[0].startsWith("VelloMarinGui.ini, [Window] VelloMarinGui="))
                << reports[0].toStdString();
            EXPECT_TRUE(reports[0].contains(c.report)) << reports[0].toStdString();
        }
    }
}

TEST_F(PlacementStore, AFileThatCannotBeWrittenIsReported) {
    QFile blocker(folder.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());  // a file where the folder should be
    QDialog main;
    Store().SaveAll({{kMainKey, &main}});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("cannot be written")) << reports[0].toStdString();
}

// Qt reads a file once in a process: the file is no ini file also for the later readers, and the end says
// that the file was written anew, not that it could not be written.
TEST_F(PlacementStore, AFileThatIsNoIniFileIsToldAtTheStartAndWrittenAnewAtTheEnd) {
    // The fixed seed gives the same bytes in each run.
    std::mt19937 random(42);
    QByteArray bytes = "a line without an equals sign\n";
    for (int i = 0; i < 3000; ++i) bytes.append(static_cast<char>(random()));
    WriteIni(bytes);
    std::vector<std::string> serialReports;
    // The serial port reader goes first, so the placement store is the later reader that has to
    // notice the bad file as well.
    CSerialPort::DevicesFromIni([&serialReports](const std::string& text) { serialReports.push_back(text); });
    ASSERT_EQ(serialReports.size(), 1U);
    EXPECT_NE(serialReports[0].find("cannot be read as an ini file"), std::string::npos);
    QDialog main;
    main.setGeometry(30, 40, 100, 80);
    Store().LoadAll({{kMainKey, &main}});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("cannot be read as an ini file")) << reports[0].toStdString();

    reports.clear();
    Store().SaveAll({{kMainKey, &main}});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("could not be read as an ini file: it is written anew with the window placements"))
        << reports[0].toStdString();
    EXPECT_TRUE(ReadIni().contains("VelloMarinGui=\"0,0,-1,-1,-1,-1,30,40,130,120\"")) << ReadIni().toStdString();
    reports.clear();
    Store().SaveAll({{kMainKey, &main}});
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// A window never shown stands at (0, 0) until it is shown; it is kept where a new one opens, and comes back
// there hidden.
TEST_F(PlacementStore, AWindowNeverShownIsKeptWhereANewOneOpens) {
    // A window of the same size is opened to learn where a new one goes; the check below makes
    // sure that place differs from (0, 0), or the test would prove nothing.
    QDialog opened;
    opened.resize(297, 302);
    opened.show();
    const QRect where = opened.geometry();
    opened.hide();
    ASSERT_NE(where.topLeft(), QPoint(0, 0));

    QDialog never;
    never.resize(297, 302);
    Store().SaveAll({{kIoKey, &never}});
    // QRect's right and bottom are the last pixels inside, left + width - 1, so 1 is added to get
    // the edges that are written.
    const QByteArray value = QString("VelloMarinSwitch=\"0,0,-1,-1,-1,-1,%1,%2,%3,%4\"")
                                 .arg(where.left())
                                 .arg(where.top())
                                 .arg(where.right() + 1)
                                 .arg(where.bottom() + 1)
                                 .toUtf8();
    EXPECT_TRUE(ReadIni().contains(value)) << ReadIni().toStdString();

    QDialog next;
    Store().LoadAll({{kIoKey, &next}});
    EXPECT_FALSE(next.isVisible());
    next.show();
    EXPECT_EQ(next.geometry(), where);
    next.hide();
    // Once shown, the window has a position of its own, which is what gets saved now that it is
    // hidden again.
    Store().SaveAll({{kIoKey, &next}});
    EXPECT_TRUE(ReadIni().contains(value)) << "a window shown and hidden is kept where it stood";
}
