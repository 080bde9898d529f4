// The main window on a screen of high density. These tests run under ctest as hidpi.Ratio2 and
// hidpi.Ratio1_5, on an offscreen screen of that device pixel ratio beside a plain one
// (tests/data/screens); on a plain screen they have nothing to look at and are skipped.
#include "MainWindowFixture.h"

#include "app/PictureFit.h"
#include "controls/GraphButton.h"
#include "gui/WindowParts.h"
#include "res/TitleArt.h"
#include "toolkit/Image.h"
#include "toolkit/Panel.h"
#include "windows/FormThumbnail.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

// A photo of noise: every pixel its own colour, so that a pixel shown twice or skipped shows.
QImage Noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            image.setPixel(x, y, qRgb(h & 255, (h >> 8) & 255, (h >> 16) & 255));
        }
    return image;
}

class HighDensityWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        if (ratio == 1)
            GTEST_SKIP() << "needs a screen of high density (ctest runs it as hidpi.*)";
        MainWindowFixture::SetUp();
        thumbnail = std::make_unique<TFormThumbnail>(32);
        FormThumbnail = thumbnail.get();
        thumbnail->OnHidden = [this](TObject*) { form->GraphButtonThumbnail->SetChecked(false); };
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        FormThumbnail = nullptr;
        thumbnail.reset();
        MainWindowFixture::TearDown();
    }

    // One theme with a photo larger than the board, as a player's own would be.
    void WriteCatalog() override
    {
        QDir root(dir.path());
        root.mkpath("Data/photo");
        root.mkpath("Pict/photo");
        QFile list(root.filePath("Data/list.dir"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("photo=Фото\r\n");
        list.close();
        ASSERT_TRUE(Noise(QSize(126, 90)).save(root.filePath("Data/photo/noise.bmp"), "BMP"));
        ASSERT_TRUE(Noise(QSize(2800, 2000)).save(root.filePath("Pict/photo/noise.bmp"), "BMP"));
    }

    // Starts a game on the photo at level HIGH: its pieces lie assembled on the board.
    void StartGame()
    {
        form->GraphButtonLevelHigh->SetChecked(true);
        form->Catalog().DrawGridFiles()->SetRow(0);
        Guarded([&] { form->GraphButtonGame->Click(); });
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        ASSERT_GT(PuzzleList->Count(), 100);
    }

    // The window as the screen shows it, in device pixels.
    QImage Shot() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A logical point of a control in the shot, in device pixels; exact at a whole ratio.
    QPoint InShot(const QWidget* widget, QPoint p) const
    {
        const QPoint at = widget->mapTo(form.get(), p);
        return QPoint(std::lround(at.x() * ratio), std::lround(at.y() * ratio));
    }

    bool WholeRatio() const { return ratio == std::floor(ratio); }

    qreal ratio = 1;
    std::unique_ptr<TFormThumbnail> thumbnail;
};

// The buttons' glyphs and the title come with copies drawn for the screen, and the window shows
// them pixel for pixel.
TEST_F(HighDensityWindowTest, ArtworkIsDrawnForTheScreensRatio)
{
    EXPECT_EQ(form->DeviceRatio(), ratio);
    for (TGraphButton* button : form->findChildren<TGraphButton*>())
        for (int state = 0; state < GlyphStateCount; ++state)
            ASSERT_EQ(button->GetGlyph(state)->DeviceRatio(), ratio) << button->Name.toStdString() << " " << state;
    ASSERT_EQ(form->ImageTitle->Picture().DeviceRatio(), ratio);
    if (!WholeRatio())
        return;
    const QImage shot = Shot();
    for (TGraphButton* button : {form->GraphButtonGame, form->GraphButtonLoad, form->GraphButtonLevelLow}) {
        SCOPED_TRACE(button->Name.toStdString());
        const QImage& sharp = button->GetGlyph(button->GlyphIndex())->Device();
        const QPoint at = InShot(button->Parent(), button->BoundsRect().topLeft());
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x)
                ASSERT_EQ(shot.pixel(at + QPoint(x, y)), sharp.pixel(x, y)) << x << "," << y;
    }
    const TImage* title = form->ImageTitle;
    const QImage sharpTitle = TitlePicture(ratio);
    const QPoint titleAt = InShot(Part<TPanel>(*form, "PanelCaption"), title->BoundsRect().topLeft()
                                                          + QPoint(title->Width() / 2 - TitlePictureWidth / 2,
                                                                   title->Height() / 2 - TitlePictureHeight / 2));
    for (int y = 0; y < sharpTitle.height(); ++y)
        for (int x = 0; x < sharpTitle.width(); ++x)
            ASSERT_EQ(shot.pixel(titleAt + QPoint(x, y)), sharpTitle.pixel(x, y)) << x << "," << y;
}

