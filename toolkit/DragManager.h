#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "toolkit/Cursors.h"

class TControl;

// The one mouse capture and the one in-process drag of the program. Capture: while set, every
// mouse message goes to that control. Drag: started by a control, followed by the window controls
// that route the mouse, dropped on the control under the pointer that accepts it.
class TDragManager {
public:
    static TDragManager& Instance();

    // Who holds the mouse; cleared when that control leaves its parent or dies.
    TControl* Capture() const { return capture_; }
    void SetCapture(TControl* control) { capture_ = control; }
    // Clears the capture if that control holds it.
    void ReleaseCapture(const TControl* control);

    bool Dragging() const { return drag_.active; }
    // Ends any drag, clears the capture and starts a drag of `source` under the pointer.
    void BeginDrag(TControl* source);
    // The pointer moved during a drag / the left button came up: asks the control under the
    // screen point, then drops on it if it accepts.
    void DragMoveTo(QPoint global);
    void DragDropAt(QPoint global);
    // A control dies: it no longer holds the mouse nor is dragged.
    void Forget(const TControl* control);

private:
    // The source is held weakly, as a drop may free it.
    struct DragState {
        bool active = false;
        QPointer<QObject> sourceObject;
        TControl* source = nullptr;
        int dragCursor = crDrag;
        bool cursorPushed = false;
    };
    TControl* LiveDragSource() const;
    void EndDrag();
    bool AskDragOver(TControl* target, QPoint local) const;

    TControl* capture_ = nullptr;
    DragState drag_;
};
