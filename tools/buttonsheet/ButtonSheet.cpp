// Draws every glyph of every button of the main window, the default glyphs, the title and the
// icon into one PNG, on the panel colours the window shows them on.
// Usage: qarvelo_button_sheet <file.png>

#include "res/ButtonArt.h"
#include "res/DefaultGlyphs.h"
#include "res/GlyphState.h"
#include "res/Palette.h"
#include "res/TitleArt.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// The panels the buttons sit on.
QColor BackdropOf(const TButtonArtEntry& entry)
{
    const QLatin1String name(entry.name);
    // The two names are tested before the picture kind, so they get clSysArea even if their entry
    // is a Label.
    if (name == QLatin1String("GraphButtonMinimize") || name == QLatin1String("GraphButtonClose"))
        return clSysArea;
    if (entry.picture == TArtPicture::Label)
        return clBar;
    return clArea;
}

// Works in two passes over the same table: the first adds up the sheet's size, the second draws
// while y moves down by the same steps. A row added or resized in one pass must change in the
// other, or the last rows run off the bottom.
QImage DrawSheet()
{
    constexpr int kMargin = 8, kNameWidth = 190, kGap = 10, kRowGap = 8, kHeading = 18, kIcon = 64;
    const auto table = ButtonArtTable();
    int cell = 0;
    int height = kMargin + kHeading;
    for (const TButtonArtEntry& entry : table) {
        // The widest button sets the width of every state column, so the states line up from row
        // to row.
        cell = std::max(cell, entry.bounds.width());
        height += entry.bounds.height() + kRowGap;
    }
    height += DefaultGlyphSize + kRowGap + TitlePictureHeight + kRowGap + kIcon + kMargin;
    const int width = kMargin + kNameWidth + GlyphStateCount * (cell + kGap) + kMargin;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(clTeal);
    QPainter p(&sheet);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(clWhite);
    // Left edge of a state's column; with a cell of 40, state 2 starts at 8 + 190 + 2 * 50 = 298.
    auto column = [&](int state) { return kMargin + kNameWidth + state * (cell + kGap); };

    int y = kMargin;
    for (int state = 0; state < GlyphStateCount; ++state)
        p.drawText(QRect(column(state), y, cell, kHeading), Qt::AlignLeft, QLatin1String(GlyphResNames[state]));
    y += kHeading;
    for (const TButtonArtEntry& entry : table) {
        const QString name = QLatin1String(entry.name);
        p.drawText(QRect(kMargin, y, kNameWidth, entry.bounds.height()), Qt::AlignVCenter, name);
        for (int state = 0; state < GlyphStateCount; ++state) {
            const QRect place(column(state), y, entry.bounds.width(), entry.bounds.height());
            p.fillRect(place, BackdropOf(entry));
            const TBitmap glyph = ButtonGlyph(name, state);
            // Centres the glyph in its button: 20 pixels in a width of 50 start 15 in. A glyph
            // larger than the button gets a negative offset and sticks out on both sides.
            p.drawImage(place.left() + (place.width() - glyph.Width()) / 2,
                        place.top() + (place.height() - glyph.Height()) / 2, glyph.Image());
        }
        y += entry.bounds.height() + kRowGap;
    }
    p.drawText(QRect(kMargin, y, kNameWidth, DefaultGlyphSize), Qt::AlignVCenter, QStringLiteral("default glyphs"));
    for (int state = 0; state < GlyphStateCount; ++state)
        p.drawImage(column(state), y, DefaultGlyph(state).Image());
    y += DefaultGlyphSize + kRowGap;
    p.drawText(QRect(kMargin, y, kNameWidth, TitlePictureHeight), Qt::AlignVCenter, QStringLiteral("title"));
    p.drawImage(column(0), y, TitlePicture());
    y += TitlePictureHeight + kRowGap;
    p.drawText(QRect(kMargin, y, kNameWidth, kIcon), Qt::AlignVCenter, QStringLiteral("icon"));
    p.drawImage(column(0), y, ApplicationIconImage(kIcon));
    // The half-size icon stands 16 pixels right of the large one; a quarter of 64 down centres its
    // 32 pixels on it.
    p.drawImage(column(0) + kIcon + 16, y + kIcon / 4, ApplicationIconImage(kIcon / 2));
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Text needs a platform, a screen does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is loaded here, so the variable must be set before this line. Qt also
    // takes the options it knows, such as -platform, out of argc and argv, which is why the count
    // is checked only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    try {
        const QString path = QString::fromLocal8Bit(argv[1]);
        // The format is given outright, so the file is a PNG whatever its extension.
        if (!DrawSheet().save(path, "PNG")) {
            std::fprintf(stderr, "qarvelo_button_sheet: cannot write %s\n", argv[1]);
            return 1;
        }
        std::printf("%s\n", argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qarvelo_button_sheet: %s\n", error.what());
        return 1;
    }
}
