#include "app/PictureFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* what;
    QSize picture;
    // Expected fitted size at cells of 30, 45 and 60 (HIGH, NORMAL, LOW).
    QSize high, normal, low;
};

// A board whose grid room is 840 x 600: 28 x 20 cells of 30, 18 x 13 of 45, 14 x 10 of 60.
const QSize kBoard(844, 604);

TEST(PictureFitTest, PicturesThatFitKeepTheirCellsAndOthersShrinkToTheBoard)
{
    const FitCase cases[] = {
        {"fits as is", {100, 70}, {120, 90}, {135, 90}, {120, 120}},
        {"tiny", {1, 1}, {30, 30}, {45, 45}, {60, 60}},
        {"exactly the board", {840, 600}, {840, 600}, {810, 585}, {840, 600}},
        {"one pixel too wide", {841, 600}, {840, 600}, {810, 585}, {840, 600}},
        {"too wide", {5000, 50}, {840, 30}, {810, 45}, {840, 60}},
        {"too tall", {50, 5000}, {30, 600}, {45, 585}, {60, 600}},
        {"a photo", {4000, 3000}, {810, 600}, {810, 585}, {840, 600}},
        {"a line", {16384, 1}, {840, 30}, {810, 45}, {840, 60}},
    };
    const QSize room = BoardRoom(kBoard);
    ASSERT_EQ(room, QSize(840, 600));
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [cell, want] : {std::pair {30, c.high}, std::pair {45, c.normal}, std::pair {60, c.low}}) {
            SCOPED_TRACE(cell);
            const TPictureFit fit = FitPicture(c.picture, cell, room);
            EXPECT_EQ(fit.Fitted, want);
            // Scaled exactly when whole cells of the picture as it is would not fit.
            const bool fits = (c.picture.width() + cell - 1) / cell * cell <= room.width()
                && (c.picture.height() + cell - 1) / cell * cell <= room.height();
            EXPECT_EQ(fit.Scaled, !fits);
        }
    }
}

TEST(PictureFitTest, ABoardSmallerThanACellStillHoldsOne)
{
    EXPECT_EQ(BoardRoom(QSize(3, 2)), QSize(0, 0));
    const TPictureFit fit = FitPicture(QSize(400, 300), 60, BoardRoom(QSize(40, 40)));
    EXPECT_EQ(fit.Fitted, QSize(60, 60));
    EXPECT_TRUE(fit.Scaled);
}

} // namespace
