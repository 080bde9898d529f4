/*
 * Writes small picture files into a temporary folder, loads them with LoadPictureFile and compares
 * either the pixels or the message of the Exception it throws. BMPs come from BmpFields through
 * MakeBmp, which lets a single header field be wrong while the rest stays consistent, or from Qt's
 * own writers through Save. Pixels flattens a loaded bitmap into a list from the top row down, so
 * one expected list serves files stored in different row orders. ScaleChannel, which turns a
 * colour channel of some bit width into 0..255, is also tested on its own.
 */
#include "toolkit/PictureFile.h"

#include "toolkit/BmpDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Low byte first, as BMP stores its numbers; bits above the sixteenth are dropped.
void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// The wide parameter takes both a negative height and a full 32-bit mask. A height of -2 comes out
// as FE FF FF FF, a mask of 0xFF000000 as 00 00 00 FF.
void Put32(QByteArray& b, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A BMP put together byte by byte, so that every header field can be what a test needs.
struct BmpFields {
    // Decides the layout MakeBmp writes: 12 gives the short header with 16-bit sizes, other values
    // start with the 40-byte fields and are filled up with zeros.
    int headerSize = 40;
    qint64 width = 2;
    qint64 height = 2; // negative: top-down
    int bits = 24;
    quint32 compression = 0;
    QByteArray headerMasks; // inside headers of 52 bytes and more
    QByteArray table;   // masks and palette, right after the header
    QByteArray pixels;
    qint64 offBits = -1; // -1: right after the table
};

// Nothing is checked or corrected here, so a test can describe a file that contradicts itself.
// Rows in pixels must already be padded and in the order the height's sign calls for.
QByteArray MakeBmp(const BmpFields& s)
{
    QByteArray header;
    Put32(header, s.headerSize);
    if (s.headerSize == 12) {
        Put16(header, int(s.width));
        Put16(header, int(s.height));
        Put16(header, 1);
        Put16(header, s.bits);
    } else {
        Put32(header, s.width);
        Put32(header, s.height);
        Put16(header, 1);
        Put16(header, s.bits);
        Put32(header, s.compression);
        // The size of the pixel data as it really is, even when width and height claim far more.
        Put32(header, s.pixels.size());
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, 0); // colours used: all the depth allows
        Put32(header, 0);
        // The masks start at byte 40 of the header, and the loop below fills the rest. With four
        // masks and a headerSize of 124, that is 56 bytes and then 68 zeros.
        header += s.headerMasks;
        while (header.size() < s.headerSize)
            header.append('\0');
    }
    // 14 is the length of the file header written below. A plain 24-bit file has its pixels at 14
    // + 40 = 54; one with 256 palette entries at 14 + 40 + 1024 = 1078.
    const qint64 offBits = s.offBits >= 0 ? s.offBits : 14 + header.size() + s.table.size();
    QByteArray file("BM");
    Put32(file, 14 + header.size() + s.table.size() + s.pixels.size());
    Put32(file, 0);
    Put32(file, offBits);
    return file + header + s.table + s.pixels;
}

// Entries are blue, green, red, with a fourth zero byte in palettes. With an entrySize of 3 the
// same bytes are 24-bit pixels, which is how Rows24 uses it.
QByteArray Palette(const std::vector<QRgb>& colours, int entrySize = 4)
{
    QByteArray p;
    for (QRgb c : colours) {
        p.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (entrySize == 4)
            p.append('\0');
    }
    return p;
}

// 2 x 2, bottom row first: red, green / blue, white on top.
QByteArray Rows24(bool topDown)
{
    // Two pixels take 6 bytes, and BMP rows are padded to a multiple of 4, hence the two zeros.
    QByteArray bottom = Palette({qRgb(255, 0, 0), qRgb(0, 255, 0)}, 3) + QByteArray(2, '\0');
    QByteArray top = Palette({qRgb(0, 0, 255), qRgb(255, 255, 255)}, 3) + QByteArray(2, '\0');
    return topDown ? top + bottom : bottom + top;
}

