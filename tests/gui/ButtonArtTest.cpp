#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "res/ButtonArt.h"
#include "res/GlyphState.h"
#include "res/TitleArt.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(ButtonArt, EveryGlyphHasItsSizeAndCoversItsRectangle)
{
    ASSERT_EQ(ButtonArtTable().size(), 25u);
    QSet<QString> names;
    for (const TButtonArtEntry& entry : ButtonArtTable()) {
        const QString name = QLatin1String(entry.name);
        SCOPED_TRACE(name.toStdString());
        names.insert(name);
        const QRgb transparent = ButtonTransparentColor(name).rgb() & 0x00FFFFFFu;
        EXPECT_EQ(transparent, entry.transparent.rgb() & 0x00FFFFFFu);
        for (int state = 0; state < GlyphStateCount; ++state) {
            const TBitmap glyph = ButtonGlyph(name, state);
            ASSERT_EQ(QSize(glyph.Width(), glyph.Height()), entry.Glyph());
            int hits = 0;
            for (int y = 0; y < glyph.Height(); ++y)
                for (int x = 0; x < glyph.Width(); ++x)
                    hits += (glyph.Pixel(x, y) & 0x00FFFFFFu) == transparent;
            EXPECT_EQ(hits, 0) << "state " << state;
        }
    }
    EXPECT_EQ(names.size(), 25);
}

TEST(ButtonArt, SizesAndColoursFollowTheWindowLayout)
{
    struct Case {
        const char* name;
        QSize button;
        QSize glyph;
        QRgb transparent;
    };
    const Case cases[] = {
        {"GraphButtonQuit", {73, 42}, {73, 40}, qRgb(0, 128, 0)},
        {"GraphButtonIcon", {36, 36}, {36, 36}, qRgb(128, 128, 128)},
        {"GraphButtonMinimize", {35, 33}, {35, 33}, qRgb(128, 128, 128)},
        {"GraphButtonClose", {35, 33}, {35, 33}, qRgb(128, 128, 128)},
        {"GraphButtonLoad", {134, 40}, {134, 40}, qRgb(0, 128, 0)},
        {"GraphButtonRotate", {54, 40}, {54, 40}, qRgb(0, 128, 0)},
        {"GraphButtonLevelNormal", {46, 40}, {46, 40}, qRgb(0, 128, 0)},
        {"GraphButtonEnd", {35, 33}, {35, 33}, qRgb(0, 128, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = ButtonArtTable();
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const TButtonArtEntry& s) { return QLatin1String(s.name) == QLatin1String(c.name); });
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->bounds.size(), c.button);
        EXPECT_EQ(it->Glyph(), c.glyph);
        EXPECT_EQ(ButtonTransparentColor(QLatin1String(c.name)), QColor(c.transparent));
    }
}

TEST(ButtonArt, StatesOfOneButtonDiffer)
{
    for (const TButtonArtEntry& entry : ButtonArtTable()) {
        SCOPED_TRACE(entry.name);
        for (int a = 0; a < GlyphStateCount; ++a)
            for (int b = a + 1; b < GlyphStateCount; ++b)
                EXPECT_FALSE(ButtonGlyph(QLatin1String(entry.name), a) == ButtonGlyph(QLatin1String(entry.name), b))
                    << a << " and " << b;
    }
}

TEST(ButtonArt, UnknownButtonIsAnError)
{
    EXPECT_THROW(ButtonGlyph(QStringLiteral("GraphButtonNowhere"), gsReleased), std::exception);
    EXPECT_THROW(ButtonGlyph(QStringLiteral("GraphButtonGame"), GlyphStateCount), std::exception);
}

