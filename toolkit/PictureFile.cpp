#include "toolkit/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit width and height, 3-byte palette entries
constexpr int kInfoHeaderSize = 40;  // Windows 3 and later
constexpr int kOs2HeaderSize = 64;   // OS/2 2.x: the Windows fields first
constexpr int kV4HeaderSize = 108;   // with colour masks
constexpr int kV5HeaderSize = 124;

enum Compression : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The decoder's own allocation limit, in megabytes, matches ours.
constexpr int kAllocationLimitMb = static_cast<int>(MaxPictureBytes / (1024 * 1024));

// Header fields and positions beyond the pixel data, such as embedded colour profiles, never
// need more than this on top of the pixels themselves.
constexpr qint64 kMaxHeaderArea = 16LL * 1024 * 1024;

[[noreturn]] void CannotRead(const QString& path)
{
    throw Exception(QStringLiteral("Не удается прочитать картинку %1").arg(path));
}

[[noreturn]] void NotAPicture(const QString& path)
{
    throw Exception(QStringLiteral("Файл %1 не является картинкой BMP").arg(path));
}

[[noreturn]] void Damaged(const QString& path)
{
    throw Exception(QStringLiteral("Картинка %1 повреждена").arg(path));
}

[[noreturn]] void TooLarge(const QString& path)
{
    throw Exception(QStringLiteral("Картинка %1 слишком велика").arg(path));
}

std::uint16_t U16(const uchar* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const uchar* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void CheckSize(const QString& path, qint64 width, qint64 height)
{
    if (width > MaxPictureSide || height > MaxPictureSide || width * height * 4 > MaxPictureBytes)
        TooLarge(path);
}

QByteArray ReadPrefix(QFile& file, qint64 bytes, const QString& path)
{
    if (!file.seek(0))
        CannotRead(path);
    QByteArray data = file.read(bytes);
    if (data.size() != bytes)
        Damaged(path); // shorter than it said, or it shrank since
    return data;
}

// What the header of a BMP says, as far as reading it needs.
struct BmpLayout {
    int headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // positive; topDown tells the order of the rows
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = BI_RGB;
    qint64 colours = 0;     // palette entries
    int entrySize = 4;      // bytes per palette entry
    qint64 tableStart = 0;  // masks or palette
    qint64 tableEnd = 0;
    qint64 dataStart = 0;   // where the decoder finds the pixels
};

BmpLayout ReadBmpLayout(const QByteArray& head, qint64 fileSize, const QString& path)
{
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    if (head.size() < kFileHeaderSize + 4)
        Damaged(path);
    BmpLayout b;
    const qint64 offBits = U32(p + 10);
    b.headerSize = static_cast<int>(U32(p + kFileHeaderSize));
    const uchar* h = p + kFileHeaderSize;
    std::uint16_t planes = 0;
    if (b.headerSize == kCoreHeaderSize) {
        if (head.size() < kFileHeaderSize + kCoreHeaderSize)
            Damaged(path);
        b.width = U16(h + 4);
        b.height = U16(h + 6);
        planes = U16(h + 8);
        b.bits = U16(h + 10);
        b.entrySize = 3;
    } else if (b.headerSize == kInfoHeaderSize || b.headerSize == kOs2HeaderSize || b.headerSize == kV4HeaderSize ||
               b.headerSize == kV5HeaderSize) {
        if (head.size() < kFileHeaderSize + kInfoHeaderSize)
            Damaged(path);
        b.width = static_cast<std::int32_t>(U32(h + 4));
        const std::int32_t height = static_cast<std::int32_t>(U32(h + 8));
        if (height == INT32_MIN)
            NotAPicture(path);
        b.topDown = height < 0;
        b.height = height < 0 ? -qint64(height) : qint64(height);
        planes = U16(h + 12);
        b.bits = U16(h + 14);
        b.compression = U32(h + 16);
        const std::uint32_t used = U32(h + 32);
        if (b.bits <= 8)
            b.colours = used ? used : (1 << b.bits);
    } else {
        NotAPicture(path);
    }
    if (b.headerSize == kCoreHeaderSize && b.bits <= 8)
        b.colours = 1 << b.bits;

    if (b.width <= 0 || b.height <= 0 || planes != 1)
        NotAPicture(path);
    const bool knownDepth = b.bits == 1 || b.bits == 4 || b.bits == 8 || b.bits == 16 || b.bits == 24 || b.bits == 32;
    const bool knownCoding = b.compression == BI_RGB || (b.compression == BI_RLE8 && b.bits == 8) ||
                             (b.compression == BI_RLE4 && b.bits == 4) ||
                             (b.compression == BI_BITFIELDS && (b.bits == 16 || b.bits == 32));
    if (!knownDepth || !knownCoding || b.colours > 256)
        NotAPicture(path);
    // Run-length pictures are stored bottom-up only.
    if (b.topDown && (b.compression == BI_RLE8 || b.compression == BI_RLE4))
        NotAPicture(path);
    CheckSize(path, b.width, b.height);

    b.tableStart = kFileHeaderSize + b.headerSize;
    if (b.compression == BI_BITFIELDS && b.headerSize < kV4HeaderSize)
        b.tableStart += 12; // three masks follow the header
    b.tableEnd = b.tableStart + b.colours * b.entrySize;
    if (offBits > fileSize || b.tableEnd > fileSize)
        Damaged(path);
    // The decoder reads the pixels from the given offset, or right after the palette when the
    // offset points into the headers.
    b.dataStart = std::max(offBits, b.tableEnd);
    return b;
}

// Run-length pictures are decoded here rather than by Qt, which leaves the pixels that a stream
// skips or never reaches uninitialised: here they take colour 0, and a stream that breaks off
// before its end marker (or before its last line) is refused.
QImage DecodeRle(const QByteArray& file, const BmpLayout& b, const QString& path)
{
    const auto* base = reinterpret_cast<const uchar*>(file.constData());
    QVector<QRgb> palette(256, qRgb(0, 0, 0));
    for (qint64 i = 0; i < b.colours; ++i) {
        const uchar* e = base + b.tableStart + i * b.entrySize;
        palette[static_cast<int>(i)] = qRgb(e[2], e[1], e[0]);
    }
    const int w = static_cast<int>(b.width);
    const int h = static_cast<int>(b.height);
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
        TooLarge(path);
    image.setColorTable(palette);
    image.fill(0);

    const uchar* p = base + b.dataStart;
    const uchar* const end = base + file.size();
    const bool rle8 = b.compression == BI_RLE8;
    // x stops at the right edge and y at the top, so that no run of commands can overflow them.
    int x = 0, y = 0; // y counts from the bottom row
    auto put = [&](int value) {
        if (x < w) {
            image.scanLine(h - 1 - y)[x] = static_cast<uchar>(value);
            ++x;
        }
    };
    while (y < h) {
        if (end - p < 2)
            Damaged(path);
        const int count = p[0];
        const int value = p[1];
        p += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(rle8 ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F));
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (end - p < 2)
                Damaged(path);
            x = std::min(w, x + p[0]);
            y = std::min(h, y + p[1]);
            p += 2;
        } else { // a literal run, padded to whole words
            const qint64 bytes = rle8 ? value : (value + 1) / 2;
            const qint64 padded = (bytes + 1) & ~qint64(1);
            if (end - p < padded)
                Damaged(path);
            for (int k = 0; k < value; ++k)
                put(rle8 ? p[k] : (k % 2 == 0 ? p[k / 2] >> 4 : p[k / 2] & 0x0F));
            p += padded;
        }
    }
    return image;
}

