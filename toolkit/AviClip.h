#pragma once

#include "toolkit/Errors.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

// Limits that keep a damaged or hostile file from costing more than a real clip would: an
// animation control shows a small clip of a few dozen frames.
inline constexpr int MaxAviDimension = 4096;
inline constexpr int MaxAviFrames = 10000;
inline constexpr qint64 MaxAviDecodedBytes = 64ll * 1024 * 1024; // all frames as RGB32
inline constexpr qint64 MaxAviFileSize = 64ll * 1024 * 1024;

// The one message every failure to read a clip carries.
QString CannotOpenAviMessage();

// A clip as the animation control plays it: one video stream, decoded up front.
//
// Reads RIFF 'AVI ' files whose first video stream holds uncompressed 8-bit (palette) or
// 24-bit frames, bottom-up or top-down, or RLE8 frames, delta frames included. The frames are
// taken from the 'movi' list in file order (also inside 'rec ' lists); an 'idx1' index is not
// needed. An empty frame chunk repeats the previous picture. Anything else throws
// Exception(CannotOpenAviMessage()).
class TAviClip {
public:
    static TAviClip FromBytes(const QByteArray& bytes);
    // Only regular files up to MaxAviFileSize are read.
    static TAviClip FromFile(const QString& path);

    QSize FrameSize() const { return size_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    // Format_RGB32, FrameSize() large.
    const QImage& Frame(int index) const { return frames_.at(static_cast<std::size_t>(index)); }
    // As the file gives it: the main header's microseconds per frame, or else the stream's
    // scale / rate; 0 when the file gives neither.
    std::uint32_t MicrosecondsPerFrame() const { return usPerFrame_; }

private:
    TAviClip() = default;

    QSize size_;
    std::uint32_t usPerFrame_ = 0;
    std::vector<QImage> frames_;
};
