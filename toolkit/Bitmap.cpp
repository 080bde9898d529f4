/*
 * Implements a bitmap of two kinds, monochrome with one byte per pixel and colour with four,
 * together with raster operations between them, drawing through a painter and quarter turns. The
 * monochrome flag decides how the image's memory is read, so flag and image format have to change
 * together. Drawing clips first and then picks a row routine by the kinds of both sides. A bitmap
 * can also carry a high-resolution copy for painting, which counts only while the main pixels are
 * unchanged.
 */
#include "toolkit/Bitmap.h"

#include "toolkit/Errors.h"

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The top byte that Format_RGB32 pixels carry; writes of single colours put it back whatever the
// caller passed.
constexpr std::uint32_t kOpaque = 0xFF000000u;

bool IsWhite(QRgb colour)
{
    // The alpha byte is ignored, so white counts as white with any alpha.
    return (colour & 0x00FFFFFFu) == 0x00FFFFFFu;
}

template <class T>
inline T Combine(T d, T s, Rop rop)
{
    switch (rop) {
    case Rop::SrcCopy:
        return s;
    case Rop::NotSrcCopy:
        return static_cast<T>(~s);
    case Rop::SrcAnd:
        return static_cast<T>(d & s);
    case Rop::SrcPaint:
        return static_cast<T>(d | s);
    case Rop::SrcInvert:
        return static_cast<T>(d ^ s);
    }
    return d;
}

// One scanline for each pairing of kinds; the rop switch sits outside the pixel loop.
template <class D, class S, class Convert>
void Row(D* d, const S* s, int n, Rop rop, Convert convert, D keep)
{
    // convert brings a source pixel to the destination's kind, and keep is OR-ed in last to
    // restore bits the operation may clear. For colour that is the alpha byte: 0xFF112233 XOR
    // 0x00FFFFFF gives 0xFFEEDDCC. Monochrome rows pass zero.
    switch (rop) {
    case Rop::SrcCopy:
        for (int i = 0; i < n; ++i)
            d[i] = convert(s[i]) | keep;
        break;
    case Rop::NotSrcCopy:
        for (int i = 0; i < n; ++i)
            d[i] = static_cast<D>(~convert(s[i])) | keep;
        break;
    case Rop::SrcAnd:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] & convert(s[i])) | keep;
        break;
    case Rop::SrcPaint:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] | convert(s[i])) | keep;
        break;
    case Rop::SrcInvert:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] ^ convert(s[i])) | keep;
        break;
    }
}

} // namespace

TBitmap TBitmap::Mono(int width, int height, bool white)
{
    TBitmap b;
    // Must be set before SetSize, which picks the pixel format from it.
    b.mono_ = true;
    b.SetSize(width, height, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return b;
}

TBitmap TBitmap::Colour(int width, int height, QRgb fill)
{
    TBitmap b;
    b.SetSize(width, height, fill);
    return b;
}

TBitmap TBitmap::FromImage(const QImage& image)
{
    TBitmap b;
    // The result is a colour bitmap, even when the image is grey.
    b.image_ = image.convertToFormat(QImage::Format_RGB32);
    return b;
}

void TBitmap::SetMonochrome(bool mono)
{
    if (mono == mono_)
        return;
    // Pixels of one kind cannot be read as the other, so a change of kind drops the image and the
    // size must be set again. Setting the same kind keeps it.
    mono_ = mono;
    image_ = QImage();
}

void TBitmap::SetSize(int width, int height, QRgb fill)
{
    // A size without area gives an empty bitmap, not an error.
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(width, height, mono_ ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image_.isNull())
        throw std::bad_alloc();
    // A new QImage has undefined contents, so it is filled at once.
    FillRect(QRect(0, 0, width, height), fill);
}

// Unlike SetSize, this leaves the pixels undefined or as they were: the caller must write every
// one of them.
void TBitmap::SetTransparentSize(int width, int height)
{
    mono_ = false;
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    // A block shared with another image is not reused, as writing to it would first copy the old
    // pixels.
    if (image_.width() == width && image_.height() == height
        && image_.format() == QImage::Format_ARGB32_Premultiplied && image_.isDetached())
        return; // the pixels are all rewritten: the old block serves as well as a new one
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull())
        throw std::bad_alloc();
}

void TBitmap::FillRect(const QRect& rect, QRgb colour)
{
    const QRect r = rect.intersected(image_.rect());
    if (r.isEmpty())
        return;
    uchar* bits = image_.bits();
    const qsizetype line = image_.bytesPerLine();
    if (mono_) {
        // Monochrome pixels are 0xFF or 0x00, and any colour other than white becomes black.
        const std::uint8_t v = IsWhite(colour) ? 0xFF : 0x00;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memset(bits + y * line + r.left(), v, r.width());
    } else {
        const std::uint32_t v = colour | kOpaque;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bits + y * line) + r.left();
            std::fill(row, row + r.width(), v);
        }
    }
}

