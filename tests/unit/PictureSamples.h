#pragma once

// Small pictures in every format the game opens, made by the tests themselves.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// A JPEG of `image` with an EXIF block carrying `orientation` (1 to 8), as a phone writes it:
// the pixels stored as the sensor saw them, the tag saying how to turn them upright.
QByteArray JpegWithOrientation(const QImage& image, int orientation, int quality = 95);

// How a picture meant to be seen as `upright` is stored under EXIF orientation `orientation`.
QImage StoredForOrientation(const QImage& upright, int orientation);

// A GIF of the given frames (at most 256 colours each; every frame the size of the first).
QByteArray GifOf(const std::vector<QImage>& frames);

// A HEIC (`avif` false, coded with HEVC) or an AVIF of `image`; false when it could not be made.
bool WriteHeif(const QString& path, const QImage& image, bool avif);