// For a screen of high density every glyph carries a copy drawn at the screen's ratio: the glyph
// itself stays as it is, and the copy is the same face drawn with the finer pixels (its one-pixel
// outline two device pixels wide at ratio 2, its label and pictogram not mere doubled pixels),
// still without a pixel of the transparent colour.
TEST(ButtonArt, SharperGlyphsAreDrawnAtTheScreensRatio)
{
    for (qreal ratio : {2.0, 1.5}) {
        for (const TButtonArtEntry& entry : ButtonArtTable()) {
            const QString name = QLatin1String(entry.name);
            SCOPED_TRACE(entry.name);
            int finer = 0; // 2 x 2 blocks that are not one colour
            for (int state = 0; state < GlyphStateCount; ++state) {
                const TBitmap glyph = ButtonGlyph(name, state, ratio);
                const TBitmap plain = ButtonGlyph(name, state);
                ASSERT_EQ(glyph, plain);
                const QImage& sharp = glyph.Device();
                ASSERT_EQ(sharp.devicePixelRatio(), ratio);
                ASSERT_EQ(sharp.size(), QSize(DevicePixels(plain.Width(), ratio), DevicePixels(plain.Height(), ratio)));
                const QRgb key = entry.transparent.rgb() & 0x00FFFFFFu;
                const QRgb outline = plain.Pixel(0, 0);
                for (int y = 0; y < sharp.height(); ++y)
                    for (int x = 0; x < sharp.width(); ++x) {
                        ASSERT_NE(sharp.pixel(x, y) & 0x00FFFFFFu, key) << x << "," << y;
                        const bool ring = x < 2 || y < 2 || x >= sharp.width() - 2 || y >= sharp.height() - 2;
                        if (ratio == 2 && ring) {
                            ASSERT_EQ(sharp.pixel(x, y), outline) << x << "," << y;
                        }
                        if (ratio == 2 && x % 2 == 0 && y % 2 == 0) {
                            finer += sharp.pixel(x, y) != sharp.pixel(x + 1, y + 1)
                                || sharp.pixel(x + 1, y) != sharp.pixel(x, y + 1);
                        }
                    }
            }
            if (ratio == 2) {
                EXPECT_GT(finer, 20);
            }
        }
    }
}

TEST(TitleArt, PictureAndIconHaveTheirSizes)
{
    const QImage title = TitlePicture();
    EXPECT_EQ(title.size(), QSize(258, 32));
    EXPECT_FALSE(title.hasAlphaChannel());
    // The word is there: some yellow on the panel colour.
    int yellow = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) {
            const QColor c = title.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 120;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(title.pixelColor(0, 0), QColor(0, 102, 102));

    // Drawn for a screen of device pixel ratio 2: twice the pixels, the same look.
    const QImage sharp = TitlePicture(2);
    EXPECT_EQ(sharp.size(), QSize(516, 64));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(sharp.pixelColor(0, 0), QColor(0, 102, 102));
    int sharpYellow = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x) {
            const QColor c = sharp.pixelColor(x, y);
            sharpYellow += c.red() > 200 && c.green() > 200 && c.blue() < 120;
        }
    EXPECT_GT(sharpYellow, 3 * yellow);

    const QIcon icon = ApplicationIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(128, 128)));
    const QImage piece = ApplicationIconImage(64);
    EXPECT_EQ(qAlpha(piece.pixel(0, 63)), 0); // a corner outside the piece
    EXPECT_EQ(qAlpha(piece.pixel(32, 40)), 255);
}

// The window places its buttons and the artwork draws their pictures from one table: the real
// window's buttons must get pictures of exactly their size, covering it.
using ButtonArtInWindow = MainWindowFixture;

TEST_F(ButtonArtInWindow, EveryButtonHasArtworkOfItsLayoutSize)
{
    QSet<QString> inWindow;
    for (TGraphButton* button : form->findChildren<TGraphButton*>()) {
        SCOPED_TRACE(button->Name.toStdString());
        inWindow.insert(button->Name);
        QSize expected = button->BoundsRect().size();
        // The exit button is 2 px taller than its pictures, which it draws one pixel down.
        if (button->Name == QLatin1String("GraphButtonQuit"))
            expected -= QSize(0, 2);
        const QRgb transparent = button->TransparentColor().rgb() & 0x00FFFFFFu;
        for (int state = 0; state < GlyphStateCount; ++state) {
            const TBitmap* glyph = button->GetGlyph(state);
            ASSERT_NE(glyph, nullptr);
            EXPECT_EQ(glyph->Width(), expected.width()) << "state " << state;
            EXPECT_EQ(glyph->Height(), expected.height()) << "state " << state;
            int holes = 0;
            for (int y = 0; y < glyph->Height(); ++y)
                for (int x = 0; x < glyph->Width(); ++x)
                    holes += (glyph->Pixel(x, y) & 0x00FFFFFFu) == transparent;
            EXPECT_EQ(holes, 0) << "state " << state;
        }
    }
    QSet<QString> inTable;
    for (const TButtonArtEntry& entry : ButtonArtTable())
        inTable.insert(QLatin1String(entry.name));
    const QStringList onlyWindow = QSet(inWindow).subtract(inTable).values();
    const QStringList onlyTable = QSet(inTable).subtract(inWindow).values();
    EXPECT_TRUE(onlyWindow.isEmpty() && onlyTable.isEmpty())
        << "buttons without artwork: " << onlyWindow.join(' ').toStdString()
        << "; artwork without a button: " << onlyTable.join(' ').toStdString();
}
