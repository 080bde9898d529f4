#include "toolkit/PictureFile.h"

#include "toolkit/BmpDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Qt's own allocation limit, in megabytes, matches ours.
constexpr int kAllocationLimitMb = static_cast<int>(MaxPictureBytes / (1024 * 1024));

QImage LoadOther(QFile& file, const QString& path)
{
    if (!file.seek(0))
        CannotReadPicture(path);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        NotAPicture(path);
    const QSize size = reader.size();
    if (!size.isValid())
        DamagedPicture(path);
    CheckPictureSize(path, size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull())
        DamagedPicture(path);
    // Qt's reader gives a file named "…@2x.png" a device pixel ratio of 2, and a painter would then
    // draw the picture at half its size; a player's picture is just its pixels.
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

TBitmap LoadPictureFile(const QString& path)
{
    const QFileInfo info(path);
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.isFile())
        CannotReadPicture(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotReadPicture(path);
    const qint64 fileSize = file.size();
    char magic[2] = {0, 0};
    if (file.peek(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M')
        return TBitmap::FromImage(DecodeBmp(file, fileSize, path));
    return TBitmap::FromImage(LoadOther(file, path));
}
