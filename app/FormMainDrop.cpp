// Files dropped on the window from other programs.
#include "app/FormMain.h"

#include "app/DroppedFile.h"
#include "app/GameSession.h"
#include "toolkit/Control.h"
#include "toolkit/Errors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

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
            session_->OpenDropped(file.Path, file.Kind == TDroppedFile::TKind::SavedGame);
        });
    });
}
