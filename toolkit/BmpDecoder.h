#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

class QFile;

// Windows BMP, decoded here rather than by Qt so that every pixel is defined by the file and
// every colour comes out exact: 1, 2, 4, 8, 16, 24 and 32 bits; RLE4 and RLE8; bit fields
// (with or without an alpha mask, which is ignored: the game has no transparency); the OS/2
// 1.x and 2.x headers and the Windows headers of 40, 52, 56, 108 and 124 bytes; top-down rows.
// Refused with a message: other compressions (JPEG, PNG, Huffman, RLE24) and depths, and colour
// masks that are missing, empty, overlapping, broken into pieces or wider than the pixel.
// `file` is open and starts with "BM"; throws Exception with the message for the player.
QImage DecodeBmp(QFile& file, qint64 fileSize, const QString& path);

// A channel value of `bits` bits (1 to 32) on the 8-bit scale, to the nearest level: zero gives
// 0 and all ones give 255, whatever the width.
std::uint8_t ScaleChannel(std::uint32_t value, int bits);

// Limits on a picture's claimed size, checked before anything is allocated.
inline constexpr int MaxPictureSide = 16384;
inline constexpr qint64 MaxPictureBytes = 256LL * 1024 * 1024; // as 32-bit pixels

// The refusals the picture readers share; each throws Exception with a message naming the file.
[[noreturn]] void CannotReadPicture(const QString& path);
[[noreturn]] void NotAPicture(const QString& path);
// A file that starts as a BMP does but whose header no BMP has.
[[noreturn]] void NotABmpPicture(const QString& path);
// A picture, but in a format the game does not open (`format` as a player knows it: "ICO").
[[noreturn]] void UnsupportedPictureFormat(const QString& path, const QString& format);
// The formats the game opens, as a player knows them.
QString OpenedPictureFormats();
[[noreturn]] void DamagedPicture(const QString& path);
[[noreturn]] void TooLargePicture(const QString& path);
void CheckPictureSize(const QString& path, qint64 width, qint64 height);