QRgb TBitmap::Pixel(int x, int y) const
{
    // The coordinates are not checked here and must lie inside the bitmap; the same holds for
    // SetPixel.
    if (mono_)
        return image_.constScanLine(y)[x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x];
}

void TBitmap::SetPixel(int x, int y, QRgb colour)
{
    if (mono_)
        image_.scanLine(y)[x] = IsWhite(colour) ? 0xFF : 0x00;
    else
        reinterpret_cast<std::uint32_t*>(image_.scanLine(y))[x] = colour | kOpaque;
}

QImage TBitmap::ToImage() const
{
    return image_.convertToFormat(QImage::Format_RGB32);
}

const QImage& TBitmap::Device() const
{
    static const QImage none;
    // Altering a QImage changes its cache key, so a copy made for earlier pixels no longer matches
    // and is ignored. Attach the copy after the last change to the bitmap.
    return device_ && device_->madeFor == image_.cacheKey() ? device_->image : none;
}

void TBitmap::SetDevice(QImage device)
{
    // At ratio 1 a copy would add no detail over the bitmap itself, so none is kept.
    if (device.isNull() || device.devicePixelRatio() == 1)
        device_.reset();
    else
        device_ = std::make_shared<const TDeviceCopy>(TDeviceCopy {std::move(device), image_.cacheKey()});
}

qreal TBitmap::DeviceRatio() const
{
    const QImage& device = Device();
    return device.isNull() ? 1 : device.devicePixelRatio();
}

int DevicePixels(int logical, qreal ratio)
{
    // Halves go up for negative values too: at ratio 1.5, 3 becomes 5 and -3 becomes -4.
    return static_cast<int>(std::floor(logical * ratio + 0.5));
}

void Draw(TBitmap& dst, int x, int y, const TBitmap& src, Rop rop, QRgb monoBackground)
{
    Draw(dst, x, y, src, QRect(0, 0, src.Width(), src.Height()), rop, monoBackground);
}

void Draw(TBitmap& dst, int x, int y, const TBitmap& src, const QRect& srcRect, Rop rop,
          QRgb monoBackground)
{
    if (dst.Empty() || src.Empty())
        return;
    // Clip the source rectangle to the source, then the placed rectangle to the destination.
    QRect from = srcRect.intersected(QRect(0, 0, src.Width(), src.Height()));
    // What was cut from the source's left or top shifts the target by as much: with a source
    // rectangle starting at -2 and x = 10, drawing starts at 12.
    QPoint to(x + (from.left() - srcRect.left()), y + (from.top() - srcRect.top()));
    QRect placed = QRect(to, from.size()).intersected(QRect(0, 0, dst.Width(), dst.Height()));
    if (placed.isEmpty())
        return;
    // What the destination cut off is skipped in the source: placed at -3, the copy starts three
    // pixels further into the source.
    from.translate(placed.left() - to.x(), placed.top() - to.y());
    from.setSize(placed.size());

    const int n = placed.width();
    QImage& d = dst.Image();
    const QImage& s = src.Image();
    uchar* dBits = d.bits();
    const uchar* sBits = s.constBits();
    const qsizetype dLine = d.bytesPerLine();
    const qsizetype sLine = s.bytesPerLine();
    const bool sameKind = dst.Monochrome() == src.Monochrome();
    const int pixelBytes = dst.Monochrome() ? 1 : 4;
    for (int row = 0; row < placed.height(); ++row) {
        uchar* dl = dBits + (placed.top() + row) * dLine;
        const uchar* sl = sBits + (from.top() + row) * sLine;
        // Equal kinds can be copied as raw bytes. This takes the alpha byte along as it is,
        // whereas the row routines force it to opaque.
        if (sameKind && rop == Rop::SrcCopy) {
            std::memcpy(dl + placed.left() * pixelBytes, sl + from.left() * pixelBytes,
                        static_cast<std::size_t>(n) * pixelBytes);
        } else if (dst.Monochrome() && src.Monochrome()) {
            Row<std::uint8_t, std::uint8_t>(dl + placed.left(), sl + from.left(), n, rop,
                                            [](std::uint8_t v) { return v; }, std::uint8_t(0));
        } else if (dst.Monochrome()) {
            // Source pixels equal to this colour become white and the others black, with alpha
            // ignored, which turns a picture into a mask of its background.
            const std::uint32_t bk = monoBackground & 0x00FFFFFFu;
            Row<std::uint8_t, std::uint32_t>(
                dl + placed.left(), reinterpret_cast<const std::uint32_t*>(sl) + from.left(), n, rop,
                [bk](std::uint32_t v) { return std::uint8_t((v & 0x00FFFFFFu) == bk ? 0xFF : 0x00); },
                std::uint8_t(0));
        } else if (src.Monochrome()) {
            // White becomes 0xFFFFFF and black 0, so a mask drawn with SrcAnd keeps the
            // destination under white and blackens it under black.
            Row<std::uint32_t, std::uint8_t>(
                reinterpret_cast<std::uint32_t*>(dl) + placed.left(), sl + from.left(), n, rop,
                [](std::uint8_t v) { return v ? 0x00FFFFFFu : 0u; }, kOpaque);
        } else {
            Row<std::uint32_t, std::uint32_t>(
                reinterpret_cast<std::uint32_t*>(dl) + placed.left(),
                reinterpret_cast<const std::uint32_t*>(sl) + from.left(), n, rop,
                [](std::uint32_t v) { return v & 0x00FFFFFFu; }, kOpaque);
        }
    }
}