// Reads row by row from the top and clears the alpha byte, so that a file's alpha cannot make
// equal colours compare as different.
std::vector<QRgb> Pixels(const TBitmap& b)
{
    std::vector<QRgb> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(b.Pixel(x, y) & 0x00FFFFFF);
    return out;
}

class PictureFileTest : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // loads the path. Writing the same name again replaces the earlier file.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The format is passed explicitly and wins over the name's ending, so a PNG can be stored
    // under a .bmp name.
    QString Save(const QString& name, const QImage& image, const char* format)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // The message of the exception LoadPictureFile throws, or "" when it loads.
    static QString Failure(const QString& path)
    {
        // Only Exception is caught. Any other type leaves the function and fails the test by
        // itself.
        try {
            LoadPictureFile(path);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    // Each test gets its own folder, removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

// Colours as Pixels() gives them, without alpha.
constexpr QRgb kRedRgb = 0xFF0000, kGreenRgb = 0x00FF00, kBlueRgb = 0x0000FF, kWhiteRgb = 0xFFFFFF;

// The red, black and blue points sit so that a picture mirrored or upside down differs. Five
// pixels a row also force row padding in a BMP: 5 bytes become 8 at 8 bits, and 1 byte becomes 4
// in mono. The threshold dither keeps the converted white areas free of scattered dots.
QImage Sample(QImage::Format format)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(kWhiteRgb);
    image.setPixel(0, 0, kRedRgb);
    image.setPixel(4, 2, kBlueRgb);
    image.setPixel(2, 1, qRgb(0, 0, 0));
    return format == QImage::Format_Mono || format == QImage::Format_Indexed8
               ? image.convertToFormat(format, Qt::ThresholdDither)
               : image.convertToFormat(format);
}

} // namespace

TEST_F(PictureFileTest, WrittenBmpsOfEveryDepthLoadWithTheirPixels)
{
    struct Case {
        const char* name;
        QImage::Format format;
    };
    const Case cases[] = {
        {"rgb32.bmp", QImage::Format_RGB32},
        {"argb32.bmp", QImage::Format_ARGB32},
        {"indexed8.bmp", QImage::Format_Indexed8},
        {"mono.bmp", QImage::Format_Mono},
    };
    for (const Case& c : cases) {
        // The comparison is with the converted image, not with the colours Sample started from,
        // because mono can keep only two of them.
        const QImage image = Sample(c.format);
        const TBitmap loaded = LoadPictureFile(Save(c.name, image, "BMP"));
        EXPECT_EQ(Pixels(loaded), Pixels(TBitmap::FromImage(image))) << c.name;
    }
}

TEST_F(PictureFileTest, HandMadeHeadersAndCodingsLoad)
{
    // All five files below hold this same picture, so a single expectation covers the different
    // headers and row orders.
    const std::vector<QRgb> quad = {kBlueRgb, kWhiteRgb, kRedRgb, kGreenRgb}; // top row first
    BmpFields bottomUp;
    bottomUp.pixels = Rows24(false);
    BmpFields topDown;
    // A negative height means that the first stored row is the top one, so Rows24 swaps its rows
    // to match.
    topDown.height = -2;
    topDown.pixels = Rows24(true);
    BmpFields core;
    // In this header width and height are 16-bit numbers, and there is no compression field.
    core.headerSize = 12;
    core.pixels = Rows24(false);
    BmpFields v5;
    // The fields past the first 40 bytes stay zero; they must not disturb a plain 24-bit picture,
    // and the pixels must be looked for after all 124 bytes.
    v5.headerSize = 124;
    v5.pixels = Rows24(false);
    // 32 bits with masks in the unusual order red low, blue high.
    BmpFields masks;
    masks.bits = 32;
    // With a 40-byte header, compression 3 means that three masks follow the header, which is why
    // they go into table.
    masks.compression = 3;
    Put32(masks.table, 0x000000FF);
    Put32(masks.table, 0x0000FF00);
    Put32(masks.table, 0x00FF0000);
    // Stored bottom row first: red, green, then blue, white. Red becomes 0x000000FF and blue
    // 0x00FF0000, so a loader that ignored the masks would swap the two. Rows of 32-bit pixels
    // need no padding.
    for (QRgb c : {kRedRgb, kGreenRgb, kBlueRgb, kWhiteRgb})
        Put32(masks.pixels, qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));

    for (const BmpFields* fields : {&bottomUp, &topDown, &core, &v5, &masks}) {
        const QString path = Write("hand.bmp", MakeBmp(*fields));
        EXPECT_EQ(Pixels(LoadPictureFile(path)), quad) << fields->headerSize << " " << fields->bits;
    }
}