QImage LoadBmp(QFile& file, qint64 fileSize, const QString& path)
{
    const QByteArray head = file.read(kFileHeaderSize + kV5HeaderSize);
    const BmpLayout b = ReadBmpLayout(head, fileSize, path);

    if (b.compression == BI_RLE8 || b.compression == BI_RLE4) {
        if (fileSize > MaxPictureBytes + kMaxHeaderArea)
            TooLarge(path);
        return DecodeRle(ReadPrefix(file, fileSize, path), b, path);
    }

    const qint64 stride = ((b.width * b.bits + 31) / 32) * 4;
    const qint64 pixelBytes = stride * b.height;
    if (b.dataStart > kMaxHeaderArea)
        Damaged(path);
    if (b.dataStart + pixelBytes > fileSize)
        Damaged(path);
    // Decoded from memory, from exactly the bytes checked above.
    QByteArray bytes = ReadPrefix(file, b.dataStart + pixelBytes, path);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(kAllocationLimitMb);
    QImage image = reader.read();
    if (image.isNull() || image.width() != b.width || image.height() != b.height)
        Damaged(path);
    return image;
}

QImage LoadOther(QFile& file, const QString& path)
{
    if (!file.seek(0))
        CannotRead(path);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        NotAPicture(path);
    const QSize size = reader.size();
    if (!size.isValid())
        Damaged(path);
    CheckSize(path, size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull())
        Damaged(path);
    return image;
}

} // namespace

TBitmap LoadPictureFile(const QString& path)
{
    const QFileInfo info(path);
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.isFile())
        CannotRead(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotRead(path);
    const qint64 fileSize = file.size();
    char magic[2] = {0, 0};
    if (file.peek(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M')
        return TBitmap::FromImage(LoadBmp(file, fileSize, path));
    return TBitmap::FromImage(LoadOther(file, path));
}
