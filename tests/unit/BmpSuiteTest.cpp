// The public BMP Suite (tests/data/bmpsuite, see its README) run through the picture reader:
// good images must look like their reference renderings, questionable ones must either look
// right or be refused with a message, bad ones must be refused or at least read safely.

#include "toolkit/PictureFile.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

const QString kSuite = QStringLiteral(QARVELO_BMPSUITE_DIR);

QStringList Images(const char* folder)
{
    return QDir(kSuite + '/' + folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
}

// A rendering in the suite (a PNG, or a BMP Qt reads right), as Qt reads it.
QImage Reference(const QString& name)
{
    QImage image(kSuite + '/' + name);
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// How far apart two neighbouring levels of a channel stored with `bits` bits lie on the 8-bit
// scale; 2 for channels as fine as 8 bits, allowing for the renderings' own rounding.
int LevelStep(int bits)
{
    const int top = (1 << std::min(bits, 8)) - 1;
    return std::max(2, (255 + top - 1) / top);
}

// Empty when the picture matches the reference within `tolerance` on each of red, green and
// blue (alpha aside), else where and how it differs.
std::string Mismatch(const TBitmap& picture, const QImage& reference, std::array<int, 3> tolerance)
{
    if (picture.Width() != reference.width() || picture.Height() != reference.height())
        return "size " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height());
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = picture.Pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int off[3] = {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))};
            for (int i = 0; i < 3; ++i)
                if (off[i] > tolerance[i])
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(i) +
                           " off by " + std::to_string(off[i]);
        }
    return {};
}

// A 2-bit picture of the suite dithers the reference to four shades of grey, drawn with the
// given palette colours from dark to light: each pixel must take one of them, and each 8 x 8
// block, read back as those shades, must be about as light as the reference there.
std::string TwoBitMismatch(const TBitmap& picture, const std::vector<QRgb>& colours, const QImage& reference)
{
    if (picture.Width() != reference.width() || picture.Height() != reference.height())
        return "size " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height());
    constexpr int kBlock = 8;
    constexpr int kMaxOff = 50; // dithering to four shades leaves up to 46 in a block
    int worst = 0;
    std::string where;
    for (int by = 0; by + kBlock <= reference.height(); by += kBlock)
        for (int bx = 0; bx + kBlock <= reference.width(); bx += kBlock) {
            int shade = 0, grey = 0;
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) {
                    const auto it = std::find(colours.begin(), colours.end(), picture.Pixel(x, y) | 0xFF000000);
                    if (it == colours.end())
                        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " not in the palette";
                    shade += 85 * int(it - colours.begin());
                    const QRgb r = reference.pixel(x, y);
                    grey += (2126 * qRed(r) + 7152 * qGreen(r) + 722 * qBlue(r)) / 10000; // the eye's weights
                }
            const int off = std::abs(shade - grey) / (kBlock * kBlock);
            if (off > worst) {
                worst = off;
                where = "block " + std::to_string(bx) + "," + std::to_string(by) + " off by " + std::to_string(off);
            }
        }
    return worst > kMaxOff ? where : std::string();
}