TEST_F(PictureFileTest, RunLengthPicturesDecodeAndSkippedPixelsTakeColourZero)
{
    // 4 x 3 with RLE8: two runs on the bottom row, then a move by two to the right and one row
    // up, which skips the middle row's rest and lands on the top row, a literal run of three
    // clipped at the right edge, and the end marker.
    BmpFields rle8;
    rle8.width = 4;
    rle8.height = 3;
    rle8.bits = 8;
    rle8.compression = 1;
    // The 4 named colours and 252 zero entries make the 256 that a zero "colours used" field
    // promises at 8 bits.
    rle8.table = Palette({kBlueRgb, kRedRgb, kGreenRgb, kWhiteRgb}) + QByteArray(252 * 4, '\0');
    // In a run the first byte is the count and the second the palette index. After the end of the
    // bottom row the position is x = 0 in the middle row; the move leads to x = 2 in the top row,
    // where whites land at 2 and 3 and the one at 4 falls outside.
    rle8.pixels = QByteArray::fromHex("0201" "0202" "0000"   // bottom: red red green green
                                      "0002" "0201"          // move right 2, up 1
                                      "0003" "030303" "00"   // literal white x3, padded
                                      "0001");               // end of picture
    const TBitmap picture = LoadPictureFile(Write("rle8.bmp", MakeBmp(rle8)));
    const std::vector<QRgb> expected = {
        kBlueRgb, kBlueRgb, kWhiteRgb, kWhiteRgb,  // top: from x = 2, the third white clipped
        kBlueRgb, kBlueRgb, kBlueRgb, kBlueRgb,    // middle: skipped
        kRedRgb, kRedRgb, kGreenRgb, kGreenRgb,    // bottom
    };
    EXPECT_EQ(Pixels(picture), expected);

    // RLE4: two pixels per byte, alternating within a run.
    BmpFields rle4;
    rle4.width = 4;
    rle4.height = 1;
    rle4.bits = 4;
    rle4.compression = 2;
    // 4 + 12 entries, the 16 that 4 bits can address.
    rle4.table = Palette({kBlueRgb, kRedRgb, kGreenRgb, kWhiteRgb}) + QByteArray(12 * 4, '\0');
    // 03 12 is three pixels alternating between indexes 1 and 2: red, green, red. 01 30 is one
    // pixel of index 3, white, and 00 01 ends the picture.
    rle4.pixels = QByteArray::fromHex("0312" "0130" "0001");
    EXPECT_EQ(Pixels(LoadPictureFile(Write("rle4.bmp", MakeBmp(rle4)))),
              (std::vector<QRgb> {kRedRgb, kGreenRgb, kRedRgb, kWhiteRgb}));
}

