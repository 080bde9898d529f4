#include "res/Cursors.h"

#include "toolkit/Colours.h"
#include "toolkit/Errors.h"

#include <QBitmap>
#include <QImage>

#include <map>

namespace {

// 32 x 32 piece cursors: X black, . white, blank transparent; the hot spot (5, 0) is the tip of
// the upper-left figure, a small jigsaw piece sits in the lower half.
const std::map<QString, std::vector<const char*>>& Arts()
{
    static const std::map<QString, std::vector<const char*>> arts {
        {QStringLiteral("HANDPIECE"), {
            "     XX                         ",
            "    X..X                        ",
            "    X..X                        ",
            "    X..X                        ",
            "    X..X                        ",
            "    X..XXX                      ",
            "    X..X..XX                    ",
            "    X..X..X.X                   ",
            " XX X..X..X.X                   ",
            " X.XX.......X                   ",
            " X..X.......X                   ",
            "  X.........X                   ",
            "  X.........X                   ",
            "   X........X                   ",
            "   X.......X                    ",
            "    X......X                    ",
            "    X......X       XXX          ",
            "    XXXXXXXX      X...X         ",
            "                  X...X         ",
            "             XXXXXX...XXXXXX    ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............XX   ",
            "             X..............X   ",
            "             X..............X   ",
            "             X.............XX   ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............X    ",
            "             XXXXXXXXXXXXXXX    ",
            "                                ",
            "                                ",
        }},
        {QStringLiteral("DRAGPIECE"), {
            "     X                          ",
            "     XX                         ",
            "     X.X                        ",
            "     X..X                       ",
            "     X...X                      ",
            "     X....X                     ",
            "     X.....X                    ",
            "     X......X                   ",
            "     X.......X                  ",
            "     X........X                 ",
            "     X.....XXXXX                ",
            "     X..X..X                    ",
            "     X.X X..X                   ",
            "     XX  X..X                   ",
            "     X    X..X                  ",
            "          X..X                  ",
            "           XX      XXX          ",
            "                  X...X         ",
            "                  X...X         ",
            "             XXXXXX...XXXXXX    ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............XX   ",
            "             X..............X   ",
            "             X..............X   ",
            "             X.............XX   ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............X    ",
            "             XXXXXXXXXXXXXXX    ",
            "                                ",
            "                                ",
        }},
        {QStringLiteral("NODRAGPIECE"), {
            " ..XXXXX..                      ",
            "..XXXXXXX..                     ",
            ".XXX...XXX..                    ",
            "XXXX....XXX.                    ",
            "XX.XX....XX.                    ",
            "XX..XX...XX.                    ",
            "XX...XX..XX.                    ",
            "XXX...XXXXX.                    ",
            ".XXX...XXX..                    ",
            "..XXXXXXX..                     ",
            " ..XXXXX..                      ",
            "  .......                       ",
            "                                ",
            "                                ",
            "                                ",
            "                                ",
            "                   XXX          ",
            "                  X...X         ",
            "                  X...X         ",
            "             XXXXXX...XXXXXX    ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............XX   ",
            "             X..............X   ",
            "             X..............X   ",
            "             X.............XX   ",
            "             X.............X    ",
            "             X.............X    ",
            "             X.............X    ",
            "             XXXXXXXXXXXXXXX    ",
            "                                ",
            "                                ",
        }},
    };
    return arts;
}

} // namespace

std::vector<const char*> PieceCursorArt(const QString& name)
{
    const auto it = Arts().find(name);
    if (it == Arts().end())
        throw Exception(QStringLiteral("Resource %1 not found").arg(name));
    return it->second;
}

QCursor PieceCursor(const QString& name)
{
    const std::vector<const char*> rows = PieceCursorArt(name);
    QImage image(PieceCursorSize, PieceCursorSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < PieceCursorSize; ++y)
        for (int x = 0; x < PieceCursorSize; ++x) {
            if (rows[y][x] == 'X')
                image.setPixel(x, y, clBlack.rgb());
            else if (rows[y][x] == '.')
                image.setPixel(x, y, clWhite.rgb());
        }
    return QCursor(QPixmap::fromImage(image), PieceCursorHotSpot.x(), PieceCursorHotSpot.y());
}
