/*
 * Draws the faces of the game's buttons from a table instead of loading pictures, and answers
 * questions about that table by button name. A glyph is painted in layers on one painter: the
 * bevelled face, then a fitted label or a pictogram, then the lamp of a toggle; afterwards its
 * pixels are kept off the transparent colour. Glyphs at ratio 1 are made together on the first
 * request and kept, while those for other ratios are made one state at a time and attached to the
 * ratio 1 bitmap. Fonts are measured while drawing, so the Qt GUI application must exist before
 * the first glyph is asked for.
 */
#include "res/ButtonArt.h"

#include "res/GlyphState.h"
#include "res/Palette.h"
#include "toolkit/Errors.h"

#include <utility>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

namespace {

using P = TArtPicture;
using K = THotKey;

// clang-format off
constexpr TButtonArtEntry kTable[] = {
    // Header
    {"GraphButtonIcon",        {0, 0, 36, 36},     0, P::Info,        "", K::None,          false, clGray},
    {"GraphButtonMinimize",    {1, 2, 35, 33},     0, P::Minimize,    "", K::None,          false, clGray},
    {"GraphButtonClose",       {36, 2, 35, 33},    0, P::Close,       "", K::None,          false, clGray},
    // Command bar, "Setup" page
    {"GraphButtonGame",        {8, 8, 101, 40},    0, P::Label,       "Загрузить",         K::None,          false, clGreen},
    {"GraphButtonContinue",    {114, 8, 126, 40},  0, P::Label,       "Продолжить игру",   K::None,          false, clGreen},
    {"GraphButtonLoad",        {246, 6, 134, 40},  0, P::Label,       "Восстановить игру", K::None,          false, clGreen},
    {"GraphButtonSave",        {386, 9, 107, 40},  0, P::Label,       "Сохранить игру",    K::None,          false, clGreen},
    // Command bar, "Game" page
    {"GraphButtonReset",       {0, 8, 105, 40},    0, P::Label,       "Разрезать",         K::Reset,         false, clGreen},
    {"GraphButtonSpill",       {103, 6, 109, 40},  0, P::Label,       "Рассыпать",         K::Spill,         false, clGreen},
    {"GraphButtonShuffleBox",  {212, 9, 126, 40},  0, P::Label,       "Перемешать ящик",   K::ShuffleBox,    false, clGreen},
    {"GraphButtonSetup",       {337, 9, 69, 40},   0, P::Label,       "Выбор\nигры",       K::Setup,         false, clGreen},
    {"GraphButtonThumbnail",   {407, 7, 54, 40},   0, P::Label,       "Под-\nсказка",       K::None,          true, clGreen},
    {"GraphButtonGridbubbles", {462, 7, 54, 40},   0, P::Label,       "Метки",             K::None,          true, clGreen},
    {"GraphButtonRotate",      {515, 6, 54, 40},   0, P::Label,       "Перево-\nрачивать", K::None,          true, clGreen},
    {"GraphButtonEdges",       {3, 8, 69, 40},     0, P::Label,       "Края",              K::Edges,         false, clGreen},
    {"GraphButtonSortByColour", {2, 8, 79, 40},    0, P::Label,       "По цвету",          K::SortByColour,  false, clGreen},
    {"GraphButtonFaintPicture", {82, 7, 54, 40},   0, P::Label,       "Фон",               K::None,          true, clGreen},
    {"GraphButtonQuit",        {0, 6, 73, 42},     2, P::Label,       "Выход",             K::Quit,          false, clGreen},
    // Level of difficulty
    {"GraphButtonLevelLow",    {22, 8, 46, 40},    0, P::LevelLow,    "", K::None,          true, clGreen},
    {"GraphButtonLevelNormal", {96, 8, 46, 40},    0, P::LevelNormal, "", K::None,          true, clGreen},
    {"GraphButtonLevelHigh",   {170, 8, 46, 40},   0, P::LevelHigh,   "", K::None,          true, clGreen},
    // Paging of the picture list
    {"GraphButtonHome",        {4, 3, 35, 33},     0, P::Home,        "", K::None,          false, clGreen},
    {"GraphButtonUp",          {4, 39, 35, 33},    0, P::Up,          "", K::None,          false, clGreen},
    {"GraphButtonDown",        {4, 3, 35, 33},     0, P::Down,        "", K::None,          false, clGreen},
    {"GraphButtonEnd",         {4, 39, 35, 33},    0, P::End,         "", K::None,          false, clGreen},
};
// clang-format on

// Pressed and checked buttons are sunken, with their lamp lit.
bool Sunken(int state)
{
    return state == gsPressed || state == gsChecked;
}

// Must agree with DrawFace, which shrinks its rectangle by one pixel three times before it fills
// the face.
constexpr int kBorder = 3;        // outline and two bevel pixels
// Holds the lamp's four rows with one free row above and one below. At a height of 40 the content
// takes rows 3 to 30, the lamp 32 to 35, and the border starts at 37.
constexpr int kLampBand = 6;      // room the lamp takes at the bottom of a toggle
constexpr int kLampMargin = 8;    // lamp ends, from the left and right edges
constexpr int kLabelPadding = 2;  // between the bevel and the widest text line, shadow included
constexpr int kLargestText = 15;  // the window's own font height
constexpr int kSmallestText = 8;
constexpr int kKeyText = 9;

// Sized in pixels, not points, so that the fit against the button's room does not depend on the
// screen's resolution setting.
QFont LabelFont(int pixelSize, bool bold, int stretch = QFont::Unstretched)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStretch(stretch);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Fills everything with the outline colour, then lays two bevel rings and the gradient inside it,
// so the outline is what remains uncovered at the edge. A sunken face swaps the light and dark of
// both rings.
void DrawFace(QPainter& p, const QSize& size, const TButtonColours& look, bool sunken)
{
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, clButtonOutline);
    QRect r = all.adjusted(1, 1, -1, -1);
    const QColor& outerTopLeft = sunken ? look.bevelOuterDark : look.bevelOuterLight;
    const QColor& outerBottomRight = sunken ? look.bevelOuterLight : look.bevelOuterDark;
    const QColor& innerTopLeft = sunken ? look.bevelInnerDark : look.bevelInnerLight;
    const QColor& innerBottomRight = sunken ? look.bevelInnerLight : look.bevelInnerDark;
    // The outer ring comes first, then the inner one. The top and left strips stop one pixel
    // short, and the bottom and right strips run the full length, so the top right and bottom left
    // corners belong to the second colour.
    for (const auto& [tl, br] : {std::pair {outerTopLeft, outerBottomRight}, std::pair {innerTopLeft, innerBottomRight}}) {
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        r.adjust(1, 1, -1, -1);
    }
    QLinearGradient gradient(0, r.top(), 0, r.bottom());
    gradient.setColorAt(0, look.faceTop);
    gradient.setColorAt(1, look.faceBottom);
    p.fillRect(r, gradient);
}

