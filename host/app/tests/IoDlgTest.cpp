/*
 * Checks the input and output tree against the catalogue behind it: how items are grouped, that
 * each placed item fits the window's default width, and that a double click on an input reaches
 * the image and comes back to the tree. The tests find nodes by their visible texts and then
 * compare model, view and image. After a double click the pending events are run first, and only
 * then are the image and the model's state read.
 */
#include "host/app/IoDlg.h"

#include <gtest/gtest.h>

#include "host/app/tests/AppTestSupport.h"

namespace {

class IoDlg : public ::testing::Test, protected CWindowFixture {
protected:
    CIoTreeModel& model() { return dlg->IoDlg().Model(); }
    // Gives the first row with this text, so of two rows with one name the second can be reached
    // only by its row number. Without a match the index is invalid.
    QModelIndex Child(const QModelIndex& parent, const QString& text) {
        for (int row = 0; row < model().rowCount(parent); ++row) {
            const QModelIndex child = model().index(row, 0, parent);
            if (model().data(child, Qt::DisplayRole).toString() == text) return child;
        }
        return {};
    }
    QModelIndex Path(std::initializer_list<const char*> texts) {
        QModelIndex at;
        for (const char* text : texts) at = Child(at, text);
        return at;
    }
};

}  // namespace

TEST_F(IoDlg, TreeHoldsTheCatalogueInItsGroups) {
    struct Case {
        std::initializer_list<const char*> path;
        int children;
    };
    const Case cases[] = {
        {{}, 4},
        {{"Safety Circuit"}, 2},
        {{"Safety Circuit", "Safety Circuit"}, 22},
        {{"Control node"}, 6},
        {{"Control node", "Extra IO"}, 9},
        {{"Car node", "Door"}, 4},
        {{"Car node", "Extra IO"}, 5},
        {{"Floor nodes"}, 2},
        {{"Floor nodes", "Main Side"}, 8},
        {{"Floor nodes", "Secondary Side", "Node 42"}, 6},
        {{"Floor nodes", "Secondary Side", "Node 42", "Std"}, 7},
        {{"Floor nodes", "Main Side", "Node 81", "Floorind"}, 7},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (const char* text : c.path) names << text;
        SCOPED_TRACE(names.join(" / ").toStdString());
        const QModelIndex at = Path(c.path);
        // Qt takes an invalid index for the root, so the empty path is valid here and counts the
        // four top groups.
        ASSERT_TRUE(c.path.size() == 0 || at.isValid());
        EXPECT_EQ(model().rowCount(at), c.children);
    }
    // "Overbridge relay" stands twice under "Door": input 81 and output 247.
    const QModelIndex door = Path({"Car node", "Door"});
    EXPECT_EQ(model().data(model().index(0, 0, door), Qt::DisplayRole).toString(), "Overbridge relay");
    EXPECT_EQ(model().data(model().index(1, 0, door), Qt::DisplayRole).toString(), "Overbridge relay");
    EXPECT_EQ(model().parent(model().index(1, 0, door)), door);
    EXPECT_EQ(dlg->IoDlg().windowTitle(), "IO - 1");
}

// Every item, its group expanded, stands whole in the window as it first opens: its text and images fit
// the room the tree gives it, without scrolling sideways.
TEST_F(IoDlg, TheDefaultWidthShowsEveryItemUncut) {
    CIoDlg& window = dlg->IoDlg();
    window.show();
    QTreeView& tree = window.Tree();
    tree.expandAll();
    ProcessEvents();
    const QFontMetrics metrics(tree.font());
    int checked = 0;
    for (int item = 1; item <= IoCatalogue::kItemCount; ++item) {
        const QModelIndex index = model().IndexOf(item);
        // Catalogue entries without a place in the tree are passed over; the count after the loop
        // keeps the test from succeeding with hardly anything measured.
        if (!index.isValid()) continue;
        const QString text = model().data(index, Qt::DisplayRole).toString();
        SCOPED_TRACE(text.toStdString());
        tree.scrollTo(index);
        const QRect room = tree.visualRect(index);
        EXPECT_LE(room.right(), tree.viewport()->width());
        EXPECT_GE(room.width(), static_cast<QAbstractItemView&>(tree).sizeHintForIndex(index).width());
        // A lower bound of its own from font and icon width, which still holds the view to account
        // if its size hint comes out too small.
        EXPECT_GE(room.width(), metrics.horizontalAdvance(text) + tree.iconSize().width());
        ++checked;
    }
    EXPECT_GT(checked, 400);
    window.hide();
}

TEST_F(IoDlg, DoubleClickSwitchesAnInputAndTheTreeFollows) {
    host->SetInitialInputs();
    host->SetOutput(277, 1);
    ProcessEvents();
    const QModelIndex pit = Path({"Safety Circuit", "Safety Circuit", "Emergency Stop Pit"});
    ASSERT_TRUE(pit.isValid());
    dlg->IoDlg().OnDblclkTree(pit);
    ProcessEvents();
    // After the one double click two inputs have to read 0, both 3 and 53.
    EXPECT_EQ(image->Input(1, 3), 0);
    EXPECT_EQ(image->Input(1, 53), 0);
    EXPECT_EQ(model().State(CIoTreeModel::Item(pit)).value, 0);
    EXPECT_EQ(model().State(CIoTreeModel::Item(pit)).stateImage, IoStateImage::kNoVoltage);
    // A heading does nothing.
    entry.inputs.clear();
    dlg->IoDlg().OnDblclkTree(Path({"Car node"}));
    EXPECT_TRUE(entry.inputs.empty());
}
