/*
 * Makes an absolute path of the first URL and sorts it by its ending; the first test that fails
 * returns the kind None with an empty path.
 */
#include "app/DroppedFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

TDroppedFile TDroppedFile::From(const QMimeData* data)
{
    TDroppedFile file;
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return file;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return file;
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return file;
    file.Path = QFileInfo(path).absoluteFilePath();
    file.Kind = path.endsWith(QStringLiteral(".puz"), Qt::CaseInsensitive) ? TKind::SavedGame : TKind::Picture;
    return file;
}