// The socket is a dark frame four pixels high, which leaves two rows for the light inside it.
void DrawLamp(QPainter& p, const QSize& size, int state)
{
    const QRect socket(kLampMargin, size.height() - kBorder - 5, size.width() - 2 * kLampMargin, 4);
    p.fillRect(socket, clButtonOutline);
    const QRect light = socket.adjusted(1, 1, -1, -1);
    if (state == gsDisabled) {
        p.fillRect(light, clLampDisabled);
    } else if (Sunken(state)) {
        p.fillRect(light, clLampLit);
        // Inset at the sides only, so one pixel of the lit colour remains at each end of the
        // cream.
        p.fillRect(light.adjusted(1, 0, -1, -1), clCream);
    } else {
        p.fillRect(light, clLampOff);
    }
}

// What FitLabel decided. DrawText builds its font from these values again, so they must hold
// everything LabelFont was given during the fitting, or the text would be drawn at a size that was
// not measured.
struct TLabelLayout {
    QStringList lines;
    int pixelSize = 0;
    int stretch = QFont::Unstretched;
    bool bold = true;
};

// One face to try. The order of kFontChoices is the order of preference.
struct TFontChoice {
    bool bold;
    int stretch;
};

// Bold reads best on the teal face; a narrow button takes a condensed bold before it gives up
// the bold face.
constexpr TFontChoice kFontChoices[] = {
    {true, QFont::Unstretched},
    {true, QFont::SemiCondensed},
    {false, QFont::Unstretched},
    {false, QFont::SemiCondensed},
};

