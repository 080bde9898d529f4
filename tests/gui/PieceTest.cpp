/*
 * Checks the shape, petal ids, turning, painting and completion report of pieces against values
 * worked out independently here. Some tests build a bare piece on the fixture's list and set its
 * petals by hand, while others cut a whole puzzle and look at the pieces it yields. Outlines are
 * read through one helper that builds the masks, copies them into a grid and frees them, so a test
 * can compare pixels without holding on to mask state. Painting is checked on a grab of the board.
 */
#include "PuzzleFixture.h"

#include "res/PetalMasks.h"
#include "toolkit/Errors.h"
#include "unit/MaskPixels.h"

#include <QPainter>

#include <vector>

namespace {

// The outline of a piece as a grid of booleans (true inside), read off a fresh build.
std::vector<std::vector<bool>> Outline(TPiece& piece)
{
    // The masks exist only between BuildMask and FreeMasks, so the pixels are copied out first.
    // Masks the piece held before the call are gone afterwards too.
    piece.BuildMask();
    std::vector<std::vector<bool>> inside(piece.Height(), std::vector<bool>(piece.Width()));
    for (int y = 0; y < piece.Height(); ++y)
        for (int x = 0; x < piece.Width(); ++x)
            inside[y][x] = Black(piece.FMask, x, y);
    piece.FreeMasks();
    return inside;
}

using PieceTest = PuzzleFixture;

} // namespace

TEST_F(PieceTest, ANewPieceIsEmptyAndSizedByTheLevel)
{
    TPiece piece(*list);
    EXPECT_EQ(piece.Width(), 100);
    EXPECT_EQ(piece.Height(), 100);
    EXPECT_EQ(piece.FOrientation, 0);
    // Sides 4 and 255 lie past the four real ones and must give 0 rather than some other field's
    // value.
    for (std::uint8_t side : {0, 1, 2, 3, 4, 255})
        EXPECT_EQ(piece.SidePetal(side), 0);
    piece.BuildImage();
    EXPECT_TRUE(piece.FImage.Empty());
    EXPECT_EQ(piece.DragCursor, crDragPiece);
}

TEST_F(PieceTest, StraightEdgesGiveTheCoreSquare)
{
    TPiece piece(*list);
    const auto inside = Outline(piece);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(inside[y][x], x >= 20 && x < 80 && y >= 20 && y < 80) << x << "," << y;
}

TEST_F(PieceTest, ATabAddsItsPetalAndASocketCutsItsOwn)
{
    TPiece piece(*list);
    // The sign picks tab or socket and the magnitude picks the mask: 2 adds LOW2 outside the core,
    // -3 cuts LOW3 out of it.
    piece.FPetalTop = 2;
    piece.FPetalRight = -3;
    const auto inside = Outline(piece);
    const auto low2 = PetalMaskRows("LOW2");
    const auto low3 = PetalMaskRows("LOW3");
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool expected = x >= 20 && x < 80 && y >= 20 && y < 80;
            if (y < 20 && x >= 40 && x < 60)
                expected = low2[y][x - 40] == 'X'; // the tab, pointing up, base on row 19
            // Pixel (79, 40) reads mask row 19, column 19, and pixel (60, 59) reads row 0, column
            // 0. An X means removed here, hence the reversed comparison.
            if (x >= 60 && x < 80 && y >= 40 && y < 60) {
                // The socket: LOW3 turned to point left, its base (mask row 19) on column 79,
                // cut out of the core: mask row = x - 60, mask column = 19 - (y - 40).
                expected = low3[x - 60][19 - (y - 40)] != 'X';
            }
            ASSERT_EQ(inside[y][x], expected) << x << "," << y;
        }
}

