/*
 * Checks TPictureReader on real files of many formats: that pictures come out upright, in the
 * right size and with their colours, that JPEGs are decoded at a reduced size when less is needed,
 * and that unusable files are refused with a fitting message. The test picture has four
 * differently coloured quarters, and QuartersMismatch looks at the middle of each. Files come from
 * Qt's writers, from the helpers in PictureSamples, or from good files whose bytes are then cut or
 * altered. A reader is made from a path, asked for its Size if wanted, and then Read with an
 * optional least size.
 */
#include "toolkit/PictureReader.h"

#include "toolkit/Errors.h"
#include "unit/PictureSamples.h"
#include "unit/WholeFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Four quarters of clearly different colours, so that a picture turned or mirrored the wrong
// way shows it in every quarter.
const QRgb kQuarters[4] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(30, 40, 210), qRgb(240, 230, 40)};

// Colours are numbered left to right and then down: 0 and 1 on top, 2 and 3 below. At 64 x 48 the
// borders lie at x = 32 and y = 24.
QImage Quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, kQuarters[(y < size.height() / 2 ? 0 : 2) + (x < size.width() / 2 ? 0 : 1)]);
    return image;
}

// How far a pixel is from a colour, the largest of its channels' differences.
int LargestDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Empty when every quarter's middle shows its colour within `tolerance`, else which does not.
std::string QuartersMismatch(const QImage& image, int tolerance)
{
    // The middles are at a quarter and three quarters of each side, for 64 x 48 at x = 16 or 48
    // and y = 12 or 36. That is far from the borders, where lossy formats blend neighbouring
    // colours. The first quarter that is off is reported.
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2 == 0 ? 1 : 3) * image.width() / 4;
        const int y = (q / 2 == 0 ? 1 : 3) * image.height() / 4;
        if (LargestDistance(image.pixel(x, y), kQuarters[q]) > tolerance)
            return "quarter " + std::to_string(q);
    }
    return {};
}