// A label reads best on one line: it goes to two only when one line would need a font below this.
constexpr int kSmallestOneLine = 12;

// The first face, at its largest size, in which the label fits the room: on one line when that is not too small,
// otherwise also broken at one blank (or where the table breaks it) into two lines.
TLabelLayout FitLabel(const QString& label, const QSize& room)
{
    // The ways to break the label. A label with neither a blank nor a line break leaves this empty
    // until the whole label is added below.
    std::vector<QStringList> broken;
    if (label.contains(QLatin1Char('\n'))) {
        broken.push_back(label.split(QLatin1Char('\n')));
    } else {
        // One candidate for each blank, which is itself dropped: "Сохранить игру" gives
        // "Сохранить" and "игру".
        for (int at = label.indexOf(QLatin1Char(' ')); at >= 0; at = label.indexOf(QLatin1Char(' '), at + 1))
            broken.push_back({label.left(at), label.mid(at + 1)});
    }
    const bool oneLineAllowed = !label.contains(QLatin1Char('\n'));
    // The widest line must fit the width, and all lines together the height.
    auto fits = [&](const QStringList& lines, const QFont& font) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest <= room.width() && static_cast<int>(lines.size()) * metrics.height() <= room.height();
    };
    // The face is the outermost loop, so a preferred face at a small size wins over a later face
    // at a large one: bold at 12 is taken before regular at 15. Within one size the earlier
    // candidate wins.
    auto search = [&](const std::vector<QStringList>& candidates, int smallest) -> std::optional<TLabelLayout> {
        for (const TFontChoice& choice : kFontChoices)
            for (int size = kLargestText; size >= smallest; --size)
                for (const QStringList& lines : candidates)
                    if (fits(lines, LabelFont(size, choice.bold, choice.stretch)))
                        return TLabelLayout {lines, size, choice.stretch, choice.bold};
        return std::nullopt;
    };
    // The first pass tries one line only, in all four faces from 15 down to 12. A line break in
    // the table rules one line out altogether.
    if (oneLineAllowed) {
        if (auto layout = search({QStringList {label}}, kSmallestOneLine))
            return *layout;
        // One line gets a second chance below 12, ahead of the broken forms at the same face and
        // size. This also ensures that the list is not empty for a label without blanks, which the
        // last return relies on.
        broken.insert(broken.begin(), QStringList {label});
    }
    if (auto layout = search(broken, kSmallestText))
        return *layout;
    // Nothing fits even at the smallest size: the narrowest face is used anyway, and the text may
    // run beyond its room.
    return {broken.front(), kSmallestText, QFont::SemiCondensed, false};
}

