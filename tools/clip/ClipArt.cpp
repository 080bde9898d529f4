#include "tools/clip/ClipArt.h"

#include "res/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// ---- Layout (board coordinates: the puzzle's top-left corner is 0, 0) ----

constexpr int kCell = 32;
constexpr int kBoardSide = 2 * kCell;
constexpr QPointF kBoardOrigin(18, 18); // in the frame
constexpr double kTrayMargin = 5;

// Sides in the order top, right, bottom, left: +1 a tab, -1 a socket, 0 the picture's edge.
// Neighbours carry opposite signs on their shared side.
using Sides = std::array<int, 4>;
constexpr std::array<Sides, 4> kPieces = {{
    {0, +1, -1, 0},  // top left
    {0, 0, -1, -1},  // top right
    {+1, +1, 0, 0},  // bottom left
    {+1, 0, 0, -1},  // bottom right: the piece that flies
}};
constexpr int kFlyer = 3;

// ---- Timeline ----

constexpr int kHoldFrames = 4;   // the finished puzzle
constexpr int kExitFrames = 6;   // the piece lifts out and flies off, speeding up
constexpr int kEnterFrames = 16; // it comes back, slowing down, and lands
constexpr int kSnapFrames = 3;   // a glow round the landed piece fades
constexpr int kShineFrames = 7;  // a gleam runs over the picture
static_assert(kHoldFrames + kExitFrames + kEnterFrames + kSnapFrames + kShineFrames
              == ClipFrameCount);

// Where the flight starts, in board coordinates: off the frame's right edge; the path bends
// up over the top right piece before it drops into the gap.
constexpr QPointF kFlightStart(118, 22);
constexpr QPointF kFlightBend(58, -14);
constexpr double kTurnDegrees = 90;
constexpr double kLiftScale = 0.22; // a lifted piece looks this much larger
constexpr QPointF kShadowAtFullLift(4, 5);

QPointF Lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

double SmoothStep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QRectF CellRect(int piece)
{
    return QRectF((piece % 2) * kCell, (piece / 2) * kCell, kCell, kCell);
}

// One side from a to b, walking clockwise; the outward normal is the side turned left.
// The knob is symmetric, so a tab fits the socket its neighbour draws the other way round.
void AddSide(QPainterPath& path, QPointF a, QPointF b, int sign)
{
    if (sign == 0) {
        path.lineTo(b);
        return;
    }
    const QPointF along = b - a;
    const QPointF out = QPointF(along.y(), -along.x()) * sign;
    auto at = [&](double u, double v) { return a + along * u + out * v; };
    path.lineTo(at(0.35, 0));
    path.cubicTo(at(0.41, 0.00), at(0.43, 0.06), at(0.39, 0.12));
    path.cubicTo(at(0.33, 0.21), at(0.39, 0.30), at(0.50, 0.30));
    path.cubicTo(at(0.61, 0.30), at(0.67, 0.21), at(0.61, 0.12));
    path.cubicTo(at(0.57, 0.06), at(0.59, 0.00), at(0.65, 0));
    path.lineTo(b);
}

QPainterPath PiecePath(int piece)
{
    const QRectF cell = CellRect(piece);
    const Sides& sides = kPieces[static_cast<std::size_t>(piece)];
    QPainterPath path(cell.topLeft());
    AddSide(path, cell.topLeft(), cell.topRight(), sides[0]);
    AddSide(path, cell.topRight(), cell.bottomRight(), sides[1]);
    AddSide(path, cell.bottomRight(), cell.bottomLeft(), sides[2]);
    AddSide(path, cell.bottomLeft(), cell.topLeft(), sides[3]);
    path.closeSubpath();
    return path;
}

// ---- The picture: a caravel with a red-crossed sail under the sun ----

