#include "host/app/DebugDlg.h"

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