void DrawText(QPainter& p, const QRect& content, const TButtonArtEntry& entry, const TButtonColours& look)
{
    const QString key = HotKeyText(entry.key);
    const QFont keyFont = LabelFont(kKeyText, false);
    // The key line is counted two pixels lower than its font, which leaves the label more room.
    // Without a key it takes none.
    const int keyHeight = key.isEmpty() ? 0 : QFontMetrics(keyFont).height() - 2;
    // The shadow adds a pixel to the right of the text.
    const QSize room(content.width() - 2 * kLabelPadding - 1, content.height() - keyHeight);
    // A plain button 105 wide has 99 inside its border; less the padding on both sides and the
    // shadow, the label gets 94.
    const TLabelLayout layout = FitLabel(QString::fromUtf8(entry.label), room);
    const QFont font = LabelFont(layout.pixelSize, layout.bold, layout.stretch);
    const int lineHeight = QFontMetrics(font).height();
    const int block = static_cast<int>(layout.lines.size()) * lineHeight + keyHeight;
    // Label and key are centred as one block, so a label without a key sits in the middle of the
    // content.
    int y = content.top() + (content.height() - block) / 2;

    p.setFont(font);
    for (const QString& line : layout.lines) {
        const QRect box(content.left(), y, content.width(), lineHeight);
        p.setPen(look.inkShadow);
        p.drawText(box.translated(1, 1), Qt::AlignCenter, line);
        p.setPen(look.ink);
        p.drawText(box, Qt::AlignCenter, line);
        y += lineHeight;
    }
    if (!key.isEmpty()) {
        p.setFont(keyFont);
        p.setPen(look.keyInk);
        // Gives back the two pixels taken from keyHeight: the box starts one pixel higher, over
        // the last label line, and ends one pixel below the block.
        p.drawText(QRect(content.left(), y - 1, content.width(), keyHeight + 2), Qt::AlignCenter, key);
    }
}

// A filled polygon with its shadow one pixel down and right.
void DrawShape(QPainter& p, const QPolygonF& shape, const TButtonColours& look)
{
    // Without a pen the shape keeps its exact size. Both pen and brush stay changed afterwards, so
    // code that draws outlines next must set them itself.
    p.setPen(Qt::NoPen);
    p.setBrush(look.inkShadow);
    p.drawPolygon(shape.translated(1, 1));
    p.setBrush(look.ink);
    p.drawPolygon(shape);
}

// The centre is the middle of the height, not the centre of gravity. With y growing downwards, a
// triangle pointing up has its tip at the smaller y.
QPolygonF Triangle(QPointF centre, double halfWidth, double height, bool up)
{
    const double top = centre.y() - height / 2, bottom = centre.y() + height / 2;
    if (up)
        return QPolygonF({QPointF(centre.x() - halfWidth, bottom), QPointF(centre.x() + halfWidth, bottom),
                          QPointF(centre.x(), top)});
    return QPolygonF({QPointF(centre.x() - halfWidth, top), QPointF(centre.x() + halfWidth, top),
                      QPointF(centre.x(), bottom)});
}

QPolygonF Bar(double left, double top, double width, double height)
{
    return QPolygonF(QRectF(left, top, width, height));
}

