// The player's own pictures: photos turned upright, cut and restored the same way, and pictures
// and saved games dropped on the window or pasted.
#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "engine/SavedGame.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "unit/PictureSamples.h"
#include "unit/WholeFiles.h"
#include "windows/FormThumbnail.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <array>
#include <cstdlib>

namespace {

// Six cells of the LOW level (60 pixels), two across and three down, each of its own colour:
// turned or mirrored the wrong way, the picture shows it in every cell.
constexpr int kCell = 60;
const std::array<QRgb, 6> kCells = {qRgb(230, 30, 30), qRgb(30, 200, 40), qRgb(30, 40, 220),
                                    qRgb(245, 235, 40), qRgb(20, 20, 20), qRgb(240, 240, 240)};

QImage Cells(int cell)
{
    QImage image(2 * cell, 3 * cell, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, kCells[std::size_t(y / cell * 2 + x / cell)]);
    return image;
}

int SummedDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Empty when every pixel of `image`, a picture of the six cells at any scale, is nearest to the
// colour of the cell it lies in; JPEG blurs colours across a cell's edge, so a band of `edge`
// pixels either side of each inner edge is passed over.
std::string CellsMismatch(const QImage& image, int edge)
{
    const double cellW = image.width() / 2.0, cellH = image.height() / 3.0;
    for (int y = 0; y < image.height(); ++y) {
        const int row = std::min(2, int(y / cellH));
        const double fromEdgeY = std::min(std::abs(y + 0.5 - cellH), std::abs(y + 0.5 - 2 * cellH));
        for (int x = 0; x < image.width(); ++x) {
            const int col = std::min(1, int(x / cellW));
            if (fromEdgeY < edge || std::abs(x + 0.5 - cellW) < edge)
                continue;
            const QRgb pixel = image.pixel(x, y);
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < kCells.size(); ++i)
                if (SummedDistance(pixel, kCells[i]) < SummedDistance(pixel, kCells[nearest]))
                    nearest = i;
            if (nearest != std::size_t(row * 2 + col))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " looks like cell " +
                       std::to_string(nearest);
        }
    }
    return {};
}

class OwnPicturesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        thumbnail = std::make_unique<TFormThumbnail>(32);
        FormThumbnail = thumbnail.get();
        ASSERT_TRUE(data.isValid());
        form->Session().UseDataFolder(data.path());
    }

    void TearDown() override
    {
        FormThumbnail = nullptr;
        thumbnail.reset();
        QGuiApplication::clipboard()->clear();
        MainWindowFixture::TearDown();
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void OpenWithDialog(const QString& path)
    {
        dialogs->files = {path};
        QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    }

    QString SaveTo(const QString& name)
    {
        const QString path = Path(name);
        dialogs->files = {path};
        Guarded([&] { form->GraphButtonSave->Click(); });
        return path;
    }

    void Restore(const QString& path)
    {
        dialogs->files = {path};
        Guarded([&] { form->GraphButtonLoad->Click(); });
    }

    // A drag from a file manager, entering the window and dropped on it, as the window system
    // hands it over; true when the window took it. The file opens once the drop is over.
    bool Drop(const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        const QPointF at(form->width() / 2, form->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &drop);
        QCoreApplication::processEvents();
        return enter.isAccepted() && drop.isAccepted();
    }

    QImage GamePicture() const { return form->ImageGame->Picture().Image(); }

    std::unique_ptr<TFormThumbnail> thumbnail;
    QTemporaryDir data;
};

} // namespace

TEST_F(OwnPicturesTest, EveryExifOrientationIsCutShownAndRestoredUpright)
{
    const QImage upright = Cells(kCell);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString photo = Path(QStringLiteral("photo%1.jpg").arg(orientation));
        WriteAll(photo, JpegWithOrientation(StoredForOrientation(upright, orientation), orientation, 100));
        errors.clear();
        OpenWithDialog(photo);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        // Two cells across and three down, as the picture is meant to be seen, in the cut, the
        // hint window and the picture the pieces were cut from.
        EXPECT_EQ(PuzzleList->FColCount, 2);
        EXPECT_EQ(PuzzleList->FRowCount, 3);
        const QImage cut = GamePicture();
        ASSERT_EQ(cut.size(), upright.size());
        EXPECT_EQ(CellsMismatch(cut, 6), "");
        EXPECT_EQ(CellsMismatch(thumbnail->Image->Picture().Image(), 6), "");
        // The saved game names the file as it is; restored, the picture is turned the same way.
        const QString saved = SaveTo(QStringLiteral("photo%1.puz").arg(orientation));
        EXPECT_EQ(TIniFile(saved).ReadString("Game", "Image", ""), photo);
        Restore(saved);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(GamePicture(), cut);
    }
}