// The game picture is made as sharp as the screen, and so is every piece: on the board a cell of
// 30 logical pixels shows 30 x ratio picture pixels of its own, before the cut and after the puzzle
// is solved; the hint window shows the photo as loaded at the screen's resolution.
TEST_F(HighDensityWindowTest, TheBoardThePiecesAndTheHintShowThePictureAtDeviceResolution)
{
    StartGame();
    const TBitmap& picture = form->ImageGame->Picture();
    const QSize fitted(picture.Width(), picture.Height());
    ASSERT_EQ(picture.DeviceRatio(), ratio);
    EXPECT_EQ(picture.Device().size(), DeviceSize(fitted, ratio));
    EXPECT_EQ(PuzzleList->FImageRatio, ratio);
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const QImage& image = PuzzleList->Items(i)->FImage.Image();
        ASSERT_EQ(image.devicePixelRatio(), ratio) << i;
        ASSERT_EQ(image.width(), DevicePixels(50, ratio)) << i;
    }

    // Where the sharp picture shows on the board: at home every piece shows its cell of it.
    const QImage& sharp = picture.Device();
    const int rows = PuzzleList->FRowCount;
    auto expectSharpCells = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage shot = Shot();
        const QPoint origin = InShot(form->PanelImage, PuzzleList->FOrigin);
        for (auto [row, col] : {std::pair {0, 0}, std::pair {3, 5}, std::pair {rows - 1, 2}}) {
            // The middle of the cell, clear of the petals and lines of its neighbours.
            const int from = DevicePixels(30, ratio) * 2 / 5, to = DevicePixels(30, ratio) * 3 / 5;
            const QPoint cell(DevicePixels(col * 30, ratio), DevicePixels(row * 30, ratio));
            for (int y = from; y < to; ++y)
                for (int x = from; x < to; ++x)
                    ASSERT_EQ(shot.pixel(origin + cell + QPoint(x, y)), sharp.pixel(cell + QPoint(x, y)))
                        << "cell " << row << "," << col << " at " << x << "," << y;
        }
    };
    if (WholeRatio())
        expectSharpCells("assembled pieces");

    form->GraphButtonThumbnail->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(thumbnail.get()));
    const QImage hint = thumbnail->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(hint.size(), DeviceSize(thumbnail->size(), ratio));
    // What a painter stretching the photo over the device pixels of the window makes.
    QImage expected(hint.size(), QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(expected.rect(), thumbnail->Image->Picture().Image());
    }
    int off = 0;
    for (int y = 0; y < hint.height(); ++y)
        for (int x = 0; x < hint.width(); ++x)
            off += std::abs(qGray(hint.pixel(x, y)) - qGray(expected.pixel(x, y))) > 8;
    EXPECT_LT(off, hint.width() * hint.height() / 100);

    LayEveryPieceAtHome(form->PanelImage);
    EXPECT_THROW(PuzzleList->CheckSolved(), EAbort);
    ASSERT_TRUE(form->ImageGame->Visible());
    if (WholeRatio())
        expectSharpCells("the whole picture");
}

// Moved to a plain screen the window draws everything for it again, the pieces included, and
// back on the dense screen it is as sharp as before; the pieces stay where they were.
TEST_F(HighDensityWindowTest, AScreenOfAnotherDensityRemakesWhatIsDrawnForIt)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    StartGame();
    Guarded([&] { form->GraphButtonSpill->Click(); });
    std::vector<QRect> places;
    for (int i = 0; i < PuzzleList->Count(); ++i)
        places.push_back(PuzzleList->Items(i)->BoundsRect());
    for (QScreen* screen : {screens[1], screens[0]}) {
        const qreal now = screen->devicePixelRatio();
        SCOPED_TRACE(now);
        form->windowHandle()->setScreen(screen);
        form->setGeometry(screen->geometry());
        QCoreApplication::processEvents();
        ASSERT_EQ(form->devicePixelRatio(), now);
        EXPECT_EQ(form->DeviceRatio(), now);
        EXPECT_EQ(form->GraphButtonQuit->GetGlyph(gsReleased)->DeviceRatio(), now);
        EXPECT_EQ(form->ImageTitle->Picture().DeviceRatio(), now);
        EXPECT_EQ(form->ImageGame->Picture().DeviceRatio(), now);
        EXPECT_EQ(PuzzleList->FImageRatio, now);
        for (int i = 0; i < PuzzleList->Count(); ++i) {
            const TPiece* piece = PuzzleList->Items(i);
            ASSERT_EQ(piece->FImage.Image().devicePixelRatio(), now) << i;
            ASSERT_EQ(piece->FImage.Image().width(), DevicePixels(50, now)) << i;
            ASSERT_EQ(piece->BoundsRect(), places[static_cast<std::size_t>(i)]) << i;
        }
    }
}

} // namespace
