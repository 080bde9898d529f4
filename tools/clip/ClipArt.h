#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <vector>

// The game's animation clip, drawn by code: a 2 x 2 jigsaw of a caravel at sea lies on a teal
// tray; its last piece lifts out, turns a quarter and flies away, comes back turning the other
// way, settles into its gap, and a gleam runs over the finished picture. The last frame leads
// back into the first, so the clip loops without a jump.
inline constexpr int ClipSide = 100;
inline constexpr int ClipFrameCount = 36;
inline constexpr int ClipFramesPerSecond = 12;
inline constexpr QRgb ClipBackground = qRgb(0, 120, 120);

struct TIndexedClip {
    QList<QRgb> palette;        // at most 256 colours; entry 0 is ClipBackground
    std::vector<QImage> frames; // Format_Indexed8, ClipSide square, all with `palette`
};

// Every frame in full colour, anti-aliased.
std::vector<QImage> DrawClipFrames();

// The frames reduced to one shared palette (median cut over all frames, then each colour to
// its nearest entry), as the file stores them.
TIndexedClip DrawIndexedClip();
