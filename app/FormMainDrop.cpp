// Files dropped on the window from other programs, and pictures pasted from the clipboard.
#include "app/FormMain.h"

#include "app/AutoSave.h"
#include "app/DroppedFile.h"
#include "app/PastedPicture.h"
#include "toolkit/Control.h"
#include "toolkit/Errors.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {

const QString kNothingToPaste = QStringLiteral("В буфере обмена нет картинки");

} // namespace

bool TFormMain::TakesDrops() const
{
    return started_ && TControl::CaptureControl() == nullptr && !TControl::Dragging();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (TakesDrops() && TDroppedFile::From(event->mimeData()).Kind != TDroppedFile::TKind::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrops() && TDroppedFile::From(event->mimeData()).Kind != TDroppedFile::TKind::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    const TDroppedFile file = TDroppedFile::From(event->mimeData());
    if (!TakesDrops() || file.Kind == TDroppedFile::TKind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The program the file came from waits until the drop is over: the file opens after it, and
    // an error box it may bring does not hold that program's drag.
    QTimer::singleShot(0, this, [this, file] {
        Guarded([&] {
            if (file.Kind == TDroppedFile::TKind::SavedGame)
                LoadGameFrom(file.Path);
            else
                StartGame(file.Path);
        });
    });
}

void TFormMain::ItemPasteClick(TObject*)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A file copied in a file manager is on the clipboard as its URL: it opens as if dropped.
    const TDroppedFile file = TDroppedFile::From(data);
    if (file.Kind == TDroppedFile::TKind::SavedGame) {
        LoadGameFrom(file.Path);
        return;
    }
    if (file.Kind == TDroppedFile::TKind::Picture) {
        StartGame(file.Path);
        return;
    }
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        HintBar().Slide(kNothingToPaste);
        return;
    }
    const QString folder = UserDataFolder(dataFolderWanted_);
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Вставленную картинку негде сохранить: папка для файлов игры недоступна (%1)")
                            .arg(QDir::toNativeSeparators(dataFolderWanted_)));
    const QString path = KeepPastedPicture(image, folder, QDateTime::currentDateTime());
    try {
        StartGame(path);
    } catch (...) {
        // No game names it.
        QFile::remove(path);
        throw;
    }
}
