#include "toolkit/BmpDecoder.h"

#include "toolkit/Errors.h"

#include <QColorSpace>
#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <vector>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;      // OS/2 1.x: 16-bit width and height, 3-byte palette entries
constexpr int kOs2ShortHeaderSize = 16;  // OS/2 2.x cut after the bit count; the rest reads as zero
constexpr int kInfoHeaderSize = 40;      // Windows 3 and later
constexpr int kV2HeaderSize = 52;        // with the colour masks inside
constexpr int kV3HeaderSize = 56;        // and the alpha mask
constexpr int kOs2HeaderSize = 64;       // OS/2 2.x: the Windows fields first, its own compressions
constexpr int kV4HeaderSize = 108;
constexpr int kV5HeaderSize = 124;

enum Compression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3, // on an OS/2 header: Huffman, which we do not read
    BI_ALPHABITFIELDS = 6,
};

// The colour space field of a V5 header for a profile stored in the file ('MBED'); a linked one
// ('LINK') names a file elsewhere, which is never opened.
constexpr std::uint32_t kEmbeddedProfile = 0x4D424544;
constexpr qint64 kMaxProfileSize = 4 * 1024 * 1024;

// Header fields and positions beyond the pixel data, such as embedded colour profiles, never
// need more than this on top of the pixels themselves.
constexpr qint64 kMaxHeaderArea = 16LL * 1024 * 1024;

[[noreturn]] void UnsupportedCompression(const QString& path)
{
    throw Exception(QStringLiteral("Картинка %1 сжата способом, который игра не поддерживает").arg(path));
}

[[noreturn]] void UnsupportedDepth(const QString& path, int bits)
{
    throw Exception(QStringLiteral("Картинка %1 записана с глубиной цвета %2 бит на точку, которую игра не поддерживает")
                        .arg(path)
                        .arg(bits));
}

[[noreturn]] void BadMasks(const QString& path, const QString& why)
{
    throw Exception(QStringLiteral("Картинка %1 повреждена: %2").arg(path, why));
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

QByteArray ReadPrefix(QFile& file, qint64 bytes, const QString& path)
{
    if (!file.seek(0))
        CannotReadPicture(path);
    QByteArray data = file.read(bytes);
    if (data.size() != bytes)
        DamagedPicture(path); // shorter than it said, or it shrank since
    return data;
}

// What the header of a BMP says, as far as reading it needs.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0; // positive; topDown tells the order of the rows
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = BI_RGB;
    bool bitFields = false;
    std::array<std::uint32_t, 3> masks {}; // red, green, blue
    qint64 colours = 0;    // palette entries
    int entrySize = 4;     // bytes per palette entry
    qint64 tableStart = 0; // masks or palette
    qint64 dataStart = 0;  // where the pixels begin
    qint64 profileStart = 0;
    qint64 profileSize = 0; // none when zero
};

bool DepthFits(std::uint32_t compression, bool bitFields, int bits)
{
    if (bitFields)
        return bits == 16 || bits == 32;
    switch (compression) {
    case BI_RGB:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8:
        return bits == 8;
    case BI_RLE4:
        return bits == 4;
    default:
        return false;
    }
}