// The message LoadPictureFile refuses with, or "" when it loads; the picture goes to `loaded`.
QString Failure(const QString& path, TBitmap* loaded = nullptr)
{
    try {
        TBitmap picture = LoadPictureFile(path);
        if (loaded)
            *loaded = picture;
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(BmpSuiteTest, GoodImagesMatchTheirReferences)
{
    // Images that share another's rendering; the others have one of their own name.
    const std::map<QString, QString> shared = {
        {"pal1wb", "pal1"},         {"pal4rle", "pal4"},           {"pal8-0", "pal8"},
        {"pal8os2", "pal8"},        {"pal8rle", "pal8"},           {"pal8topdown", "pal8"},
        {"pal8v4", "pal8"},         {"pal8v5", "pal8"},            {"pal8nonsquare", "pal8nonsquare-e"},
        {"rgb16bfdef", "rgb16"},    {"rgb16-565pal", "rgb16-565"}, {"rgb24pal", "rgb24"},
        {"rgb32", "rgb24"},         {"rgb32bf", "rgb24"},          {"rgb32bfdef", "rgb24"},
    };
    const QStringList images = Images("g");
    ASSERT_FALSE(images.isEmpty()) << "no suite at " << kSuite.toStdString();
    for (const QString& file : images) {
        const QString name = file.chopped(4);
        const auto it = shared.find(name);
        const QImage reference =
            Reference(QStringLiteral("ref/") + (it != shared.end() ? it->second : name) + QStringLiteral(".png"));
        TBitmap picture;
        const QString failure = Failure(kSuite + QStringLiteral("/g/") + file, &picture);
        ASSERT_EQ(failure, QString()) << file.toStdString();
        EXPECT_EQ(Mismatch(picture, reference, {2, 2, 2}), "") << file.toStdString();
    }
}

TEST(BmpSuiteTest, BadImagesAreRefusedWithAMessageOrReadSafely)
{
    const QStringList images = Images("b");
    ASSERT_FALSE(images.isEmpty());
    for (const QString& file : images) {
        const QString path = kSuite + QStringLiteral("/b/") + file;
        TBitmap picture;
        const QString failure = Failure(path, &picture);
        if (failure.isEmpty())
            EXPECT_GT(picture.Width(), 0) << file.toStdString();
        else
            EXPECT_TRUE(failure.contains(path)) << file.toStdString() << ": " << failure.toStdString();
    }
}

TEST(BmpSuiteTest, QuestionableImagesLookRightOrAreRefused)
{
    enum Kind {
        Looks,   // like `reference`, each channel within one level of the precision it is stored with
        Holes,   // like `reference` where the stream gives pixels; those it skips take palette colour 0
        Solid,   // all one colour
        TwoBits, // four palette colours over the picture in shades of grey (dithered)
        Refused, // with a message naming the file and containing `reference`
    };
    struct Case {
        const char* name;
        Kind kind;
        const char* reference = nullptr; // a rendering in the suite, read by Qt; or the message
        std::array<int, 3> bits = {8, 8, 8};
        int tolerance = -1; // when the channels' precision does not tell it
        std::vector<QRgb> colours = {};
    };
    const char* const unsupported = "сжата способом, который игра не поддерживает";
    // The colours of the alpha images as stored: Qt reads the plain 8-bit one right.
    const char* const rgba = "q/rgba32-1.bmp";
    const Case cases[] = {
        {"pal1huffmsb", Refused, unsupported},
        {"pal1p1", Solid, nullptr, {}, 0, {qRgb(0x40, 0x40, 0xFF)}}, // one palette entry, all pixels on it
        {"pal2", TwoBits, nullptr, {}, 0, {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), qRgb(255, 255, 255)}},
        {"pal2color", TwoBits, nullptr, {}, 0, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}},
        {"pal4rlecut", Holes, "ref/pal4.png"},
        {"pal4rletrns", Holes, "ref/pal4.png"},
        {"pal8offs", Looks, "ref/pal8.png"},
        {"pal8os2-hs", Looks, "ref/pal8.png"},
        {"pal8os2-sz", Looks, "ref/pal8.png"},
        {"pal8os2sp", Looks, "ref/pal8.png"},
        {"pal8os2v2-16", Looks, "ref/pal8.png"},
        {"pal8os2v2-40sz", Looks, "ref/pal8.png"},
        {"pal8os2v2-sz", Looks, "ref/pal8.png"},
        {"pal8os2v2", Looks, "ref/pal8.png"},
        {"pal8oversizepal", Looks, "ref/pal8.png"},
        {"pal8rlecut", Holes, "ref/pal8.png"},
        {"pal8rletrns", Holes, "ref/pal8.png"},
        {"rgb16-231", Looks, "ref/rgb24.png", {2, 3, 1}},
        {"rgb16-3103", Looks, "ref/rgb24.png", {3, 10, 3}},
        {"rgb16faketrns", Looks, "ref/rgb16.png"},
        {"rgb24jpeg", Refused, unsupported},
        {"rgb24largepal", Looks, "ref/rgb24.png"},
        {"rgb24lprof", Looks, "ref/rgb24.png"}, // the linked profile is never opened
        {"rgb24png", Refused, unsupported},
        {"rgb24prof", Looks, "ref/rgb24.png"},
        // Its profile swaps red and green; its tone curve differs a little from sRGB's.
        {"rgb24prof2", Looks, "ref/rgb24.png", {}, 10},
        {"rgb24rle24", Refused, unsupported},
        {"rgb32-111110", Looks, "ref/rgb24.png", {11, 11, 10}},
        {"rgb32-7187", Looks, "ref/rgb24.png", {7, 18, 7}},
        {"rgb32-xbgr", Looks, "ref/rgb24.png"},
        {"rgb32fakealpha", Looks, "ref/rgb24.png"},
        {"rgb32h52", Looks, "ref/rgb24.png"},
        {"rgba16-1924", Looks, rgba, {1, 9, 2}},
        {"rgba16-4444", Looks, rgba, {4, 4, 4}},
        {"rgba16-5551", Looks, "ref/rgb16.png"},
        {"rgba32-1", Looks, rgba},
        {"rgba32-1010102", Looks, rgba, {10, 10, 10}},
        {"rgba32-2", Looks, rgba},
        {"rgba32-61754", Looks, rgba, {6, 17, 5}},
        {"rgba32-81284", Looks, rgba, {8, 12, 8}},
        {"rgba32abf", Looks, rgba},
        {"rgba32h56", Looks, rgba},
        {"rgba64", Refused, "с глубиной цвета 64 бит на точку, которую игра не поддерживает"},
    };
    std::set<QString> named;
    for (const Case& c : cases) {
        named.insert(QString::fromUtf8(c.name) + QStringLiteral(".bmp"));
        const QString path = kSuite + QStringLiteral("/q/") + c.name + QStringLiteral(".bmp");
        TBitmap picture;
        const QString failure = Failure(path, &picture);
        SCOPED_TRACE(c.name);
        if (c.kind == Refused) {
            EXPECT_TRUE(failure.contains(path) && failure.contains(QString::fromUtf8(c.reference)))
                << failure.toStdString();
            continue;
        }
        ASSERT_EQ(failure, QString());
        switch (c.kind) {
        case Looks: {
            std::array<int, 3> tolerance;
            for (std::size_t i = 0; i < 3; ++i)
                tolerance[i] = c.tolerance >= 0 ? c.tolerance : LevelStep(c.bits[i]);
            EXPECT_EQ(Mismatch(picture, Reference(c.reference), tolerance), "");
            break;
        }
        case Holes: {
            const QImage reference = Reference(c.reference);
            const QRgb hole = qRgb(0x80, 0x00, 0xFF); // the suite's palette colour 0
            int kept = 0, wrong = 0;
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) {
                    const QRgb p = picture.Pixel(x, y) | 0xFF000000;
                    kept += p == reference.pixel(x, y);
                    wrong += p != reference.pixel(x, y) && p != hole;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(kept, reference.width() * reference.height() / 2);
            break;
        }
        case Solid: {
            QImage solid(picture.Width(), picture.Height(), QImage::Format_RGB32);
            solid.fill(c.colours.front());
            EXPECT_EQ(Mismatch(picture, solid, {0, 0, 0}), "");
            break;
        }
        case TwoBits:
            EXPECT_EQ(TwoBitMismatch(picture, c.colours, Reference("ref/rgb24.png")), "");
            break;
        case Refused:
            break;
        }
    }
    // Every questionable image has its verdict above.
    for (const QString& file : Images("q"))
        EXPECT_TRUE(named.count(file)) << file.toStdString() << " has no verdict";
}
