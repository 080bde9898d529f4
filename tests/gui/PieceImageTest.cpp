#include "PuzzleFixture.h"

#include "toolkit/UpdateHold.h"

#include <QRandomGenerator>

#include <vector>

namespace {

using PieceImageTest = PuzzleFixture;

// The image a piece must hold, made the long way: its home square copied from the picture (black
// where the square reaches past it), turned, then the picture inside the outline, a black line
// below and right of it, a white line above and left of it, transparent elsewhere.
QImage ExpectedImage(TPiece& piece, const TBitmap& picture)
{
    const int cs = piece.FPuzzle.CellSize();
    const int ps = piece.FPuzzle.PetalSize();
    const int w = piece.Width();
    TBitmap turned = TBitmap::Colour(w, w);
    Draw(turned, 0, 0, picture, QRect(piece.FCol * cs - ps, piece.FRow * cs - ps, w, w), SRCCOPY);
    RotateBitmap(turned, piece.FOrientation);
    piece.BuildMask();
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < w && (piece.FMask.Pixel(x, y) & 0x00FFFFFFu) == 0;
    };
    QImage expected(w, w, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb pixel = 0;
            if (in(x, y))
                pixel = turned.Pixel(x, y) | 0xFF000000u;
            else if (in(x - 1, y - 1))
                pixel = 0xFF000000u;
            else if (in(x + 1, y + 1))
                pixel = 0xFFFFFFFFu;
            expected.setPixel(x, y, pixel);
        }
    piece.FreeMasks();
    return expected;
}

// The control a hit test must find: the topmost visible, enabled child whose bounds hold the point.
TGraphicControl* TopmostByScan(const TWinControl& panel, QPoint p)
{
    const auto& controls = panel.GraphicControls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->Visible() && (*it)->Enabled() && (*it)->BoundsRect().contains(p))
            return *it;
    return nullptr;
}

} // namespace

// Every piece of a small grid, inner and at the border, in every orientation; border pieces also
// with a tab sticking out of the picture, as only a saved game can bring.
TEST_F(PieceImageTest, ImagesShowTheTurnedSquareInsideTheOutlineWithRaisedLines)
{
    for (int level : {0, 2}) {
        Cut(level, 3, 3);
        list->FBusy = true;
        list->PieceAt(0, 0)->FPetalTop = 1;
        list->PieceAt(2, 1)->FPetalBottom = 2;
        list->PieceAt(1, 2)->FPetalRight = 3;
        for (int i = 0; i < list->Count(); ++i) {
            TPiece* piece = list->Items(i);
            for (std::uint8_t orientation : {1, 2, 3, 0}) {
                piece->SetOrientation(orientation);
                piece->BuildImage();
                ASSERT_EQ(piece->FImage.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          ExpectedImage(*piece, picture))
                    << "level " << level << " piece " << i << " orientation " << int(orientation);
                EXPECT_TRUE(piece->FMask.Empty());
            }
        }
        list->FBusy = false;
    }
}

// The control under a point is the topmost visible, enabled one that contains it, wherever the
// pieces lie (also partly beyond the panel), however they were restacked, and after the panel
// changes size.
TEST_F(PieceImageTest, HitTestingFindsTheTopmostControlUnderAnyPoint)
{
    Cut(0, 8, 6);
    list->FBusy = true;
    QRandomGenerator random(7);
    auto scan = [&](QPoint p) -> TGraphicControl* {
        const auto& controls = board->GraphicControls();
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
            if ((*it)->Visible() && (*it)->Enabled() && (*it)->BoundsRect().contains(p))
                return *it;
        return nullptr;
    };
    for (QSize size : {QSize(800, 700), QSize(300, 200), QSize(900, 760)}) {
        board->resize(size);
        for (int i = 0; i < list->Count(); ++i) {
            TPiece* piece = list->Items(i);
            piece->SetBounds(random.bounded(-80, size.width() + 40), random.bounded(-80, size.height() + 40),
                             piece->Width(), piece->Height());
            switch (random.bounded(4)) {
            case 0: piece->BringToFront(); break;
            case 1: piece->SendToBack(); break;
            case 2: piece->SetEnabled(false); break;
            default: piece->SetEnabled(true); break;
            }
        }
        for (int k = 0; k < 2000; ++k) {
            const QPoint p(random.bounded(-100, size.width() + 100), random.bounded(-100, size.height() + 100));
            ASSERT_EQ(board->ControlAtPos(p), scan(p)) << "point " << p.x() << "," << p.y();
        }
    }
    list->FBusy = false;
}

// A new game takes over the image blocks the pieces of the last one left: at the same level, with
// fewer pieces and another picture, and at a level of another size, every image shows only the
// new picture.
TEST_F(PieceImageTest, ANewCutShowsNothingOfTheGameBefore)
{
    struct Game {
        int level;
        int cols;
        int rows;
    };
    for (const Game& game : {Game {0, 4, 3}, Game {0, 3, 2}, Game {2, 2, 2}, Game {0, 2, 3}}) {
        Cut(game.level, game.cols, game.rows);
        // The colours inverted, so that no pixel matches the last game's.
        picture.Image().invertPixels();
        list->Cut(&picture);
        ASSERT_EQ(list->Count(), game.cols * game.rows);
        for (int i = 0; i < list->Count(); ++i) {
            TPiece* piece = list->Items(i);
            ASSERT_EQ(piece->FImage.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      ExpectedImage(*piece, picture))
                << "level " << game.level << " piece " << i;
        }
    }
}

// What changes while a panel's updates are held (a cut, a spill, moves, restacking and a resize)
// the hit test sees afterwards, and also when it is asked in the middle of the hold.
TEST_F(PieceImageTest, HitTestingSeesWhatChangedWhileUpdatesWereHeld)
{
    Cut(0, 8, 6);
    list->FBusy = true;
    QRandomGenerator random(11);
    auto check = [&](const TWinControl& panel, const char* when) {
        for (int k = 0; k < 1000; ++k) {
            const QPoint p(random.bounded(-60, panel.width() + 60), random.bounded(-60, panel.height() + 60));
            ASSERT_EQ(panel.ControlAtPos(p), TopmostByScan(panel, p)) << when << ", point " << p.x() << "," << p.y();
        }
    };
    check(*board, "after the cut");
    list->Spill(true);
    check(*box, "after the spill");
    check(*board, "after the spill");
    auto scatter = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            TPiece* piece = list->Items(i);
            piece->SetBounds(random.bounded(-40, box->width()), random.bounded(-40, box->height()), piece->Width(),
                             piece->Height());
            if (random.bounded(3) == 0)
                piece->BringToFront();
        }
    };
    {
        TUpdateHold hold(box);
        scatter(0, list->Count() / 2);
        check(*box, "during the hold");
        box->resize(150, 420);
        scatter(list->Count() / 2, list->Count());
    }
    check(*box, "after the hold");
    list->FBusy = false;
}
