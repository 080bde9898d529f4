#include "app/PastedPicture.h"

#include "toolkit/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QString& why)
{
    throw Exception(QStringLiteral("Не удается записать файл %1: %2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

void WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        CannotWrite(path, file.errorString());
    auto fail = [&](const QString& why) {
        file.close();
        QFile::remove(temporary);
        CannotWrite(path, why);
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            fail(file.errorString());
        written += n;
    }
    if (!file.flush() || ::fsync(file.handle()) != 0)
        fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        CannotWrite(path, QStringLiteral("не удалось переименовать временный файл"));
    }
}

QString KeepPastedPicture(const QImage& image, const QString& folder, const QDateTime& when)
{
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    WriteFileWhole(path, png);
    return path;
}
