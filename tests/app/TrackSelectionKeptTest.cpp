// The track list keeps its one selection whatever the user does to the selected row, so that the
// selected-track and from-here commands always have the row the list shows selected.

#include "app/WindowFixture.h"

#include <QListWidget>
#include <QTest>

using namespace orbalon;
using testing_support::WindowTest;

namespace {

class TrackSelectionKept : public WindowTest {
protected:
    TrackSelectionKept() {
        for (const char* track : {"01 - a.mp3", "02 - b.mp3", "03 - c.mp3"})
            program.write(std::string("mp3/Артист/Альбомы/Альбом/") + track, "");
    }

    void ClickRow(int row, Qt::KeyboardModifiers keys) {
        QListWidget& list = *probe->TracksList;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys,
                          list.visualItemRect(list.item(row)).center());
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QListWidgetItem* item : probe->TracksList->selectedItems())
            rows.push_back(probe->TracksList->row(item));
        return rows;
    }
};

} // namespace

TEST_F(TrackSelectionKept, CtrlOnTheSelectedRowLeavesItSelected) {
    TForm1Probe& f = OpenWindow();
    f.window.show();
    ASSERT_EQ(f.TracksList->count(), 3);
    ClickRow(1, Qt::NoModifier);
    ASSERT_EQ(SelectedRows(), std::vector{1});
    ClickRow(1, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), std::vector{1});
    QTest::keyClick(f.TracksList, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), std::vector{1});
    EXPECT_EQ(f.TracksList->currentRow(), 1);
    ClickRow(2, Qt::ControlModifier); // another row: it takes the selection
    EXPECT_EQ(SelectedRows(), std::vector{2});
}