QImage DrawPicture()
{
    QImage picture(kBoardSide, kBoardSide, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    constexpr int horizon = 40;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(52, 128, 208));
    sky.setColorAt(1, QColor(196, 226, 244));
    p.fillRect(QRectF(0, 0, kBoardSide, horizon), sky);

    const QPointF sun(14, 13);
    QRadialGradient glow(sun, 15);
    glow.setColorAt(0, QColor(255, 244, 190, 230));
    glow.setColorAt(1, QColor(255, 244, 190, 0));
    p.fillRect(QRectF(0, 0, kBoardSide, horizon), glow);
    p.setBrush(QColor(255, 206, 60));
    p.drawEllipse(sun, 6, 6);

    p.setBrush(QColor(250, 252, 255));
    constexpr std::array<std::array<double, 3>, 4> cloud = {{
        {50, 11, 4}, {55, 9, 5}, {60, 12, 3.5}, {46, 13, 3}}}; // centre x, y and radius
    for (const auto& [x, y, r] : cloud)
        p.drawEllipse(QPointF(x, y), r, r * 0.8);

    QLinearGradient sea(0, horizon, 0, kBoardSide);
    sea.setColorAt(0, QColor(36, 112, 178));
    sea.setColorAt(1, QColor(14, 52, 118));
    p.fillRect(QRectF(0, horizon, kBoardSide, kBoardSide - horizon), sea);

    // Hull shadow on the water, then the waves.
    p.setBrush(QColor(10, 44, 96, 150));
    p.drawEllipse(QPointF(36, 50), 19, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 200, 235, 170), 1.0, Qt::SolidLine, Qt::RoundCap));
    constexpr std::array<std::array<double, 2>, 5> waves = {{
        {6, 46}, {48, 55}, {14, 58}, {56, 45}, {32, 61}}};
    for (const auto& [x, y] : waves) {
        QPainterPath wave(QPointF(x - 4, y));
        wave.quadTo(QPointF(x - 2, y - 1.5), QPointF(x, y));
        wave.quadTo(QPointF(x + 2, y - 1.5), QPointF(x + 4, y));
        p.drawPath(wave);
    }
    p.setPen(Qt::NoPen);

    // Masts and yard.
    p.setBrush(QColor(74, 42, 20));
    p.drawRect(QRectF(35, 8, 1.6, 34));
    p.drawRect(QRectF(24, 17, 1.4, 25));

    // Sails, bellied by the wind.
    const QColor canvas(246, 236, 206);
    const QColor canvasShade(214, 196, 160);
    QPainterPath mainSail(QPointF(28, 13));
    mainSail.lineTo(43, 13);
    mainSail.quadTo(QPointF(46, 24), QPointF(43, 34));
    mainSail.lineTo(28, 34);
    mainSail.quadTo(QPointF(31, 24), QPointF(28, 13));
    QLinearGradient sailShade(28, 0, 46, 0);
    sailShade.setColorAt(0, canvasShade);
    sailShade.setColorAt(0.45, canvas);
    sailShade.setColorAt(1, canvasShade);
    p.setBrush(sailShade);
    p.drawPath(mainSail);
    QPainterPath foreSail(QPointF(19, 20));
    foreSail.lineTo(30, 20);
    foreSail.quadTo(QPointF(32, 28), QPointF(30, 35));
    foreSail.lineTo(19, 35);
    foreSail.quadTo(QPointF(21, 28), QPointF(19, 20));
    p.drawPath(foreSail);

    // The red cross on the main sail, and the pennant.
    p.setBrush(QColor(196, 30, 36));
    p.drawRect(QRectF(35.2, 16, 2.6, 15));
    p.drawRect(QRectF(30.5, 21.5, 12, 2.6));
    QPainterPath pennant(QPointF(36.6, 8));
    pennant.lineTo(44, 10);
    pennant.lineTo(36.6, 12);
    p.drawPath(pennant);

    // Hull: a high stern castle on the right, planks in two tones.
    QPainterPath hull(QPointF(14, 39));
    hull.lineTo(44, 39);
    hull.lineTo(47, 34);
    hull.lineTo(54, 34);
    hull.quadTo(QPointF(53, 44), QPointF(46, 49));
    hull.lineTo(23, 49);
    hull.quadTo(QPointF(17, 45), QPointF(14, 39));
    QLinearGradient wood(0, 34, 0, 49);
    wood.setColorAt(0, QColor(150, 88, 40));
    wood.setColorAt(1, QColor(88, 46, 18));
    p.setBrush(wood);
    p.drawPath(hull);
    p.setBrush(QColor(232, 186, 72));
    p.drawRect(QRectF(17, 42, 34, 1.5));
    p.setBrush(QColor(60, 30, 12));
    for (double x : {25.0, 31.0, 37.0, 43.0})
        p.drawEllipse(QPointF(x, 45.5), 1.1, 1.1);
    return picture;
}

// ---- Frames ----

// Where the flying piece is: 0 at home, 1 at the start of its flight, off the frame.
struct Pose {
    QPointF centre; // board coordinates
    double angle = 0;
    double scale = 1;
    double lift = 0; // 0 .. 1, sets the shadow
};

