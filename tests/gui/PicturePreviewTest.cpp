/*
 * Checks the picture preview on its own and inside the picture dialog, using real files written to
 * a temporary folder. A path goes in through ShowFile or the dialog's currentChanged signal, and
 * the tests read back the scaled picture and the size text. Paths that hold no whole picture must
 * leave the preview empty, without a word to the error reporter.
 */
#include "app/Dialogs.h"
#include "toolkit/Errors.h"
#include "unit/PictureSamples.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PicturePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The new reporter captures this, so TearDown has to put the old one back before the
        // fixture is destroyed.
        oldReporter = SetErrorReporter([this](const QString& text) { errors << text; });
    }
    void TearDown() override { SetErrorReporter(oldReporter); }

    QString Picture(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString Bytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QStringList errors;
    ErrorReporter oldReporter;
};

} // namespace

TEST_F(PicturePreviewTest, ShowsThePictureScaledToFitWithItsSizeOrNothing)
{
    struct Case {
        QString path;
        QSize shown; // 0 x 0: nothing shown
        QString size;
    };
    const QString photo = Picture("photo.jpg", {4000, 3000}, "JPEG");
    QImage sideways(4000, 3000, QImage::Format_RGB32);
    sideways.fill(Qt::red);
    const QString small = Picture("small.bmp", {100, 70}, "BMP");
    QFile smallFile(small);
    ASSERT_TRUE(smallFile.open(QIODevice::ReadOnly));
    // Half of these bytes still include the BMP header, and so a readable size, but not all the
    // pixel rows; the preview must show neither picture nor size.
    const QByteArray smallBytes = smallFile.readAll();
    const QSize none(0, 0);
    // The shown sizes fit a 200 x 150 box in proportion, enlarging too: 100 x 70 doubles to 200 x
    // 140, 30 x 300 halves to 15 x 150, and 3000 x 4000 gives 112.5 x 150, cut to 112.
    const Case cases[] = {
        {photo, {200, 150}, QStringLiteral("4000 × 3000 пикс.")},
        {small, {200, 140}, QStringLiteral("100 × 70 пикс.")},
        {Picture("tall.png", {30, 300}, "PNG"), {15, 150}, QStringLiteral("30 × 300 пикс.")},
        // A phone's portrait, stored on its side: upright, with its upright size.
        {Bytes("sideways.jpg", JpegWithOrientation(sideways, 6)), {112, 150},
         QStringLiteral("3000 × 4000 пикс.")},
        {Bytes("text.bmp", "not a picture"), none, QString()},
        {Bytes("empty.png", ""), none, QString()},
        {Bytes("cut.bmp", smallBytes.left(smallBytes.size() / 2)), none, QString()},
        {dir.path(), none, QString()},
        {dir.filePath("missing.bmp"), none, QString()},
    };
    // One preview serves all cases, so text.bmp, coming after a good photo, also proves that the
    // last picture and text are cleared.
    TPicturePreview preview;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        preview.ShowFile(c.path);
        EXPECT_EQ(preview.Picture().size(), c.shown);
        EXPECT_EQ(preview.SizeText(), c.size);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PicturePreviewTest, ThePictureDialogShowsTheHighlightedFile)
{
    QImage sideways(4000, 3000, QImage::Format_RGB32);
    sideways.fill(Qt::red);
    const QString small = Picture("small.bmp", {100, 70}, "BMP");
    std::unique_ptr<QFileDialog> dialog =
        MakePictureDialog(nullptr, QStringLiteral("Загрузить картинку"),
                          QStringLiteral("Файлы картинок (*.bmp)|*.bmp"), QStringLiteral("bmp"), dir.path());
    auto* preview = dialog->findChild<TPicturePreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(dir.path()).absolutePath());
    // The signal is emitted by hand, as the test never opens the dialog.
    emit dialog->currentChanged(small);
    EXPECT_EQ(preview->SizeText(), QStringLiteral("100 × 70 пикс."));
    emit dialog->currentChanged(dir.path());
    EXPECT_TRUE(preview->Picture().isNull());
}
