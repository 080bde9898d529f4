#include "toolkit/PictureFile.h"

#include "toolkit/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

QString Damaged(const QString& path)
{
    return QStringLiteral("Картинка %1 повреждена").arg(path);
}

quint32 U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Checks what a BMP header claims against the bytes the file holds.
void CheckBmp(const QByteArray& bytes, const QString& path)
{
    constexpr int fileHeader = 14;
    if (bytes.size() < fileHeader + 12)
        throw Exception(Damaged(path));
    const quint32 offBits = U32(bytes, 10);
    const quint32 infoSize = U32(bytes, 14);
    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = 0, sizeImage = 0;
    if (infoSize == 12) {
        width = U16(bytes, 18);
        height = static_cast<qint16>(U16(bytes, 20));
        bitCount = U16(bytes, 24);
    } else if (infoSize >= 40 && bytes.size() >= fileHeader + 40) {
        width = static_cast<qint32>(U32(bytes, 18));
        height = static_cast<qint32>(U32(bytes, 22));
        bitCount = U16(bytes, 28);
        compression = U32(bytes, 30);
        sizeImage = U32(bytes, 34);
    } else {
        throw Exception(Damaged(path));
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0)
        throw Exception(Damaged(path));
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
        throw Exception(QStringLiteral("Картинка %1 слишком велика").arg(path));
    if (offBits >= static_cast<quint32>(bytes.size()))
        throw Exception(Damaged(path));
    const qint64 available = bytes.size() - static_cast<qint64>(offBits);
    const bool rle = compression == 1 || compression == 2;
    if (rle) {
        // Compressed rows have no fixed length: the header's size of the pixel data must be there.
        if (sizeImage == 0 || sizeImage > available)
            throw Exception(Damaged(path));
        return;
    }
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    if (bitCount == 0 || stride * height > available)
        throw Exception(Damaged(path));
}

} // namespace

TBitmap LoadPictureFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Не удается открыть файл %1").arg(path));
    if (file.size() > kMaxFileBytes)
        throw Exception(QStringLiteral("Картинка %1 слишком велика").arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw Exception(QStringLiteral("Не удается прочитать файл %1").arg(path));
    const bool bmp = bytes.startsWith("BM");
    if (bmp)
        CheckBmp(bytes, path);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, bmp ? QByteArray("bmp") : QByteArray());
    reader.setAllocationLimit(static_cast<int>(MaxPicturePixels * 4 / (1024 * 1024)));
    if (!reader.canRead())
        throw Exception(QStringLiteral("Файл %1 не является картинкой").arg(path));
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > MaxPictureSide || size.height() > MaxPictureSide
            || static_cast<qint64>(size.width()) * size.height() > MaxPicturePixels))
        throw Exception(QStringLiteral("Картинка %1 слишком велика").arg(path));
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw Exception(Damaged(path));
    return TBitmap::FromImage(image);
}