BmpLayout ReadBmpLayout(const QByteArray& head, qint64 fileSize, const QString& path)
{
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    if (head.size() < kFileHeaderSize + 4)
        DamagedPicture(path);
    BmpLayout b;
    const qint64 offBits = U32(p + 10);
    const std::uint32_t headerSize = U32(p + kFileHeaderSize);
    const uchar* h = p + kFileHeaderSize;
    std::uint16_t planes = 0;
    bool implicitPalette = true; // as many entries as the depth allows
    bool os2 = false;
    if (headerSize == kCoreHeaderSize) {
        if (head.size() < kFileHeaderSize + kCoreHeaderSize)
            DamagedPicture(path);
        b.width = U16(h + 4);
        b.height = U16(h + 6);
        planes = U16(h + 8);
        b.bits = U16(h + 10);
        b.entrySize = 3;
    } else if (headerSize == kOs2ShortHeaderSize || headerSize == kInfoHeaderSize || headerSize == kV2HeaderSize ||
               headerSize == kV3HeaderSize || headerSize == kOs2HeaderSize || headerSize == kV4HeaderSize ||
               headerSize == kV5HeaderSize) {
        if (head.size() < kFileHeaderSize + qint64(headerSize))
            DamagedPicture(path);
        os2 = headerSize == kOs2ShortHeaderSize || headerSize == kOs2HeaderSize;
        b.width = static_cast<std::int32_t>(U32(h + 4));
        const std::int32_t height = static_cast<std::int32_t>(U32(h + 8));
        if (height == INT32_MIN)
            NotABmpPicture(path);
        b.topDown = height < 0;
        b.height = height < 0 ? -qint64(height) : qint64(height);
        planes = U16(h + 12);
        b.bits = U16(h + 14);
        if (headerSize >= kInfoHeaderSize) {
            b.compression = U32(h + 16);
            if (const std::uint32_t used = U32(h + 32)) {
                b.colours = used;
                implicitPalette = false;
            }
        }
        if (headerSize >= kV2HeaderSize && !os2)
            b.masks = {U32(h + 40), U32(h + 44), U32(h + 48)};
        if (headerSize == kV5HeaderSize && U32(h + 56) == kEmbeddedProfile) {
            b.profileStart = kFileHeaderSize + qint64(U32(h + 112));
            b.profileSize = U32(h + 116);
        }
    } else {
        NotABmpPicture(path);
    }

    if (b.width <= 0 || b.height <= 0 || planes != 1)
        NotABmpPicture(path);
    b.bitFields = !os2 && (b.compression == BI_BITFIELDS || b.compression == BI_ALPHABITFIELDS);
    if (b.compression != BI_RGB && b.compression != BI_RLE8 && b.compression != BI_RLE4 && !b.bitFields)
        UnsupportedCompression(path);
    if (!DepthFits(b.compression, b.bitFields, b.bits))
        UnsupportedDepth(path, b.bits);
    // Run-length pictures are stored bottom-up only.
    if (b.topDown && (b.compression == BI_RLE8 || b.compression == BI_RLE4))
        NotABmpPicture(path);
    CheckPictureSize(path, b.width, b.height);

    b.tableStart = kFileHeaderSize + headerSize;
    if (offBits > fileSize)
        DamagedPicture(path);
    if (b.bitFields && headerSize == kInfoHeaderSize) {
        // The masks follow the header, and the pixels follow them.
        const qint64 masksEnd = b.tableStart + (b.compression == BI_ALPHABITFIELDS ? 16 : 12);
        if (offBits < masksEnd || head.size() < masksEnd)
            BadMasks(path, QStringLiteral("нет масок цветов"));
        const uchar* m = p + b.tableStart;
        b.masks = {U32(m), U32(m + 4), U32(m + 8)};
        b.dataStart = offBits;
        return b;
    }
    if (b.bits > 8) {
        // A palette here is only a hint for screens of few colours.
        b.dataStart = std::max(offBits, b.tableStart);
        return b;
    }
    if (implicitPalette)
        b.colours = qint64(1) << b.bits;
    qint64 tableEnd = b.tableStart + b.colours * b.entrySize;
    if (offBits >= b.tableStart && offBits < tableEnd) {
        // Where the palette's length is only implied, the pixels' offset tells it; a length given
        // in the header that runs into the pixels is a contradiction.
        if (!implicitPalette)
            DamagedPicture(path);
        b.colours = (offBits - b.tableStart) / b.entrySize;
        tableEnd = b.tableStart + b.colours * b.entrySize;
    }
    if (tableEnd > fileSize)
        DamagedPicture(path);
    // The pixels are read from the given offset, or right after the palette when the offset
    // points into the headers.
    b.dataStart = std::max(offBits, tableEnd);
    return b;
}

// Indices the palette does not cover show black.
std::array<QRgb, 256> ReadPalette(const uchar* file, const BmpLayout& b)
{
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    const qint64 count = std::min<qint64>(b.colours, 256);
    for (qint64 i = 0; i < count; ++i) {
        const uchar* e = file + b.tableStart + i * b.entrySize;
        palette[static_cast<std::size_t>(i)] = qRgb(e[2], e[1], e[0]);
    }
    return palette;
}