void DrawPictogram(QPainter& p, const QRect& content, TArtPicture picture, const TButtonColours& look)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Taken in floating point to keep half pixels: a content 29 wide starting at 3 has its centre
    // at 17.5, where QRect would give 17.
    const QPointF c = QRectF(content).center();
    constexpr double kArrowHalf = 8.5, kArrowHeight = 9;
    constexpr double kBarWidth = 17, kBarHeight = 2.5;
    switch (picture) {
    case P::Home:
        // The bar spans -7 to -4.5 around the centre and the triangle -2 to 7, so the pair is
        // centred with a gap of 2.5. End is the same picture upside down.
        DrawShape(p, Bar(c.x() - kBarWidth / 2, c.y() - 7, kBarWidth, kBarHeight), look);
        DrawShape(p, Triangle(c + QPointF(0, 2.5), kArrowHalf, kArrowHeight, true), look);
        break;
    case P::Up:
        DrawShape(p, Triangle(c, kArrowHalf, kArrowHeight + 1, true), look);
        break;
    case P::Down:
        DrawShape(p, Triangle(c, kArrowHalf, kArrowHeight + 1, false), look);
        break;
    case P::End:
        DrawShape(p, Triangle(c - QPointF(0, 2.5), kArrowHalf, kArrowHeight, false), look);
        DrawShape(p, Bar(c.x() - kBarWidth / 2, c.y() + 4.5, kBarWidth, kBarHeight), look);
        break;
    case P::Minimize:
        DrawShape(p, Bar(c.x() - 6.5, c.y() + 3, 13, 3), look);
        break;
    case P::Close: {
        // Both arms form one path, so the whole shadow is down before any ink and cannot fall
        // across the other arm.
        QPainterPath cross;
        constexpr double kArm = 5.5;
        cross.moveTo(c + QPointF(-kArm, -kArm));
        cross.lineTo(c + QPointF(kArm, kArm));
        cross.moveTo(c + QPointF(kArm, -kArm));
        cross.lineTo(c + QPointF(-kArm, kArm));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.inkShadow, 3, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(cross.translated(1, 1));
        p.setPen(QPen(look.ink, 3, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(cross);
        break;
    }
    case P::Info: {
        constexpr double kRing = 10.5;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.inkShadow, 2));
        p.drawEllipse(c + QPointF(1, 1), kRing, kRing);
        p.setPen(QPen(look.ink, 2));
        p.drawEllipse(c, kRing, kRing);
        // The dot goes through a path because DrawShape takes only polygons.
        QPainterPath dotPath;
        dotPath.addEllipse(c + QPointF(0, -5.5), 2, 2);
        DrawShape(p, dotPath.toFillPolygon(), look);
        DrawShape(p, Bar(c.x() - 1.5, c.y() - 1.5, 3.5, 8.5), look);
        break;
    }
    case P::LevelLow:
    case P::LevelNormal:
    case P::LevelHigh: {
        // Three rising bars; the level lights as many of them.
        const int lit = picture == P::LevelLow ? 1 : picture == P::LevelNormal ? 2 : 3;
        constexpr double kWidth = 6, kGap = 3, kStep = 6, kFirst = 7;
        // Three bars of 6 and two gaps of 3 make 24, so the group starts 12 left of the centre.
        const double left = c.x() - (3 * kWidth + 2 * kGap) / 2;
        // The bars are 7, 13 and 19 high on a common base; half of the tallest, 9.5, below the
        // centre puts that one in the middle.
        const double bottom = c.y() + (kFirst + 2 * kStep) / 2;
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < 3; ++i) {
            const double h = kFirst + i * kStep;
            const QRectF bar(left + i * (kWidth + kGap), bottom - h, kWidth, h);
            if (i < lit) {
                DrawShape(p, QPolygonF(bar), look);
            } else {
                // A lit bar drawn before has left a filling brush and no pen. The outline is one
                // pixel smaller because drawRect with a pen covers one more pixel to the right and
                // below.
                p.setBrush(Qt::NoBrush);
                p.setPen(look.inkShadow);
                p.drawRect(bar.adjusted(0, 0, -1, -1));
            }
        }
        break;
    }
    // DrawGlyph sends labels to DrawText instead.
    case P::Label:
        break;
    }
    // The lamp is drawn next with the same painter and needs hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The glyph must cover its rectangle: a blended pixel that happens to hit the transparent
// colour exactly is nudged by one step of blue.
void KeepOpaque(QImage& image, QRgb transparent)
{
    // The top byte is left out of the comparison, so only the colour counts. With a key of
    // 0x008000 a matching pixel becomes 0x008001.
    const QRgb key = transparent & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] ^= 1u;
    }
}

