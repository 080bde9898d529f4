/*
 * Shows a ten-row grid in a real window and checks what it paints and how its current and top rows
 * move. The fixture's callbacks record clicks, drawn rows, row states and reported errors, and the
 * tests compare those records after driving the grid. Showing the window can already paint, so a
 * test clears the drawn list before the paint it measures.
 */
#include "toolkit/DrawGrid.h"
#include "toolkit/Errors.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid of 10 rows of 20 pixels, 5 of which fit inside its frame.
class DrawGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<TDrawGrid>();
        // The height is five rows of 20 plus a 2-pixel frame above and below: 5 * 20 + 4 = 104.
        grid->setGeometry(50, 50, 120, 104);
        grid->SetColWidths(0, 116);
        grid->SetDefaultRowHeight(20);
        grid->SetRowCount(10);
        grid->SetVerticalScrollBar(true);
        grid->OnClick = [this](TObject*) { clicks << grid->Row(); };
        grid->OnDrawCell = [this](TObject*, QPainter& canvas, int, int row, const QRect& rect, TGridDrawState state) {
            drawn << row;
            states[row] = state;
            canvas.fillRect(rect, Qt::white);
            // Row 3 fails only after it is filled and recorded, so row 4 tells whether painting
            // goes on past the exception.
            if (row == 3)
                throw std::runtime_error("a cell that fails");
        };
        oldReporter = SetErrorReporter([this](const QString& text) { errors << text; });
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    void TearDown() override { SetErrorReporter(oldReporter); }

    std::unique_ptr<TDrawGrid> grid;
    ErrorReporter oldReporter;
    QStringList errors;
    QList<int> clicks;
    QList<int> drawn;
    std::map<int, TGridDrawState> states;
};

} // namespace

TEST_F(DrawGridTest, PaintsTheRowsOnScreenAndSurvivesAFailingCell)
{
    grid->clearFocus();
    drawn.clear();
    const QImage shot = grid->grab().toImage();
    EXPECT_EQ(drawn, (QList<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(states[0], gdSelected);
    EXPECT_EQ(states[1], 0u);
    // y is 2 + 80 + 5 = 87, inside row 4, which spans 82 to 101.
    EXPECT_EQ(shot.pixel(10, 2 + 20 * 4 + 5), qRgb(255, 255, 255)); // the row after the failing one
    EXPECT_TRUE(errors.isEmpty());
    grid->setFocus();
    grid->grab();
    EXPECT_EQ(states[0], gdSelected | gdFocused);
}

TEST_F(DrawGridTest, RowsFollowTheKeysAndTheScrollBarShowsWhileRowsAreHidden)
{
    EXPECT_TRUE(grid->ScrollBarVisible());
    EXPECT_EQ(grid->VisibleRowCount(), 5);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    // Each press moves five rows: 0 to 5, then 10 is held to 9. The top row ends at 10 - 5 = 5.
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->TopRow(), 5);
    EXPECT_EQ(clicks, (QList<int> {5, 9})); // the third press changed nothing
    // Fewer rows: the current and the top row come back inside, and nothing is hidden.
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_FALSE(grid->ScrollBarVisible());
    grid->SetRowCount(0);
    // A count of zero still leaves one row.
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(clicks, (QList<int> {5, 9}));
}