// One colour channel of a 16- or 32-bit pixel.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask))
    {
        // Narrow channels, the usual ones, scale through a table of all their values.
        if (bits_ <= 16) {
            levels_.resize(std::size_t(1) << bits_);
            for (std::uint32_t v = 0; v < levels_.size(); ++v)
                levels_[v] = ScaleChannel(v, bits_);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return levels_.empty() ? ScaleChannel(value, bits_) : levels_[value];
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    std::vector<std::uint8_t> levels_;
};

// Every colour channel needs bits of its own, in one piece, within the pixel.
void CheckMasks(const std::array<std::uint32_t, 3>& masks, int bits, const QString& path)
{
    static const char* const kNames[] = {"красного", "зеленого", "синего"};
    const std::uint32_t pixel = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const QString name = QString::fromUtf8(kNames[i]);
        const std::uint32_t m = masks[i];
        if (m == 0)
            BadMasks(path, QStringLiteral("маска %1 цвета пуста").arg(name));
        if (m & ~pixel)
            BadMasks(path, QStringLiteral("маска %1 цвета выходит за %2 бит точки").arg(name).arg(bits));
        const std::uint32_t run = m >> std::countr_zero(m);
        if ((run & (run + 1)) != 0)
            BadMasks(path, QStringLiteral("маска %1 цвета разорвана на части").arg(name));
    }
    if ((masks[0] & masks[1]) | (masks[0] & masks[2]) | (masks[1] & masks[2]))
        BadMasks(path, QStringLiteral("маски цветов перекрываются"));
}

QImage NewImage(const BmpLayout& b, QImage::Format format, const QString& path)
{
    QImage image(static_cast<int>(b.width), static_cast<int>(b.height), format);
    if (image.isNull())
        TooLargePicture(path);
    return image;
}

QImage DecodeUncompressed(const QByteArray& file, const BmpLayout& b, const QString& path)
{
    const auto* base = reinterpret_cast<const uchar*>(file.constData());
    const int w = static_cast<int>(b.width);
    const int h = static_cast<int>(b.height);
    const qint64 stride = ((b.width * b.bits + 31) / 32) * 4;
    QImage image = NewImage(b, QImage::Format_RGB32, path);

    std::array<std::uint32_t, 3> masks = b.masks;
    if (!b.bitFields)
        masks = b.bits == 16 ? std::array<std::uint32_t, 3> {0x7C00, 0x03E0, 0x001F}
                             : std::array<std::uint32_t, 3> {0xFF0000, 0x00FF00, 0x0000FF};
    if (b.bits == 16 || b.bits == 32)
        CheckMasks(masks, b.bits, path);
    const std::array<QRgb, 256> palette = ReadPalette(base, b);
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    for (int row = 0; row < h; ++row) {
        const uchar* src = base + b.dataStart + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(b.topDown ? row : h - 1 - row));
        switch (b.bits) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / b.bits;
            const int index = (1 << b.bits) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - b.bits * (x % perByte + 1); // leftmost pixel in the high bits
                dst[x] = palette[(src[x / perByte] >> shift) & index];
            }
            break;
        }
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[src[x]];
            break;
        case 24:
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
            break;
        default: {
            const int bytes = b.bits / 8;
            for (int x = 0; x < w; ++x, src += bytes) {
                const std::uint32_t pixel = bytes == 2 ? U16(src) : U32(src);
                dst[x] = qRgb(red(pixel), green(pixel), blue(pixel));
            }
        }
        }
    }
    return image;
}

