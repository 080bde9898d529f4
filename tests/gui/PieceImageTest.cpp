#include "PuzzleFixture.h"

#include "toolkit/UpdateHold.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using PieceImageTest = PuzzleFixture;

// The image a piece must hold, made the long way: its home square copied from the picture (black
// where the square reaches past it), turned, then the picture inside the outline, a black line
// below and right of it, a white line above and left of it, transparent elsewhere. On a screen of
// device pixel ratio r the square comes from the picture's sharper copy, and each device pixel
// follows the outline's pixel it lies in: a mask pixel becomes a block of device pixels, and the
// lines stay one logical pixel wide.
QImage ExpectedImage(TPiece& piece, const TBitmap& picture)
{
    const qreal r = picture.DeviceRatio();
    const int cs = piece.FPuzzle.CellSize();
    const int ps = piece.FPuzzle.PetalSize();
    const int w = piece.Width();
    const int side = DevicePixels(w, r);
    const QImage source = r == 1 ? picture.ToImage() : picture.Device();
    const QPoint at(DevicePixels(piece.FCol * cs - ps, r), DevicePixels(piece.FRow * cs - ps, r));
    TBitmap turned = TBitmap::Colour(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (source.rect().contains(at + QPoint(x, y)))
                turned.SetPixel(x, y, source.pixel(at + QPoint(x, y)));
    RotateBitmap(turned, piece.FOrientation);
    piece.BuildMask();
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < w && (piece.FMask.Pixel(x, y) & 0x00FFFFFFu) == 0;
    };
    auto logical = [&](int d) { return std::min(w - 1, static_cast<int>((d + 0.5) / r)); };
    QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int lx = logical(x), ly = logical(y);
            QRgb pixel = 0;
            if (in(lx, ly))
                pixel = turned.Pixel(x, y) | 0xFF000000u;
            else if (in(lx - 1, ly - 1))
                pixel = 0xFF000000u;
            else if (in(lx + 1, ly + 1))
                pixel = 0xFFFFFFFFu;
            expected.setPixel(x, y, pixel);
        }
    piece.FreeMasks();
    return expected;
}