TEST_F(OwnPicturesTest, ABigSidewaysPhotoIsDecodedSmallerAndRestoredWithTheSamePixels)
{
    // Stored lying on its side, 4800 x 3200; upright it is a portrait, scaled down to the board.
    const QImage upright = Cells(1600);
    const QString photo = Path("portrait.jpg");
    WriteAll(photo, JpegWithOrientation(StoredForOrientation(upright, 6), 6));
    OpenWithDialog(photo);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QImage cut = GamePicture();
    EXPECT_GT(cut.height(), cut.width());
    EXPECT_EQ(CellsMismatch(cut, kCell), "");
    // The hint shows the picture as read: upright, decoded at an eighth of the photo's size
    // that still holds the game picture, not whole.
    const QImage hint = thumbnail->Image->Picture().Image();
    EXPECT_LT(hint.width(), 3200);
    EXPECT_GE(hint.width(), cut.width());
    EXPECT_GE(hint.height(), cut.height());
    EXPECT_EQ(hint.width() * 3, hint.height() * 2);

    const QString saved = SaveTo("portrait.puz");
    form->resize(form->width() - 100, form->height() - 100);
    Restore(saved);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(GamePicture(), cut);
}

TEST_F(OwnPicturesTest, FilesDroppedOnEitherPageOpenAsTheirCommandsWouldOpenThem)
{
    const QString picture = Path("dropped.png");
    ASSERT_TRUE(Cells(kCell).save(picture, "PNG"));
    const QString heic = Path("dropped.heic");
    ASSERT_TRUE(WriteHeif(heic, Cells(kCell), false));

    // On the setup page without a game: a new game on it, as Ctrl+Alt+L with that file.
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(picture)}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->Session().ImageFile(), picture);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_EQ(PuzzleList->Count(), 6);
    EXPECT_TRUE(form->GraphButtonContinue->Enabled());
    const QString saved = SaveTo("dropped.puz");

    // On the game page, during that game: another picture replaces it.
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(heic)}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->Session().ImageFile(), heic);
    EXPECT_EQ(CellsMismatch(GamePicture(), 6), "");

    // A saved game restores as "Восстановить игру" does, from the setup page too.
    Guarded([&] { form->GraphButtonSetup->Click(); });
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(saved)}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->Session().ImageFile(), picture);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_EQ(PuzzleList->Count(), 6);

    // A file that is no picture is refused as from the dialog: the held game stays.
    const QString text = Path("notes.jpg");
    WriteAll(text, "Список покупок\n");
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(text)}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("не является картинкой"))) << errors[0].toStdString();
    EXPECT_EQ(form->Session().ImageFile(), picture);
    EXPECT_EQ(PuzzleList->Count(), 6);

    // Nothing but a file on this machine is taken: a web address is refused at the door.
    errors.clear();
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/picture.jpg"))}));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->Session().ImageFile(), picture);
}

TEST_F(OwnPicturesTest, APastedPictureIsKeptAsAFileOfItsOwnAndItsGameSavesAndRestores)
{
    // Nothing to paste: a word in the hint bar, and the window as it was.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("В буфере обмена нет картинки"));

    const QImage image = Cells(kCell);
    QGuiApplication::clipboard()->setImage(image);
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const QString kept = form->Session().ImageFile();
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(data.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("pasted-"))) << kept.toStdString();
    EXPECT_EQ(QImage(kept).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_EQ(PuzzleList->Count(), 6);
    EXPECT_EQ(GamePicture(), image);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

    // A second paste of the same moment gets a name of its own; the first game's file stays.
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_NE(form->Session().ImageFile(), kept);
    EXPECT_TRUE(QFileInfo::exists(kept));

    // Saved and restored like any other game, naming the kept file.
    Restore(SaveTo("pasted.puz"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(GamePicture(), image);

    // A file copied in a file manager pastes as the file itself.
    const QString saved = SaveTo("second.puz");
    const QString picture = Path("copied.png");
    ASSERT_TRUE(image.save(picture, "PNG"));
    auto* copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(picture)});
    QGuiApplication::clipboard()->setMimeData(copied);
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(form->Session().ImageFile(), picture);
    EXPECT_TRUE(QFileInfo::exists(saved));
}