// Qt's reader leaves the pixels that a stream skips or never reaches uninitialised: here they
// take colour 0, and a stream that breaks off before its end marker (or before its last line)
// is refused.
QImage DecodeRle(const QByteArray& file, const BmpLayout& b, const QString& path)
{
    const auto* base = reinterpret_cast<const uchar*>(file.constData());
    const std::array<QRgb, 256> palette = ReadPalette(base, b);
    const int w = static_cast<int>(b.width);
    const int h = static_cast<int>(b.height);
    QImage image = NewImage(b, QImage::Format_Indexed8, path);
    image.setColorTable(QVector<QRgb>(palette.begin(), palette.end()));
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
            DamagedPicture(path);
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
                DamagedPicture(path);
            x = std::min(w, x + p[0]);
            y = std::min(h, y + p[1]);
            p += 2;
        } else { // a literal run, padded to whole words
            const qint64 bytes = rle8 ? value : (value + 1) / 2;
            const qint64 padded = (bytes + 1) & ~qint64(1);
            if (end - p < padded)
                DamagedPicture(path);
            for (int k = 0; k < value; ++k)
                put(rle8 ? p[k] : (k % 2 == 0 ? p[k / 2] >> 4 : p[k / 2] & 0x0F));
            p += padded;
        }
    }
    return image;
}

// An embedded colour profile other than sRGB is applied, so that the picture shows the colours
// its author saw. One that cannot be read or understood is ignored: the colours show as stored.
QImage ApplyProfile(QImage image, QFile& file, qint64 fileSize, const BmpLayout& b)
{
    if (b.profileSize <= 0 || b.profileSize > kMaxProfileSize || b.profileStart + b.profileSize > fileSize ||
        !file.seek(b.profileStart))
        return image;
    const QColorSpace space = QColorSpace::fromIccProfile(file.read(b.profileSize));
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return image;
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setColorSpace(space);
    image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

} // namespace

std::uint8_t ScaleChannel(std::uint32_t value, int bits)
{
    const std::uint64_t top = (std::uint64_t(1) << bits) - 1;
    // top is odd, so no value falls exactly between two levels.
    return static_cast<std::uint8_t>((std::uint64_t(value) * 255 + top / 2) / top);
}

QImage DecodeBmp(QFile& file, qint64 fileSize, const QString& path)
{
    const QByteArray head = file.read(kFileHeaderSize + kV5HeaderSize);
    const BmpLayout b = ReadBmpLayout(head, fileSize, path);
    if (b.dataStart > kMaxHeaderArea)
        DamagedPicture(path);

    if (b.compression == BI_RLE8 || b.compression == BI_RLE4) {
        if (fileSize > MaxPictureBytes + kMaxHeaderArea)
            TooLargePicture(path);
        return ApplyProfile(DecodeRle(ReadPrefix(file, fileSize, path), b, path), file, fileSize, b);
    }
    const qint64 stride = ((b.width * b.bits + 31) / 32) * 4;
    const qint64 pixelBytes = stride * b.height;
    if (b.dataStart + pixelBytes > fileSize)
        DamagedPicture(path);
    return ApplyProfile(DecodeUncompressed(ReadPrefix(file, b.dataStart + pixelBytes, path), b, path), file,
                        fileSize, b);
}

void CannotReadPicture(const QString& path)
{
    throw Exception(QStringLiteral("Не удается прочитать картинку %1").arg(path));
}

void NotAPicture(const QString& path)
{
    throw Exception(QStringLiteral("Файл %1 не является картинкой").arg(path));
}

void NotABmpPicture(const QString& path)
{
    throw Exception(QStringLiteral("Файл %1 не является картинкой BMP").arg(path));
}

void UnsupportedPictureFormat(const QString& path, const QString& format)
{
    throw Exception(QStringLiteral("Картинка %1 записана в формате %2, который игра не открывает.\n"
                                   "Игра открывает картинки %3.")
                        .arg(path, format, OpenedPictureFormats()));
}

QString OpenedPictureFormats()
{
    return QStringLiteral("BMP, PNG, JPEG, WebP, TIFF, GIF, HEIC, HEIF и AVIF");
}

void DamagedPicture(const QString& path)
{
    throw Exception(QStringLiteral("Картинка %1 повреждена").arg(path));
}

void TooLargePicture(const QString& path)
{
    throw Exception(QStringLiteral("Картинка %1 слишком велика: для неё не хватит памяти").arg(path));
}

void CheckPictureSize(const QString& path, qint64 width, qint64 height)
{
    if (width > MaxPictureSide || height > MaxPictureSide || width * height * 4 > MaxPictureBytes)
        TooLargePicture(path);
}