// Tabs meet sockets: laid at home, the outlines of all pieces cover every pixel of the grid area
// exactly once and nothing outside it.
TEST_F(PieceTest, OutlinesAtHomeTileTheGridExactly)
{
    struct Grid {
        int cols, rows;
    };
    // 1x1 has no joints, 4x1 and 1x3 have joints in one direction only, and the last two have
    // both.
    const Grid grids[] = {{1, 1}, {4, 1}, {1, 3}, {3, 2}, {6, 5}};
    for (int level = 0; level <= 2; ++level) {
        for (int selected : {0, 1, 2, 3, 4, 5}) {
            for (Grid g : grids) {
                Petals->FSelected = selected;
                Cut(level, g.cols, g.rows);
                const int cs = list->CellSize();
                const int ps = list->PetalSize();
                const QPoint o = list->FOrigin;
                // The window holds the grid, the petal margin and one spare pixel all round. At
                // level 2 with 3x2 cells that is 180 + 40 + 2 = 222 by 162.
                const int w = g.cols * cs + 2 * ps + 2, h = g.rows * cs + 2 * ps + 2;
                const QPoint corner = o - QPoint(ps + 1, ps + 1);
                std::vector<int> cover(static_cast<std::size_t>(w * h));
                // Piece pixels go to board coordinates and then to window coordinates. The first
                // piece starts at the origin less PS, so its pixel (0, 0) counts at (1, 1) and no
                // index leaves the vector.
                for (int i = 0; i < list->Count(); ++i) {
                    TPiece* piece = list->Items(i);
                    const auto inside = Outline(*piece);
                    for (int y = 0; y < piece->Height(); ++y)
                        for (int x = 0; x < piece->Width(); ++x)
                            if (inside[y][x])
                                ++cover[(piece->Top() + y - corner.y()) * w + piece->Left() + x - corner.x()];
                }
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const QPoint board = corner + QPoint(x, y);
                        const bool inGrid = board.x() >= o.x() && board.x() < o.x() + g.cols * cs
                            && board.y() >= o.y() && board.y() < o.y() + g.rows * cs;
                        // Inside the grid, 0 means a gap at a joint and 2 an overlap; outside it,
                        // anything but 0 means a petal on a border.
                        ASSERT_EQ(cover[y * w + x], inGrid ? 1 : 0)
                            << "level " << level << " shape " << selected << " grid " << g.cols << "x"
                            << g.rows << " board pixel " << board.x() << "," << board.y();
                    }
            }
        }
    }
}

TEST_F(PieceTest, BuildGivesNeighboursOppositeIdsAndStraightBorders)
{
    for (int level = 0; level <= 2; ++level) {
        Cut(level, 7, 4);
        ASSERT_EQ(list->Count(), 28);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) {
                TPiece* p = list->PieceAt(r, c);
                EXPECT_EQ(p->FRow, r);
                EXPECT_EQ(p->FCol, c);
                EXPECT_EQ(p->Parent(), board);
                EXPECT_EQ(p->BoundsRect().topLeft(), Home(p));
                // Each of these four reads as an implication: a piece in the border column or row
                // has no petal on that side.
                EXPECT_TRUE(c > 0 || p->FPetalLeft == 0);
                EXPECT_TRUE(c < 6 || p->FPetalRight == 0);
                EXPECT_TRUE(r > 0 || p->FPetalTop == 0);
                EXPECT_TRUE(r < 3 || p->FPetalBottom == 0);
                if (c < 6) {
                    EXPECT_NE(p->FPetalRight, 0);
                    // Opposite ids name the same mask with opposite signs, so the tab of one piece
                    // fills the socket of the other.
                    EXPECT_EQ(list->PieceAt(r, c + 1)->FPetalLeft, -p->FPetalRight);
                }
                if (r < 3) {
                    EXPECT_NE(p->FPetalBottom, 0);
                    EXPECT_EQ(list->PieceAt(r + 1, c)->FPetalTop, -p->FPetalBottom);
                }
                EXPECT_TRUE(p->IsInPlace());
            }
    }
}

TEST_F(PieceTest, OrientationMovesThePetalIdsAndBack)
{
    // (left, top, right, bottom) = (a, b, c, d) at orientation 0.
    struct Case {
        std::uint8_t orientation;
        int left, top, right, bottom;
    };
    const Case cases[] = {{1, 4, 1, 2, 3}, {2, 3, 4, 1, 2}, {3, 2, 3, 4, 1}, {0, 1, 2, 3, 4}};
    // All 16 pairs are tried, equal ones included. The result depends on the target alone: 3 to 1
    // must end at (4, 1, 2, 3), just as 0 to 1 does.
    for (const Case& from : cases)
        for (const Case& to : cases) {
            TPiece piece(*list);
            piece.FPetalLeft = 1, piece.FPetalTop = 2, piece.FPetalRight = 3, piece.FPetalBottom = 4;
            piece.SetOrientation(from.orientation);
            piece.SetOrientation(to.orientation);
            EXPECT_EQ(piece.FOrientation, to.orientation);
            EXPECT_EQ((std::vector<int> {piece.FPetalLeft, piece.FPetalTop, piece.FPetalRight, piece.FPetalBottom}),
                      (std::vector<int> {to.left, to.top, to.right, to.bottom}))
                << int(from.orientation) << " -> " << int(to.orientation);
            EXPECT_TRUE(piece.FMask.Empty());
            EXPECT_TRUE(piece.FMaskInverse.Empty());
        }
    TPiece piece(*list);
    // A left turn wraps from 0 to 3; the two right turns then go through 0 to 1.
    piece.Turn(false);
    EXPECT_EQ(piece.FOrientation, 3);
    piece.Turn(true);
    piece.Turn(true);
    EXPECT_EQ(piece.FOrientation, 1);
}