// Each damaged file differs from a good one in one respect, and the message must name that fault
// and the path.
TEST_F(PictureFileTest, DamagedOrAbsurdFilesAreRefusedWithAMessage)
{
    BmpFields good;
    good.width = 64;
    good.height = 64;
    // A row is 64 * 3 = 192 bytes, already a multiple of 4, so no padding is needed. The whole
    // file is 54 + 12288 = 12342 bytes.
    good.pixels = QByteArray(64 * 64 * 3, '\x7f');
    const QByteArray whole = MakeBmp(good);

    BmpFields pastEnd = good;
    // Points 10 bytes beyond the end of the file.
    pastEnd.offBits = whole.size() + 10;

    BmpFields absurd = good;
    absurd.width = 100000;
    absurd.height = 100000;
    // Almost no data stands behind the claimed size, yet the expected message is that the picture
    // is too large, not that it is damaged: the size has to be judged before the data is missed.
    absurd.pixels = QByteArray(16, '\0');

    BmpFields gigabyte = absurd;
    // 16384 * 16384 pixels of 4 bytes are exactly 2^30 bytes, so the limit must refuse this much
    // too.
    gigabyte.width = 16384;
    gigabyte.height = 16384;
    gigabyte.bits = 32;

    BmpFields rleCut;
    rleCut.width = 4;
    rleCut.height = 2;
    rleCut.bits = 8;
    rleCut.compression = 1;
    rleCut.table = Palette({kBlueRgb, kRedRgb}) + QByteArray(254 * 4, '\0');
    // The first row is complete: four pixels of index 1, then the end of the row. The last byte is
    // a count whose index is missing.
    rleCut.pixels = QByteArray::fromHex("0401" "0000" "02"); // breaks off in the second row

    BmpFields oddHeader = good;
    oddHeader.headerSize = 66;

    BmpFields deep = good;
    deep.bits = 64;

    BmpFields jpegInside = good;
    jpegInside.compression = 4;

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // The first cut loses 100 bytes of pixels. The second leaves 20 bytes, the 14 of the file
    // header and only 6 of the next, so it still begins like a BMP and counts as damaged rather
    // than as no picture.
    const std::vector<Case> cases = {
        {"cut.bmp", whole.left(whole.size() - 100), "повреждена"},
        {"cut-header.bmp", whole.left(20), "повреждена"},
        {"offset.bmp", MakeBmp(pastEnd), "повреждена"},
        {"rle-cut.bmp", MakeBmp(rleCut), "повреждена"},
        {"absurd.bmp", MakeBmp(absurd), "слишком велика"},
        {"gigabyte.bmp", MakeBmp(gigabyte), "слишком велика"},
        {"odd-header.bmp", MakeBmp(oddHeader), "не является картинкой BMP"},
        {"jpeg-inside.bmp", MakeBmp(jpegInside), "сжата способом, который игра не поддерживает"},
        {"deep.bmp", MakeBmp(deep), "с глубиной цвета 64 бит на точку, которую игра не поддерживает"},
        // Named .bmp but no BMP: not called one.
        {"text.bmp", QByteArray("Это не картинка\r\n"), "не является картинкой"},
        {"empty.bmp", QByteArray(), "не является картинкой"},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.name, c.bytes);
        const QString message = Failure(path);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << c.name;
    }
    // The untouched file has to load, which shows that the refusals above come from the changes
    // made to it.
    EXPECT_EQ(Failure(Write("whole.bmp", whole)), QString());
}

// The whole message is compared, so a missing file and a folder must be reported alike.
TEST_F(PictureFileTest, MissingFilesAndFoldersCannotBeRead)
{
    for (const QString& path : {dir.filePath("nowhere.bmp"), dir.path()})
        EXPECT_EQ(Failure(path), QStringLiteral("Не удается прочитать картинку %1").arg(path));
}

TEST_F(PictureFileTest, PngAndJpegAreRecognisedByTheirContent)
{
    const QImage image = Sample(QImage::Format_RGB32);
    // A PNG under a .bmp name: loading by the name's ending would fail here.
    const TBitmap png = LoadPictureFile(Save("picture.bmp", image, "PNG"));
    EXPECT_EQ(Pixels(png), Pixels(TBitmap::FromImage(image)));
    // JPEG changes colours slightly, so only the size is compared.
    const TBitmap jpeg = LoadPictureFile(Save("photo.jpg", image.scaled(40, 30), "JPEG"));
    EXPECT_EQ(jpeg.Width(), 40);
    EXPECT_EQ(jpeg.Height(), 30);
}

