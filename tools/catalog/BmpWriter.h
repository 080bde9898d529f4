#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows BMP as every reader expects it: BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER,
// 24 bits per pixel, no compression, rows bottom-up and padded to four bytes.
// Alpha is dropped; any image format is converted first.
QByteArray EncodeBmp(const QImage& image);

// Writes EncodeBmp(image) to `path` through a temporary file in the same folder, so a
// failed write never leaves a half-written picture under the final name.
// Throws std::runtime_error naming the path when the file cannot be written.
void WriteBmp(const QImage& image, const QString& path);
