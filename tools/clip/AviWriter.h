#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <vector>

// Encodes one Format_Indexed8 frame as a BI_RLE8 stream, rows bottom-up, ending in
// end-of-bitmap. Without a previous frame every pixel is written (a key frame); with one, only
// the pixels that differ from it, the rest skipped with end-of-line and delta moves.
QByteArray EncodeRle8(const QImage& frame, const QImage* previous = nullptr);

// A standard RIFF 'AVI ' file with one RLE8 video stream: headers, the palette, the frames in a
// 'movi' list (the first a key frame, the others deltas against the frame before) and an 'idx1'
// index. The frames are Format_Indexed8 of one size, their pixels indices into `palette`
// (at most 256 colours).
QByteArray WriteRle8Avi(const std::vector<QImage>& frames, const QList<QRgb>& palette,
                        int framesPerSecond);