// One glyph drawn at a device pixel ratio: its size in logical pixels, its pixels in device pixels.
QImage DrawGlyph(const TButtonArtEntry& entry, int state, qreal ratio)
{
    // The state is used as an index unchecked; Cache counts within the range and ButtonGlyph
    // checks it first.
    const TButtonColours& look = ButtonColours[state];
    const QSize size = entry.Glyph();
    QImage image(DevicePixels(size.width(), ratio), DevicePixels(size.height(), ratio), QImage::Format_RGB32);
    // Set before the painter opens, so all drawing code keeps to logical pixels: at ratio 2 a
    // one-pixel bevel covers two device pixels.
    image.setDevicePixelRatio(ratio);
    {
        // The block ends the painter before KeepOpaque writes to the pixels directly.
        QPainter p(&image);
        DrawFace(p, entry.Glyph(), look, Sunken(state));
        const int lampRoom = entry.toggle ? kLampBand : 0;
        QRect content(kBorder, kBorder, entry.Glyph().width() - 2 * kBorder,
                      entry.Glyph().height() - 2 * kBorder - lampRoom);
        // Only a pressed button moves its content; a checked one is sunken too, but its label
        // stays in place.
        if (state == gsPressed)
            content.translate(1, 1);
        if (entry.picture == P::Label)
            DrawText(p, content, entry, look);
        else
            DrawPictogram(p, content, entry.picture, look);
        if (entry.toggle)
            DrawLamp(p, entry.Glyph(), state);
    }
    KeepOpaque(image, entry.transparent.rgb());
    return image;
}

TBitmap MakeGlyph(const TButtonArtEntry& entry, int state)
{
    return TBitmap::FromImage(DrawGlyph(entry, state, 1));
}

// The pointer leads into the constant table, so it stays valid for the whole run. Names must match
// exactly, including case.
const TButtonArtEntry* FindEntry(const QString& name)
{
    for (const TButtonArtEntry& entry : kTable)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

const TButtonArtEntry& EntryOf(const QString& name)
{
    if (const TButtonArtEntry* entry = FindEntry(name))
        return *entry;
    throw Exception(QStringLiteral("No button art for %1").arg(name));
}

using TGlyphSet = std::array<TBitmap, GlyphStateCount>;

// All glyphs are drawn together on first use; they never change afterwards.
const std::map<QString, TGlyphSet>& Cache()
{
    // The static is initialised once, by whichever call comes first, and that call bears the cost
    // of drawing every button in every state.
    static const std::map<QString, TGlyphSet> cache = [] {
        std::map<QString, TGlyphSet> made;
        for (const TButtonArtEntry& entry : kTable) {
            TGlyphSet& set = made[QLatin1String(entry.name)];
            for (int state = 0; state < GlyphStateCount; ++state)
                set[state] = MakeGlyph(entry, state);
        }
        return made;
    }();
    return cache;
}

} // namespace

std::span<const TButtonArtEntry> ButtonArtTable()
{
    return kTable;
}

bool HasButtonArt(const QString& buttonName)
{
    return FindEntry(buttonName) != nullptr;
}

QRect ButtonBounds(const QString& buttonName)
{
    return EntryOf(buttonName).bounds;
}

TBitmap ButtonGlyph(const QString& buttonName, int state, qreal ratio)
{
    // Throws for an unknown name, so the lookup in the cache below cannot miss.
    const TButtonArtEntry& entry = EntryOf(buttonName);
    if (state < 0 || state >= GlyphStateCount)
        throw Exception(QStringLiteral("No glyph %1 for %2").arg(state).arg(buttonName));
    TBitmap glyph = Cache().at(buttonName)[state];
    if (ratio != 1) {
        // Sharper copies for a screen of high density, drawn the first time a ratio asks for them.
        static std::map<std::pair<qreal, QString>, std::array<QImage, GlyphStateCount>> sharp;
        // Keyed by the exact ratio and the name. A new key starts with null images, and only the
        // state asked for is then drawn.
        QImage& device = sharp[{ratio, buttonName}][state];
        if (device.isNull())
            device = DrawGlyph(entry, state, ratio);
        glyph.SetDevice(device);
    }
    return glyph;
}

// The colour KeepOpaque keeps out of this button's glyphs, so treating it as transparent makes no
// hole in them.
QColor ButtonTransparentColor(const QString& buttonName)
{
    return EntryOf(buttonName).transparent;
}

THotKey ButtonHotKey(const QString& buttonName)
{
    return EntryOf(buttonName).key;
}
