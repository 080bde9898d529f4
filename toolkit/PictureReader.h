#pragma once

#include <QFile>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <memory>

class QImageReader;
class THeifReader;

// A picture file from outside the program, opened to be read: its format is recognised by its
// content and its size is known before a single pixel is decoded, so that a caller can decide how
// large it needs the picture. One reader for every format the game opens: BMP by our own decoder
// (BmpDecoder.h), PNG, JPEG, WebP, TIFF and GIF (its first frame) by Qt's readers and image-format
// plugins, HEIC, HEIF and AVIF by libheif (HeifReader.h).
//
// Sizes are upright: a photo stored on its side with an orientation tag (EXIF in a JPEG, the
// orientation of a TIFF, the turn and mirror of a HEIF) is measured and read the way it is meant
// to be seen.
//
// The constructor throws Exception with a message for the player that names the file when it
// cannot be read, is no picture, is a picture in a format the game does not open, or claims a size
// that its data could never fill. Read() throws when the picture is damaged or cut short, or too
// large for the memory.
class TPictureReader {
public:
    explicit TPictureReader(const QString& path);
    ~TPictureReader();
    TPictureReader(const TPictureReader&) = delete;
    TPictureReader& operator=(const TPictureReader&) = delete;

    QSize Size() const { return size_; }

    // The picture, upright. A format that can be decoded at a reduced size while it is read (a
    // JPEG at 1/8, 2/8 ... 7/8) is decoded at the smallest such size that is still at least
    // `atLeast` on both sides; other formats, and any when `atLeast` is empty, are read whole.
    // The same file asked for the same size gives the same pixels every time. One read a reader.
    QImage Read(QSize atLeast = QSize());

private:
    enum class TKind { Bmp, Qt, Heif };

    void OpenWithQt(qint64 fileSize);
    QImage ReadWithQt(QSize atLeast);

    QString path_;
    TKind kind_ = TKind::Qt;
    QSize size_;
    QFile file_;
    std::unique_ptr<QImageReader> qtReader_;
    QByteArray qtFormat_;
    QImageIOHandler::Transformations transformation_ = QImageIOHandler::TransformationNone;
    std::unique_ptr<THeifReader> heifReader_;
    QImage bmp_;
};

// How much memory a decoded picture may take: half of what the system has available, and never
// less than the long-standing limit of MaxPictureBytes.
qint64 PictureMemoryLimit();