// The pixels of an image as the reference images hold them, without its device pixel ratio.
QImage Pixels(const QImage& image)
{
    QImage plain = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    plain.setDevicePixelRatio(1);
    return plain;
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
// fewer pieces and another picture, at a level of another size, and on a screen of another density
// (a piece of level HIGH at ratio 2 has the pixels of one of level LOW at ratio 1), every image
// shows only the new picture, at the new game's ratio.
TEST_F(PieceImageTest, ANewCutShowsNothingOfTheGameBefore)
{
    struct Game {
        int level;
        int cols;
        int rows;
        qreal ratio;
    };
    for (const Game& game : {Game {0, 4, 3, 1}, Game {0, 3, 2, 1}, Game {2, 2, 2, 1}, Game {0, 2, 3, 1},
                             Game {0, 3, 3, 2}, Game {2, 2, 2, 1}, Game {0, 2, 2, 1.5}, Game {0, 3, 2, 2}}) {
        Cut(game.level, game.cols, game.rows, game.ratio);
        // The colours inverted, so that no pixel matches the last game's.
        QImage sharp = picture.Device();
        picture.Image().invertPixels();
        if (!sharp.isNull()) {
            sharp.invertPixels();
            picture.SetDevice(sharp);
        }
        list->Cut(&picture);
        ASSERT_EQ(list->Count(), game.cols * game.rows);
        for (int i = 0; i < list->Count(); ++i) {
            TPiece* piece = list->Items(i);
            ASSERT_EQ(piece->FImage.Image().devicePixelRatio(), game.ratio) << "level " << game.level;
            ASSERT_EQ(Pixels(piece->FImage.Image()),
                      ExpectedImage(*piece, picture))
                << "level " << game.level << " ratio " << game.ratio << " piece " << i;
        }
    }
}

// On a screen of high density every piece, inner and at the border, in every orientation, shows
// its square of the picture's sharper copy; the outline, its raised lines and the piece's place
// and size stay in logical pixels.
TEST_F(PieceImageTest, SharpImagesShowThePictureAtDeviceResolutionInsideALogicalOutline)
{
    for (qreal ratio : {2.0, 1.5}) {
        for (int level : {0, 2}) {
            Cut(level, 3, 3, ratio);
            ASSERT_EQ(list->FImageRatio, ratio);
            list->FBusy = true;
            list->PieceAt(0, 0)->FPetalTop = 1;
            list->PieceAt(1, 2)->FPetalRight = 3;
            const int side = list->CellSize() + 2 * list->PetalSize();
            for (int i = 0; i < list->Count(); ++i) {
                TPiece* piece = list->Items(i);
                for (std::uint8_t orientation : {1, 2, 3, 0}) {
                    piece->SetOrientation(orientation);
                    piece->BuildImage();
                    ASSERT_EQ(piece->BoundsRect().size(), QSize(side, side));
                    const QImage& image = piece->FImage.Image();
                    ASSERT_EQ(image.devicePixelRatio(), ratio);
                    ASSERT_EQ(Pixels(image), ExpectedImage(*piece, picture))
                        << "ratio " << ratio << " level " << level << " piece " << i << " orientation "
                        << int(orientation);
                }
            }
            list->FBusy = false;
        }
    }
}

// At level HIGH the cell of a piece is 30 pixels: 60 x 60 pixels of the picture's sharper copy at
// ratio 2, 45 x 45 at ratio 1.5, each its own pixel.
TEST_F(PieceImageTest, ACellShowsAsManyPicturePixelsAsTheScreenHas)
{
    for (auto [ratio, cell] : {std::pair {2.0, 60}, std::pair {1.5, 45}}) {
        Cut(0, 3, 3, ratio);
        // Tabs on every side, so that no neighbour's tab cuts into the cell.
        TPiece* piece = list->PieceAt(1, 1);
        piece->FPetalLeft = piece->FPetalTop = piece->FPetalRight = piece->FPetalBottom = 2;
        piece->BuildImage();
        const QImage core = Pixels(piece->FImage.Image()).copy(DevicePixels(10, ratio), DevicePixels(10, ratio), cell, cell);
        const QImage cellOfPicture =
            picture.Device().copy(DevicePixels(30, ratio), DevicePixels(30, ratio), cell, cell).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(Pixels(cellOfPicture), core) << ratio;
    }
}

// A puzzle whose sharp images would pass the limit of all piece images is made with plain ones, as
// on a plain screen, rather than refused.
TEST_F(PieceImageTest, SharpImagesBeyondTheMemoryLimitFallBackToPlainOnes)
{
    Petals->SetLevel(lvHigh);
    // 110 pieces of 50 x 50 logical pixels: 800 x 800 each at ratio 16, 70 M pixels in all, past
    // the limit of 64 M. The ratio alone decides; the copy's own pixels are never read.
    TBitmap wide = TBitmap::Colour(11 * 30, 10 * 30, qRgb(9, 8, 7));
    QImage sharp(16, 16, QImage::Format_RGB32);
    sharp.fill(Qt::red);
    sharp.setDevicePixelRatio(16);
    wide.SetDevice(sharp);
    list->Cut(&wide);
    ASSERT_EQ(list->Count(), 110);
    EXPECT_EQ(list->FImageRatio, 1);
    for (int i = 0; i < list->Count(); ++i) {
        const QImage& image = list->Items(i)->FImage.Image();
        ASSERT_EQ(image.size(), QSize(50, 50));
        ASSERT_EQ(image.devicePixelRatio(), 1);
    }
    EXPECT_EQ(list->Items(12)->FImage.Image().pixel(25, 25), qRgb(9, 8, 7));
    list->Clear();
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

// Painted on a surface of ratio 2, as the window's is on such a screen, a piece shows its sharp
// image pixel for pixel, also when a repaint covers only part of it; what lies outside its outline
// and lines shows the board.
TEST_F(PieceImageTest, APiecePaintsItsSharpImagePixelForPixel)
{
    Cut(0, 2, 2, 2);
    list->FBusy = true;
    TPiece* piece = list->PieceAt(1, 1);
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items(i) != piece)
            list->Items(i)->SetParent(box);
    piece->SetBounds(37, 41, piece->Width(), piece->Height());
    const QImage image = Pixels(piece->FImage.Image());
    const QRgb boardColour = board->Color().rgb();
    QImage surface(board->size() * 2, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(2);
    for (const QRect& part : {piece->BoundsRect(), piece->BoundsRect().adjusted(13, 7, -20, -9)}) {
        surface.fill(Qt::transparent);
        board->render(&surface, part.topLeft(), QRegion(part));
        for (int y = 2 * part.top(); y < 2 * (part.bottom() + 1); ++y)
            for (int x = 2 * part.left(); x < 2 * (part.right() + 1); ++x) {
                const QRgb shown = image.pixel(x - 2 * piece->Left(), y - 2 * piece->Top());
                ASSERT_EQ(surface.pixel(x, y), qAlpha(shown) ? shown : boardColour)
                    << "device pixel " << x << "," << y << " of part " << part.width() << "x" << part.height();
            }
    }
    list->FBusy = false;
}