// What the player sees of a piece: the picture inside its outline, a white line just outside
// where it faces up or left, a black line where it faces down or right, the panel elsewhere.
TEST_F(PieceTest, PaintShowsThePictureWithARaisedEdgeOverWhatLiesBelow)
{
    // Only the middle piece of a 3x3 grid has neighbours on all four sides, so every side has a
    // petal to paint.
    Cut(2, 3, 3);
    TPiece* piece = list->PieceAt(1, 1);
    ASSERT_NE(piece->FPetalLeft, 0);
    for (std::uint8_t orientation : {0, 1}) {
        list->FBusy = true;
        piece->SetOrientation(orientation);
        list->FBusy = false;
        // Alone on the board, away from the others, over the board's own colour.
        for (int i = 0; i < list->Count(); ++i)
            if (list->Items(i) != piece)
                list->Items(i)->SetVisible(false);
        piece->SetBounds(400, 300, piece->Width(), piece->Height());
        const QImage shot = board->grab(piece->BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        const auto inside = Outline(*piece);
        TBitmap turned = TBitmap::Colour(100, 100);
        // Cell (1, 1) starts at 60, and the margin of 20 puts the piece's picture area at 40. The
        // picture is copied upright and then turned with the piece.
        Draw(turned, 0, 0, picture, QRect(60 - 20, 60 - 20, 100, 100), SRCCOPY);
        RotateBitmap(turned, orientation);
        auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < 100 && y < 100 && inside[y][x]; };
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The order of the tests matters: the picture wins over the lines, and black wins
                // where both lines would fall. Beside a straight stretch, (80, 30) is black
                // because (79, 29) is inside, and (19, 30) is white because (20, 31) is.
                QRgb expected = qRgb(0, 120, 120);
                if (in(x, y))
                    expected = turned.Pixel(x, y);
                else if (in(x - 1, y - 1))
                    expected = qRgb(0, 0, 0);
                else if (in(x + 1, y + 1))
                    expected = qRgb(255, 255, 255);
                // Pixels of an RGB32 image read back with full alpha, so the expected value gets
                // it too.
                ASSERT_EQ(shot.pixel(x, y), expected | 0xFF000000u)
                    << "orientation " << int(orientation) << " pixel " << x << "," << y;
            }
        EXPECT_TRUE(piece->FMask.Empty());
        EXPECT_FALSE(piece->FImage.Empty());
    }
}

TEST_F(PieceTest, TurningOnTheBoardChecksCompletionButNotInTheBox)
{
    Cut(0, 1, 1);
    TPiece* piece = list->Items(0);
    int solved = 0;
    list->FOnSolved = [&](TObject*) { ++solved; };
    // Right and left again brings the piece back to orientation 0, yet in the box that must not
    // count as solved.
    piece->SetParent(box);
    piece->Turn(true);
    piece->Turn(false);
    EXPECT_EQ(solved, 0);
    // Once laid at home at orientation 0, this single piece is a complete puzzle, so FBusy stays
    // up until it has been turned away.
    list->FBusy = true;
    piece->SetParent(board);
    piece->SetBounds(Home(piece).x(), Home(piece).y(), piece->Width(), piece->Height());
    piece->Turn(true);
    list->FBusy = false;
    // Turning back to 0 runs the handler and then leaves Turn by EAbort. This handler keeps the
    // pieces, so the piece can still be used below.
    EXPECT_THROW(piece->Turn(false), EAbort);
    EXPECT_EQ(solved, 1);
    // Turning to the orientation it already has checks nothing.
    list->FBusy = false;
    piece->SetOrientation(0);
    EXPECT_EQ(solved, 1);
}