// Qt's reader takes a name ending in "@2x" for artwork of a dense screen, which a painter draws at
// half its size: a player's photo of that name (a screenshot, say) is still just its pixels.
TEST_F(PictureFileTest, APictureNamedForADenseScreenIsJustItsPixels)
{
    const QImage image = Sample(QImage::Format_RGB32);
    for (const char* name : {"shot@2x.png", "shot@3x.jpg"}) {
        const TBitmap picture = LoadPictureFile(Save(name, image, QByteArray(name).endsWith("png") ? "PNG" : "JPEG"));
        // A ratio of 2 or 3 would make a painter draw the picture smaller than its pixel count.
        EXPECT_EQ(picture.Image().devicePixelRatio(), 1) << name;
        EXPECT_EQ(picture.Width(), image.width()) << name;
    }
}

// The level is value * 255 / (2^bits - 1), rounded to the nearest. For 5 bits, 16 * 255 / 31 =
// 131.6 gives 132; for 10 bits, 2 gives 0.499 and so 0, while 3 gives 0.748 and so 1. At 32 bits
// the product with 255 no longer fits in 32 bits, so those rows need wider arithmetic.
TEST(ScaleChannelTest, EveryWidthReachesBothEndsAndRoundsToTheNearestLevel)
{
    struct Case {
        int bits;
        std::uint32_t value;
        int level;
    };
    const Case cases[] = {
        {1, 0, 0},          {1, 1, 255},
        {4, 0, 0},          {4, 15, 255},         {4, 8, 136},
        {5, 0, 0},          {5, 31, 255},         {5, 16, 132},   {5, 1, 8},
        {6, 0, 0},          {6, 63, 255},         {6, 31, 125},   {6, 32, 130},
        {8, 0, 0},          {8, 255, 255},        {8, 128, 128},
        {10, 0, 0},         {10, 1023, 255},      {10, 2, 0},     {10, 3, 1},     {10, 511, 127}, {10, 512, 128},
        {11, 0, 0},         {11, 2047, 255},      {11, 1000, 125},
        {16, 0, 0},         {16, 65535, 255},     {16, 128, 0},   {16, 129, 1},   {16, 32767, 127}, {16, 32768, 128},
        {32, 0, 0},         {32, 0xFFFFFFFF, 255}, {32, 0x80000000, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleChannel(c.value, c.bits), c.level) << c.bits << " bits, value " << c.value;
}

TEST_F(PictureFileTest, BitFieldPicturesShowTheirColoursExactly)
{
    // Gives masks as the file's bytes, in the order red, green, blue and, where there is one,
    // alpha.
    auto masks = [](std::initializer_list<quint32> list) {
        QByteArray bytes;
        for (quint32 m : list)
            Put32(bytes, m);
        return bytes;
    };
    // One row of four pixels: each case stores white, black, a middle grey and pure red.
    struct Case {
        const char* name;
        int headerSize;
        int bits;
        quint32 compression;
        // Headers of 52 and 124 bytes carry the masks inside, at byte 40; a 40-byte header has
        // them behind it, in table. Each case with masks fills just one of the two.
        QByteArray headerMasks;
        QByteArray table;
        std::vector<quint32> pixels;
        std::vector<QRgb> expected;
    };
    auto rgb = [](int r, int g, int b) { return qRgb(r, g, b) & 0x00FFFFFF; }; // as Pixels() gives them
    // A half-way value of 8, 10, 11 or 16 bits comes out as 128: 512 of 1023 is 127.6, 1024 of
    // 2047 is 127.56. Only 5 and 6 bits are too coarse, so those cases state their own grey.
    const QRgb grey = rgb(128, 128, 128);
    const std::vector<QRgb> wbgr = {kWhiteRgb, 0, grey, kRedRgb};
    // In 5-6-5, 0x8410 holds 16, 32 and 16, which scale to 132, 130 and 132. In the last case the
    // white has alpha 0 and the black alpha 255, so using alpha in either direction would show.
    const Case cases[] = {
        // No masks: 5-5-5, the top bit ignored; 15 of 31 levels is 123.
        {"16 bits, plain", 40, 16, 0, {}, {}, {0x7FFF, 0x8000, 0x3DEF, 0xFC00}, {kWhiteRgb, 0, rgb(123, 123, 123), kRedRgb}},
        {"16 bits, 5-6-5", 40, 16, 3, {}, masks({0xF800, 0x07E0, 0x001F}), {0xFFFF, 0, 0x8410, 0xF800},
         {kWhiteRgb, 0, rgb(132, 130, 132), kRedRgb}},
        // Alpha in the top bits of a V5 header must not darken or hide anything.
        {"32 bits, 10-10-10 and alpha", 124, 32, 3, masks({0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}), {},
         {0x3FFFFFFF, 0xC0000000, 0x20080200, 0x7FF00000}, wbgr},
        {"32 bits, 11-11-10", 40, 32, 3, {}, masks({0xFFE00000, 0x001FFC00, 0x000003FF}),
         {0xFFFFFFFF, 0, 0x80100200, 0xFFE00000}, wbgr},
        {"32 bits, 16-bit green", 52, 32, 3, masks({0xFF000000, 0x00FFFF00, 0x000000FF}), {},
         {0xFFFFFFFF, 0, 0x80800080, 0xFF000000}, wbgr},
        {"32 bits, alpha bit fields", 40, 32, 6, {}, masks({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
         {0x00FFFFFF, 0xFF000000, 0x55808080, 0x00FF0000}, wbgr},
    };
    for (const Case& c : cases) {
        BmpFields f;
        f.headerSize = c.headerSize;
        // Four pixels take 8 bytes at 16 bits and 16 bytes at 32, both multiples of 4, so the row
        // needs no padding.
        f.width = 4;
        f.height = 1;
        f.bits = c.bits;
        f.compression = c.compression;
        f.headerMasks = c.headerMasks;
        f.table = c.table;
        for (quint32 p : c.pixels)
            c.bits == 16 ? Put16(f.pixels, int(p)) : Put32(f.pixels, p);
        const QString path = Write("fields.bmp", MakeBmp(f));
        EXPECT_EQ(Pixels(LoadPictureFile(path)), c.expected) << c.name;
    }
}

TEST_F(PictureFileTest, BrokenColourMasksAreRefusedWithAReason)
{
    // A 2 x 2 picture with just enough pixel data, 8 bytes at 16 bits and 16 at 32, so that the
    // masks are the only thing to complain about.
    auto fields = [](int bits, std::initializer_list<quint32> masks) {
        BmpFields f;
        f.bits = bits;
        f.compression = 3;
        for (quint32 m : masks)
            Put32(f.table, m);
        f.pixels = QByteArray(2 * 2 * bits / 8, '\xff');
        return f;
    };
    BmpFields noMasks = fields(16, {}); // the pixels follow the header at once
    struct Case {
        const char* name;
        BmpFields fields;
        const char* reason;
    };
    // Each set breaks one rule. 0xF800 and 0x0FE0 share bit 11; 0x1F0000 lies wholly above the 16
    // bits of a pixel; 0xF00F has a gap, which blue's 0x0FF0 fills without overlapping it.
    const Case cases[] = {
        {"no masks", noMasks, "нет масок цветов"},
        {"all zero", fields(32, {0, 0, 0}), "маска красного цвета пуста"},
        {"no blue", fields(16, {0xFF00, 0x00FF, 0}), "маска синего цвета пуста"},
        {"overlap", fields(16, {0xF800, 0x0FE0, 0x001F}), "маски цветов перекрываются"},
        {"too wide", fields(16, {0x1F0000, 0x07E0, 0x001F}), "маска красного цвета выходит за 16 бит точки"},
        {"in pieces", fields(32, {0xFF0000, 0xF00F, 0x0FF0}), "маска зеленого цвета разорвана на части"},
    };
    for (const Case& c : cases) {
        const QString path = Write("masks.bmp", MakeBmp(c.fields));
        // The full text is compared, so the reason must name the right colour. Both arguments go
        // into one arg call, so a percent sign in the path is not taken for a placeholder.
        EXPECT_EQ(Failure(path), QStringLiteral("Картинка %1 повреждена: %2").arg(path, QString::fromUtf8(c.reason)))
            << c.name;
    }
}