// The CRC of a PNG chunk.
quint32 Crc32(const QByteArray& bytes)
{
    // Computed bit by bit without a table. The bracket with 0u - (crc & 1u) is all ones when the
    // lowest bit is set and zero otherwise, so the polynomial is applied only when a one is
    // shifted out.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        // Without the cast a byte from 0x80 up could be widened as a negative number and spoil the
        // upper 24 bits.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class PictureReaderTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QString Bytes(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        WriteAll(path, bytes);
        return path;
    }

    // The message a file is refused with, or "" when it is read.
    static QString Failure(const QString& path, QSize atLeast = QSize())
    {
        // Making the reader and reading are both inside the try, because a file may be refused at
        // either step.
        try {
            TPictureReader reader(path);
            reader.Read(atLeast);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PictureReaderTest, EveryFormatOpensUprightWithItsColours)
{
    const QImage picture = Quarters({64, 48});
    // The GIF's second frame is all black, so showing it instead of the first would miss every
    // quarter.
    QImage second = picture;
    second.fill(qRgb(0, 0, 0));
    struct Case {
        const char* name;
        int tolerance; // lossy formats come back near their colours
    };
    ASSERT_TRUE(picture.save(Path("p.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(Path("p.png"), "PNG"));
    ASSERT_TRUE(picture.save(Path("p.jpg"), "JPEG", 95));
    ASSERT_TRUE(picture.save(Path("p.webp"), "WEBP", 100));
    ASSERT_TRUE(picture.save(Path("p.tif"), "TIFF"));
    // A GIF shows its first frame.
    WriteAll(Path("p.gif"), GifOf({picture, second}));
    ASSERT_TRUE(WriteHeif(Path("p.heic"), picture, false));
    ASSERT_TRUE(WriteHeif(Path("p.avif"), picture, true));
    const Case cases[] = {
        {"p.bmp", 0}, {"p.png", 0}, {"p.jpg", 12}, {"p.webp", 0}, {"p.tif", 0}, {"p.gif", 0},
        {"p.heic", 24}, {"p.avif", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPictureReader reader(Path(c.name));
        EXPECT_EQ(reader.Size(), picture.size());
        // Decoders may hand back different pixel formats; one common format lets all of them be
        // compared in the same way.
        const QImage read = reader.Read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), picture.size());
        EXPECT_EQ(QuartersMismatch(read, c.tolerance), "");
    }
}

TEST_F(PictureReaderTest, EachExifOrientationIsReadUprightAtFullAndReducedSize)
{
    // Taller than wide, so a missing quarter turn already shows in the size: orientations 5 to 8
    // are stored as 160 x 96.
    const QImage upright = Quarters({96, 160});
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path = Bytes(QStringLiteral("o%1.jpg").arg(orientation),
                                   JpegWithOrientation(StoredForOrientation(upright, orientation), orientation));
        {
            TPictureReader reader(path);
            // Size must already count the turn, before anything has been read.
            EXPECT_EQ(reader.Size(), upright.size());
            const QImage read = reader.Read();
            ASSERT_EQ(read.size(), upright.size());
            EXPECT_EQ(QuartersMismatch(read, 12), "");
        }
        // Asked for a third of its size, upright, it comes at 3/8 of it, still upright.
        TPictureReader reader(path);
        // 2/8 would be 24 x 40, too small; 3/8 is 36 x 60 and holds 32 x 53. For orientations 5 to
        // 8 the wanted size has to be turned before it is compared with the stored one.
        const QImage reduced = reader.Read({32, 53});
        ASSERT_EQ(reduced.size(), QSize(36, 60));
        EXPECT_EQ(QuartersMismatch(reduced, 16), "");
    }
}

TEST_F(PictureReaderTest, AJpegIsDecodedAtTheSmallestEighthThatHoldsTheNeededSizeTheSameEveryTime)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    // Fine detail that changes from pixel to pixel, so that two decodings which differ at all are
    // likely to show it.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (x ^ y) % 256, (x * y / 64) % 256));
    const QString path = Path("photo.jpg");
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
    struct Case {
        QSize atLeast;
        QSize decoded;
    };
    // Both sides must be reached. For 600 x 500, 3/8 gives 600 x 450, wide enough but 50 pixels
    // too low, so 4/8 is taken.
    const Case cases[] = {
        {{}, {1600, 1200}},          // whole
        {{200, 150}, {200, 150}},    // 1/8
        {{201, 100}, {400, 300}},    // 2/8: 1/8 is a pixel too narrow
        {{600, 500}, {800, 600}},    // 4/8
        {{1500, 10}, {1600, 1200}},  // 7/8 is 1400 wide: whole
        {{3000, 3000}, {1600, 1200}}, // never larger than the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atLeast.width());
        // Each call uses a new reader, so the equality below cannot come from a result kept inside
        // one.
        const QImage first = TPictureReader(path).Read(c.atLeast);
        EXPECT_EQ(first.size(), c.decoded);
        EXPECT_EQ(TPictureReader(path).Read(c.atLeast), first);
    }
}

TEST_F(PictureReaderTest, FilesThatAreNoPictureOrCannotBeUsedSayWhatIsWrong)
{
    const QImage picture = Quarters({64, 48});
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    }
    ASSERT_TRUE(WriteHeif(Path("whole.heic"), picture, false));
    QFile heicFile(Path("whole.heic"));
    ASSERT_TRUE(heicFile.open(QIODevice::ReadOnly));
    const QByteArray heic = heicFile.readAll();

    // A JPEG whose frame header claims 60000 x 60000 pixels, with nothing behind it.
    QByteArray huge = jpeg;
    // Behind the two marker bytes come two of length and one of precision, so the height is at 5
    // and 6 and the width at 7 and 8, high byte first. 60000 is 0xEA60.
    const int sof = int(huge.indexOf(QByteArray("\xFF\xC0", 2)));
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(60000 >> 8);
    huge[sof + 6] = char(60000 & 0xFF);
    huge[sof + 7] = char(60000 >> 8);
    huge[sof + 8] = char(60000 & 0xFF);

    // A PNG whose header claims 200000 x 200000 pixels and that holds enough data to claim it:
    // more than any machine's memory.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    // The signature takes 8 bytes and the chunk's length 4, so the type starts at 12. The chunk's
    // CRC follows at 29, and the next chunk begins at 33.
    QByteArray ihdr = png.mid(12, 17); // "IHDR" and its 13 bytes
    // Width and height, counted from the start of the type. 200000 is 0x00030D40, high byte first.
    for (int at : {4, 8}) {
        ihdr[at] = char(0);
        ihdr[at + 1] = char(0x03);
        ihdr[at + 2] = char(0x0D);
        ihdr[at + 3] = char(0x40); // 200000
    }
    // The CRC covers the type and the data but not the length. It must be made anew, or the header
    // would be refused as damaged before its size mattered.
    const quint32 crc = Crc32(ihdr);
    QByteArray vast = png.left(12) + ihdr;
    for (int shift = 24; shift >= 0; shift -= 8)
        vast.append(char((crc >> shift) & 0xFF));
    vast += png.mid(33);
    // A mebibyte of zeros behind the picture, so that the file is not refused for having too
    // little data, as huge.jpg is.
    vast += QByteArray(1 << 20, '\0');

    QByteArray ico;
    {
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "ICO"));
    }

    const QString damaged = QStringLiteral("повреждена");
    const QString notAPicture = QStringLiteral("не является картинкой");
    const QString tooLarge = QStringLiteral("слишком велика: для неё не хватит памяти");
    const QString notOpened = QStringLiteral("который игра не открывает");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // The expected texts are parts of the messages. The PSD bytes contain zeros, so their length
    // of 14 is given explicitly; otherwise the string would end at the first zero.
    const Case cases[] = {
        {"text.jpg", QByteArray("Это не картинка, а письмо.\n"), notAPicture},
        {"empty.webp", QByteArray(), notAPicture},
        {"cut.heic", heic.left(heic.size() * 2 / 3), damaged},
        {"cut.jpg", jpeg.left(jpeg.size() * 2 / 3), damaged},
        {"huge.jpg", huge, QStringLiteral("в файле слишком мало данных для картинки 60000 × 60000")},
        {"vast.png", vast, tooLarge},
        {"icon.ico", ico, QStringLiteral("в формате ICO, который игра не открывает")},
        {"layers.psd", QByteArray("8BPS\0\1\0\0\0\0\0\0\0\3", 14), QStringLiteral("в формате PSD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Bytes(QString::fromLatin1(c.name), c.bytes);
        // The size asked for is larger than the 64 x 48 of the good picture, so a reduced decoding
        // cannot pass over the missing part.
        const QString message = Failure(path, {640, 480});
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        // Only a BMP is called one, and only the list of what opens names the others.
        if (!message.contains(notOpened))
            EXPECT_FALSE(message.contains(QStringLiteral("BMP"))) << message.toStdString();
        else
            EXPECT_TRUE(message.contains(QStringLiteral("BMP, PNG, JPEG, WebP, TIFF, GIF, HEIC, HEIF и AVIF")));
    }
    // The uncut HEIC has to be read, so the refusal of cut.heic is due to the cut.
    EXPECT_EQ(Failure(Path("whole.heic")), QString());
}
