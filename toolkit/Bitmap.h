#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <memory>

class QPainter;

// The raster operations the game combines bitmaps with (D destination, S source).
enum class Rop : unsigned char {
    SrcCopy,    // D := S
    NotSrcCopy, // D := NOT S
    SrcAnd,     // D := D AND S
    SrcPaint,   // D := D OR S
    SrcInvert,  // D := D XOR S
};
inline constexpr Rop SRCCOPY = Rop::SrcCopy;
inline constexpr Rop NOTSRCCOPY = Rop::NotSrcCopy;
inline constexpr Rop SRCAND = Rop::SrcAnd;
inline constexpr Rop SRCPAINT = Rop::SrcPaint;
inline constexpr Rop SRCINVERT = Rop::SrcInvert;

// A bitmap is monochrome (one byte per pixel: 0x00 black, 0xFF white) or colour (RGB32). A colour
// bitmap may also carry transparency (premultiplied ARGB32), to be drawn over what lies below.
// It holds no device resources: its pixels live in a QImage that may be released and
// made again while the object itself belongs to one owner for its whole life.
class TBitmap {
public:
    TBitmap() = default;
    static TBitmap Mono(int width, int height, bool white = true);
    static TBitmap Colour(int width, int height, QRgb fill = qRgb(0, 0, 0));
    static TBitmap FromImage(const QImage& image); // colour copy of any image

    bool Monochrome() const { return mono_; }
    // Changing the kind drops the pixels.
    void SetMonochrome(bool mono);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }

    // A new image of the given size, filled with `fill` (monochrome: white unless fill is black).
    void SetSize(int width, int height, QRgb fill = qRgb(255, 255, 255));
    // A new colour image with transparency, its pixels left for the caller to write, every one.
    void SetTransparentSize(int width, int height);
    bool Transparent() const { return image_.hasAlphaChannel(); }
    // Releases the pixels; the bitmap stays the same kind, 0 x 0.
    void FreeImage() { image_ = QImage(); }

    void FillRect(const QRect& rect, QRgb colour);
    QRgb Pixel(int x, int y) const;        // monochrome gives black or white
    void SetPixel(int x, int y, QRgb colour);

    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    // The pixels as a colour image (monochrome white as white).
    QImage ToImage() const;

    // A sharper copy of the same picture for a screen with more device pixels than logical ones
    // (a device pixel ratio above 1): its QImage carries that ratio, so a painter draws it over
    // the bitmap's own logical rectangle. Sizes, pixels and raster operations are the bitmap's
    // alone; the copy is only shown. It holds until the bitmap's pixels change in any way (a
    // write through Image() included): then Device() is null again. Copies of the bitmap share it.
    const QImage& Device() const;
    // `device` null, or of a ratio of 1, drops the copy.
    void SetDevice(QImage device);
    // The ratio of the sharper copy; 1 without one.
    qreal DeviceRatio() const;

    friend bool operator==(const TBitmap& a, const TBitmap& b)
    {
        return a.mono_ == b.mono_ && a.image_ == b.image_;
    }

private:
    struct TDeviceCopy {
        QImage image;
        qint64 madeFor; // the cache key of the pixels it shows
    };

    bool mono_ = false;
    QImage image_;
    std::shared_ptr<const TDeviceCopy> device_;
};

// A logical length in device pixels at a device pixel ratio, rounded to the nearest.
int DevicePixels(int logical, qreal ratio);

// Combines the whole of `src` (or `srcRect` of it) into `dst` with its top-left corner at
// (x, y), clipped at every edge of both bitmaps. Monochrome white counts as all bits set and
// black as all clear when mixed with colour; a colour source drawn onto a monochrome bitmap
// gives white where the source equals `monoBackground` and black elsewhere.
void Draw(TBitmap& dst, int x, int y, const TBitmap& src, Rop rop,
          QRgb monoBackground = qRgb(255, 255, 255));
void Draw(TBitmap& dst, int x, int y, const TBitmap& src, const QRect& srcRect, Rop rop,
          QRgb monoBackground = qRgb(255, 255, 255));

// Combines `src` onto a raster paint surface (a panel's backing store, an image) at (x, y).
void Draw(QPainter& painter, int x, int y, const TBitmap& src, Rop rop);

// Turns a square bitmap in place by quarter turns, positive clockwise, -3 .. 3.
// Any other count ends with the silent abort and leaves the bitmap unchanged.
void RotateBitmap(TBitmap& bitmap, int quarters);