void Draw(QPainter& painter, int x, int y, const TBitmap& src, Rop rop)
{
    if (src.Empty())
        return;
    // Indexed by the value of the Rop, so the entries must follow the order of its enumerators.
    static constexpr QPainter::CompositionMode modes[] = {
        QPainter::CompositionMode_Source,
        QPainter::RasterOp_NotSource,
        QPainter::RasterOp_SourceAndDestination,
        QPainter::RasterOp_SourceOrDestination,
        QPainter::RasterOp_SourceXorDestination,
    };
    const QPainter::CompositionMode old = painter.compositionMode();
    painter.setCompositionMode(modes[static_cast<int>(rop)]);
    // The high-resolution copy is fitted into the bitmap's logical size, so it covers the same
    // area with finer pixels.
    if (const QImage& device = src.Device(); !device.isNull())
        painter.drawImage(QRect(x, y, src.Width(), src.Height()), device);
    else
        painter.drawImage(x, y, src.Monochrome() ? src.ToImage() : src.Image());
    painter.setCompositionMode(old);
}

namespace {

// Copies a w x h image into `to` turned by `turn` clockwise quarters. Only square images keep
// every pixel; others keep their size and lose what falls outside.
template <class Pixel>
void Turn(const QImage& from, QImage& to, int turn)
{
    const int w = from.width();
    const int h = from.height();
    // Line lengths are counted in pixels and include the padding at the end of a row, so they can
    // exceed the width.
    const qsizetype fromLine = from.bytesPerLine() / static_cast<qsizetype>(sizeof(Pixel));
    const qsizetype toLine = to.bytesPerLine() / static_cast<qsizetype>(sizeof(Pixel));
    const auto* src = reinterpret_cast<const Pixel*>(from.constBits());
    auto* dst = reinterpret_cast<Pixel*>(to.bits());
    for (int y = 0; y < h; ++y) {
        const Pixel* row = src + y * fromLine;
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (turn) {
            // In a 3 x 3 image one clockwise quarter takes the top-left pixel to x = 2, y = 0; the
            // default case, three quarters, takes it to x = 0, y = 2.
            case 1: tx = h - 1 - y; ty = x; break;
            case 2: tx = w - 1 - x; ty = h - 1 - y; break;
            default: tx = y; ty = w - 1 - x; break;
            }
            if (tx >= 0 && ty >= 0 && tx < w && ty < h)
                dst[ty * toLine + tx] = row[x];
        }
    }
}

} // namespace

void RotateBitmap(TBitmap& bitmap, int quarters)
{
    if (quarters < -3 || quarters > 3)
        Abort();
    // Maps negative turns to clockwise ones: -1 becomes 3, and -2 becomes 2.
    const int turn = ((quarters % 4) + 4) % 4;
    if (turn == 0 || bitmap.Empty())
        return;
    const QImage& s = bitmap.Image();
    // Turning in place would overwrite pixels not yet read, so the result goes to a second image
    // of the same format.
    QImage t(s.width(), s.height(), s.format());
    if (t.isNull())
        throw std::bad_alloc();
    if (bitmap.Monochrome())
        Turn<std::uint8_t>(s, t, turn);
    else
        Turn<std::uint32_t>(s, t, turn);
    // The new image has its own cache key, so a high-resolution copy of the unturned picture stops
    // being used.
    bitmap.Image() = std::move(t);
}
