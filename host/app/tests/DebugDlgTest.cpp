/*
 * Checks the column widths of the debug window's list by comparing what the view asks for with the
 * width the column has. Both tests fill the model, show the dialog and let the events run before
 * measuring, since the widths belong to a laid-out view. The first test repeats the measurement
 * after a font change, the second after a line arrives in the open window.
 */
#include "host/app/DebugDlg.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include "host/app/tests/AppTestSupport.h"

TEST(DebugDlg, TheTimeColumnShowsTheWholeTimeInAnyFont) {
    TestApplication();
    CDebugDlg dlg;
    std::tm late{};
    late.tm_hour = 23;
    late.tm_min = 58;
    late.tm_sec = 48;
    dlg.Model().AddLine(late, "a line");
    dlg.Model().AddLine(std::tm{}, "midnight");
    dlg.show();
    ProcessEvents();
    QTreeView& list = dlg.List();
    // 0 stands for the dialog's own font, left as it is; Qt takes no point size of 0, so the value
    // is free as a marker.
    for (const int points : {0, 16}) {
        SCOPED_TRACE(points);
        if (points != 0) {
            QFont font = dlg.font();
            font.setPointSize(points);
            dlg.setFont(font);
            ProcessEvents();
        }
        // What the view needs to show every time in the column unelided.
        EXPECT_LE(static_cast<QAbstractItemView&>(list).sizeHintForColumn(CDebugListModel::kTimeColumn),
                  list.columnWidth(CDebugListModel::kTimeColumn));
    }
}

// The host's long messages stand whole in the window as it first opens; a longer line widens its column,
// to be scrolled to, rather than being cut.
TEST(DebugDlg, TheDefaultWidthShowsTheHostsLongMessagesAndALongerLineIsNotCut) {
    TestApplication();
    CDebugDlg dlg;
    const char* const messages[] = {
        "Alarm record to COM2 (/dev/ttyS1) lost: No such file or directory (not told again until a record goes out)",
        "The terminal's port COM1 (/dev/ttyS0) cannot be opened: Device or resource busy (in use by another program)",
        "VelloMarinGui.ini, [Serial] COM1=\"ttyUSB0\" is not an absolute device path: COM1 stays /dev/ttyS0",
        "UserMsg.txt, line 3: too short for an error code, a separator and a text: never matches",
        "Terminal lines are dropped: the port is closed (choose the terminal's port again)",
    };
    for (const char* message : messages) dlg.Model().AddLine(std::tm{}, message);
    dlg.show();
    ProcessEvents();
    QTreeView& list = dlg.List();
    // QTreeView narrows sizeHintForColumn to protected, so it is called through the base class,
    // where it is public.
    auto& view = static_cast<QAbstractItemView&>(list);
    const int time = list.columnWidth(CDebugListModel::kTimeColumn);
    EXPECT_LE(view.sizeHintForColumn(CDebugListModel::kMessageColumn),
              list.columnWidth(CDebugListModel::kMessageColumn));
    EXPECT_LE(time + view.sizeHintForColumn(CDebugListModel::kMessageColumn), list.viewport()->width())
        << "no scrolling needed";

    // This line arrives with the window open: the message column has to grow past the viewport,
    // which shows as a horizontal scroll range above 0.
    dlg.Model().AddLine(std::tm{}, std::string(400, 'W'));
    ProcessEvents();
    EXPECT_LE(view.sizeHintForColumn(CDebugListModel::kMessageColumn),
              list.columnWidth(CDebugListModel::kMessageColumn));
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
}
