/*
 * Builds a whole BMP file in memory, headers first and then pixel rows, and saves it in one write.
 * The header fields go out in sequence through a shared moving pointer, so their order and widths
 * are the file layout.
 */
#include "tools/catalog/BmpWriter.h"

#include <QSaveFile>

#include <cstdint>
#include <stdexcept>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int BitsPerPixel = 24;
constexpr std::int32_t PixelsPerMetre = 3780; // 96 dpi

void PutU16(char*& out, std::uint16_t value)
{
    *out++ = static_cast<char>(value & 0xFF);
    *out++ = static_cast<char>(value >> 8);
}

void PutU32(char*& out, std::uint32_t value)
{
    // Low byte first, whatever the machine's own order: 3780 (0x0EC4) becomes C4 0E 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

QByteArray EncodeBmp(const QImage& image)
{
    if (image.isNull())
        throw std::runtime_error("Cannot write an empty picture as BMP");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // Rounds the row up to a multiple of four: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(height);
    const std::uint32_t offset = FileHeaderSize + InfoHeaderSize;

    // Zero-filled, so the padding that the pixel loop skips is already written.
    QByteArray bytes(static_cast<qsizetype>(offset + pixelBytes), '\0');
    char* out = bytes.data();
    // BITMAPFILEHEADER
    *out++ = 'B';
    *out++ = 'M';
    PutU32(out, offset + pixelBytes);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, offset);
    // BITMAPINFOHEADER; a positive height means bottom-up rows
    PutU32(out, InfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1); // planes
    PutU16(out, BitsPerPixel);
    PutU32(out, 0); // BI_RGB
    PutU32(out, pixelBytes);
    PutU32(out, PixelsPerMetre);
    PutU32(out, PixelsPerMetre);
    PutU32(out, 0); // colours used
    PutU32(out, 0); // important colours

    for (int y = 0; y < height; ++y) {
        // The file's row 0 is the picture's bottom line.
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(height - 1 - y));
        char* row = bytes.data() + offset + static_cast<std::uint32_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            *row++ = static_cast<char>(qBlue(line[x]));
            *row++ = static_cast<char>(qGreen(line[x]));
            *row++ = static_cast<char>(qRed(line[x]));
        }
    }
    return bytes;
}

void WriteBmp(const QImage& image, const QString& path)
{
    const QByteArray bytes = EncodeBmp(image);
    QSaveFile file(path);
    // The target is replaced only by commit(); if an earlier step fails, the temporary file is
    // dropped with `file`.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("Cannot write " + path + ": " + file.errorString()).toStdString());
}