Pose FlightPose(double f)
{
    const QPointF home = CellRect(kFlyer).center();
    const double g = 1 - f; // Bezier from the start (g = 0) to home (g = 1)
    Pose pose;
    pose.centre = Lerp(Lerp(kFlightStart, kFlightBend, g), Lerp(kFlightBend, home, g), g);
    pose.angle = kTurnDegrees * f;
    pose.lift = SmoothStep(f * 3);
    pose.scale = 1 + kLiftScale * pose.lift;
    return pose;
}

// The flight parameter of each frame (see the timeline).
double FlightOf(int frame)
{
    int k = frame - kHoldFrames;
    if (k < 0)
        return 0;
    if (k < kExitFrames) {
        const double t = double(k + 1) / kExitFrames;
        return t * t;
    }
    k -= kExitFrames;
    if (k < kEnterFrames) {
        const double t = 1 - double(k + 1) / kEnterFrames;
        return t * t;
    }
    return 0;
}

void ApplyPose(QPainter& p, const Pose& pose)
{
    const QPointF home = CellRect(kFlyer).center();
    p.translate(pose.centre);
    p.rotate(pose.angle);
    p.scale(pose.scale, pose.scale);
    p.translate(-home);
}

void DrawPiece(QPainter& p, const QImage& picture, int piece)
{
    const QPainterPath path = PiecePath(piece);
    p.fillPath(path, QBrush(picture));

    // Bevel: light along the upper left inside the edge, shade along the lower right.
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.strokePath(path.translated(1.3, 1.3), QPen(QColor(255, 255, 255, 120), 1.6));
    p.strokePath(path.translated(-1.3, -1.3), QPen(QColor(0, 0, 0, 90), 1.6));
    p.restore();
    p.strokePath(path, QPen(clPieceLine, 0.9));
}

void DrawShadow(QPainter& p, int piece, double lift)
{
    const QPainterPath path = PiecePath(piece);
    const int alpha = static_cast<int>(std::lround(70 * lift));
    p.fillPath(path, QColor(0, 24, 24, alpha));
    p.strokePath(path, QPen(QColor(0, 24, 24, alpha / 2), 3.0, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
}

void DrawTray(QPainter& p)
{
    const QRectF tray(-kTrayMargin, -kTrayMargin, kBoardSide + 2 * kTrayMargin,
                      kBoardSide + 2 * kTrayMargin);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 150));
    p.drawRoundedRect(tray.translated(0.8, 0.8), 4, 4);
    p.setBrush(QColor(0, 64, 64));
    p.drawRoundedRect(tray.translated(-0.8, -0.8), 4, 4);
    p.setBrush(clBar);
    p.drawRoundedRect(tray, 4, 4);
}

// The empty cell looks sunk: a deeper shade along its upper and left edges.
void DrawGap(QPainter& p, int piece)
{
    const QPainterPath path = PiecePath(piece);
    p.fillPath(path, clTrayDeep);
    p.fillPath(path.translated(1.6, 1.6).intersected(path), clBar);
}

