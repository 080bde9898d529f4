#include "res/ButtonArt.h"
#include "res/DefaultGlyphs.h"
#include "res/GlyphState.h"
#include "res/TitleArt.h"

#include <QFont>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The panels the buttons sit on, so the sheet shows them as the window does.
QColor BackdropOf(const TButtonArtEntry& entry)
{
    const QString name = QLatin1String(entry.name);
    if (name == QLatin1String("GraphButtonIcon"))
        return QColor(0, 120, 120);
    if (name == QLatin1String("GraphButtonMinimize") || name == QLatin1String("GraphButtonClose"))
        return QColor(0, 126, 126);
    if (entry.picture == TArtPicture::Label)
        return QColor(0, 96, 96);
    return QColor(0, 120, 120);
}

} // namespace

TEST(ButtonArt, EveryGlyphHasItsSizeAndCoversItsRectangle)
{
    ASSERT_EQ(ButtonArtTable().size(), 23u);
    QSet<QString> names;
    for (const TButtonArtEntry& entry : ButtonArtTable()) {
        const QString name = QLatin1String(entry.name);
        SCOPED_TRACE(name.toStdString());
        names.insert(name);
        const QRgb transparent = ButtonTransparentColor(name).rgb() & 0x00FFFFFFu;
        EXPECT_EQ(transparent, entry.transparent & 0x00FFFFFFu);
        for (int state = 0; state < GlyphStateCount; ++state) {
            const TBitmap glyph = ButtonGlyph(name, state);
            ASSERT_EQ(QSize(glyph.Width(), glyph.Height()), entry.glyph);
            int hits = 0;
            for (int y = 0; y < glyph.Height(); ++y)
                for (int x = 0; x < glyph.Width(); ++x)
                    hits += (glyph.Pixel(x, y) & 0x00FFFFFFu) == transparent;
            EXPECT_EQ(hits, 0) << "state " << state;
        }
    }
    EXPECT_EQ(names.size(), 23);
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
        EXPECT_EQ(it->button, c.button);
        EXPECT_EQ(it->glyph, c.glyph);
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

    const QIcon icon = ApplicationIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage piece = ApplicationIconImage(64);
    EXPECT_EQ(qAlpha(piece.pixel(0, 63)), 0); // a corner outside the piece
    EXPECT_EQ(qAlpha(piece.pixel(32, 40)), 255);
}

// Writes every glyph of every button, the default glyphs, the title and the icon into one
// picture in the build folder, for a look by eye.
TEST(ButtonArt, WritesContactSheet)
{
    constexpr int kMargin = 8, kNameWidth = 190, kGap = 10, kRowGap = 8;
    const auto table = ButtonArtTable();
    constexpr int kHeading = 18;
    int cell = 0;
    int height = kMargin + kHeading;
    for (const TButtonArtEntry& entry : table) {
        cell = std::max(cell, entry.button.width());
        height += entry.button.height() + kRowGap;
    }
    height += DefaultGlyphSize + kRowGap + TitlePictureHeight + kRowGap + 64 + kMargin;
    const int width = kMargin + kNameWidth + GlyphStateCount * (cell + kGap) + kMargin;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0, 128, 128));
    QPainter p(&sheet);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);

    int y = kMargin;
    for (int state = 0; state < GlyphStateCount; ++state)
        p.drawText(QRect(kMargin + kNameWidth + state * (cell + kGap), y, cell, kHeading), Qt::AlignLeft,
                   QLatin1String(GlyphResNames[state]));
    y += kHeading;
    for (const TButtonArtEntry& entry : table) {
        const QString name = QLatin1String(entry.name);
        p.drawText(QRect(kMargin, y, kNameWidth, entry.button.height()), Qt::AlignVCenter, name);
        for (int state = 0; state < GlyphStateCount; ++state) {
            const int x = kMargin + kNameWidth + state * (cell + kGap);
            const QRect place(x, y, entry.button.width(), entry.button.height());
            p.fillRect(place, BackdropOf(entry));
            const TBitmap glyph = ButtonGlyph(name, state);
            p.drawImage(place.left() + (place.width() - glyph.Width()) / 2,
                        place.top() + (place.height() - glyph.Height()) / 2, glyph.Image());
        }
        y += entry.button.height() + kRowGap;
    }
    p.drawText(QRect(kMargin, y, kNameWidth, DefaultGlyphSize), Qt::AlignVCenter, QStringLiteral("default glyphs"));
    for (int state = 0; state < GlyphStateCount; ++state)
        p.drawImage(kMargin + kNameWidth + state * (cell + kGap), y, DefaultGlyph(state).Image());
    y += DefaultGlyphSize + kRowGap;
    p.drawText(QRect(kMargin, y, kNameWidth, TitlePictureHeight), Qt::AlignVCenter, QStringLiteral("title"));
    p.drawImage(kMargin + kNameWidth, y, TitlePicture());
    y += TitlePictureHeight + kRowGap;
    p.drawText(QRect(kMargin, y, kNameWidth, 64), Qt::AlignVCenter, QStringLiteral("icon"));
    p.drawImage(kMargin + kNameWidth, y, ApplicationIconImage(64));
    p.drawImage(kMargin + kNameWidth + 80, y + 16, ApplicationIconImage(32));
    p.end();

    const QString path = QStringLiteral(QARVELO_BUILD_DIR "/button-sheet.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
    EXPECT_EQ(QImage(path).size(), sheet.size());
}
