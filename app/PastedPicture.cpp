/*
 * Encodes an image as PNG in memory, finds a free name built from the given time, and writes the
 * file under it.
 */
#include "app/PastedPicture.h"

#include "toolkit/Errors.h"
#include "toolkit/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

QString KeepPastedPicture(const QImage& image, const QString& folder, const QDateTime& when)
{
    // Encoding comes before any file is written, so a failed one leaves nothing in the folder.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        if (!writer.write(image))
            throw Exception(QStringLiteral("Вставленную картинку не удается записать: %1").arg(writer.errorString()));
    }
    const QDir dir(folder);
    const QString stem = QStringLiteral("pasted-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".png"));
    // With the plain name and "-2" both taken, the loop stops at "-3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    WriteWholeFile(path, png);
    return path;
}