void DrawSnapGlow(QPainter& p, int piece, int step)
{
    static constexpr std::array<int, kSnapFrames> alphas = {230, 150, 70};
    p.strokePath(PiecePath(piece),
                 QPen(QColor(255, 244, 170, alphas[static_cast<std::size_t>(step)]), 2.4,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A diagonal band of light across the finished picture, from its top left to its bottom right.
void DrawShine(QPainter& p, int step)
{
    const double t = double(step + 1) / (kShineFrames + 1);
    const double centre = -24 + t * (2 * kBoardSide + 48); // along x + y
    const double half = 14;
    QLinearGradient band(QPointF((centre - half) / 2, (centre - half) / 2),
                         QPointF((centre + half) / 2, (centre + half) / 2));
    band.setColorAt(0, QColor(255, 255, 240, 0));
    band.setColorAt(0.5, QColor(255, 255, 240, 120));
    band.setColorAt(1, QColor(255, 255, 240, 0));
    p.fillRect(QRectF(0, 0, kBoardSide, kBoardSide), band);
}

QImage DrawFrame(const QImage& picture, int frame)
{
    QImage image(ClipSide, ClipSide, QImage::Format_RGB32);
    image.fill(ClipBackground);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.translate(kBoardOrigin);

    DrawTray(p);
    const double flight = FlightOf(frame);
    for (int piece = 0; piece < static_cast<int>(kPieces.size()); ++piece)
        if (piece != kFlyer)
            DrawPiece(p, picture, piece);
    if (flight == 0) {
        DrawPiece(p, picture, kFlyer);
    } else {
        DrawGap(p, kFlyer);
        const Pose pose = FlightPose(flight);
        p.save();
        p.translate(kShadowAtFullLift * pose.lift);
        ApplyPose(p, pose);
        DrawShadow(p, kFlyer, pose.lift);
        p.restore();
        p.save();
        ApplyPose(p, pose);
        DrawPiece(p, picture, kFlyer);
        p.restore();
    }

    const int snapStart = kHoldFrames + kExitFrames + kEnterFrames;
    const int shineStart = snapStart + kSnapFrames;
    if (frame >= snapStart && frame < shineStart)
        DrawSnapGlow(p, kFlyer, frame - snapStart);
    else if (frame >= shineStart)
        DrawShine(p, frame - shineStart);
    return image;
}

// ---- Palette ----

struct ColourCount {
    QRgb colour;
    qint64 count;
};

int Channel(QRgb c, int channel)
{
    return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
}

// Weighted distance: the eye tells greens apart best and blues least.
int Distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Median cut: split the box with the widest channel at its weighted median until there are
// `wanted` boxes; each box gives its weighted mean. Deterministic: the colours arrive sorted.
QList<QRgb> MedianCut(std::vector<ColourCount> colours, int wanted)
{
    struct Box {
        std::size_t begin, end;
    };
    auto widest = [&](const Box& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, Channel(colours[i].colour, c));
                hi = std::max(hi, Channel(colours[i].colour, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };

    std::vector<Box> boxes{{0, colours.size()}};
    while (static_cast<int>(boxes.size()) < wanted) {
        int pick = -1, pickChannel = 0, pickRange = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            int channel = 0;
            const int range = widest(boxes[b], channel);
            if (range > pickRange) {
                pick = static_cast<int>(b);
                pickRange = range;
                pickChannel = channel;
            }
        }
        if (pick < 0)
            break;
        Box box = boxes[static_cast<std::size_t>(pick)];
        auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
        auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::stable_sort(first, last, [&](const ColourCount& a, const ColourCount& b) {
            return Channel(a.colour, pickChannel) < Channel(b.colour, pickChannel);
        });
        qint64 total = 0;
        for (auto it = first; it != last; ++it)
            total += it->count;
        qint64 running = 0;
        std::size_t split = box.begin;
        while (split < box.end - 1 && running + colours[split].count <= total / 2)
            running += colours[split++].count;
        split = std::max(split, box.begin + 1);
        boxes[static_cast<std::size_t>(pick)] = {box.begin, split};
        boxes.push_back({split, box.end});
    }

    QList<QRgb> palette;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const double w = static_cast<double>(colours[i].count);
            r += qRed(colours[i].colour) * w;
            g += qGreen(colours[i].colour) * w;
            b += qBlue(colours[i].colour) * w;
            n += w;
        }
        palette.append(qRgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                            static_cast<int>(std::lround(b / n))));
    }
    return palette;
}

} // namespace

std::vector<QImage> DrawClipFrames()
{
    const QImage picture = DrawPicture();
    std::vector<QImage> frames;
    for (int frame = 0; frame < ClipFrameCount; ++frame)
        frames.push_back(DrawFrame(picture, frame));
    return frames;
}

TIndexedClip DrawIndexedClip()
{
    const std::vector<QImage> frames = DrawClipFrames();

    std::map<QRgb, qint64> histogram;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                ++histogram[line[x] | 0xFF000000u];
        }
    histogram.erase(ClipBackground | 0xFF000000u);
    std::vector<ColourCount> colours;
    for (const auto& [colour, count] : histogram)
        colours.push_back({colour, count});

    TIndexedClip clip;
    clip.palette.append(ClipBackground);
    if (!colours.empty())
        clip.palette.append(MedianCut(std::move(colours), 255));

    std::map<QRgb, int> nearest;
    for (const auto& [colour, count] : histogram) {
        int best = 0;
        for (int i = 1; i < clip.palette.size(); ++i)
            if (Distance(colour, clip.palette[i]) < Distance(colour, clip.palette[best]))
                best = i;
        nearest[colour] = best;
    }
    nearest[ClipBackground | 0xFF000000u] = 0;

    for (const QImage& frame : frames) {
        QImage indexed(frame.size(), QImage::Format_Indexed8);
        indexed.setColorTable(clip.palette);
        for (int y = 0; y < frame.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            uchar* out = indexed.scanLine(y);
            for (int x = 0; x < frame.width(); ++x)
                out[x] = static_cast<uchar>(nearest.at(in[x] | 0xFF000000u));
        }
        clip.frames.push_back(std::move(indexed));
    }
    return clip;
}
