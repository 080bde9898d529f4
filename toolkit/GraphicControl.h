#pragma once

#include "toolkit/Control.h"

#include <QObject>
#include <QRect>

#include <cstdint>

class QKeyEvent;
class QPainter;

// A windowless control: a light object in its parent's child list, painted by the parent in
// z-order over whatever lies below it.
class TGraphicControl : public QObject, public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(QObject* owner = nullptr);
    ~TGraphicControl() override;

    QObject* AsObject() override { return this; }
    TGraphicControl* AsGraphicControl() override { return this; }
    QRect BoundsRect() const override { return bounds_; }
    void SetBounds(int left, int top, int width, int height) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override;
    void BringToFront() override;
    void SendToBack();
    void Invalidate() override;
    void Update() override;

    // A windowless control has no keyboard focus of its own: its window holds the focus for it
    // (TWinControl::FocusChild) and gives it the keys pressed meanwhile.
    bool CanFocus() const override;
    void SetFocus(Qt::FocusReason reason) override;
    // The control has the keyboard focus: its window has it, and holds it for this control.
    bool Focused() const;
    // A key pressed while the control has the focus; true when the control took it.
    virtual bool KeyDown(const QKeyEvent& event);

    // Paints in the control's own coordinates, clipped to its rectangle.
    virtual void Paint(QPainter& canvas);
    // Paints the part of the control inside `area` (the parent's coordinates, within the control)
    // on the parent's painter: Paint, clipped and moved into the control's coordinates. A control
    // that can draw just that part directly does so more cheaply.
    virtual void PaintArea(QPainter& painter, const QRect& area);

private:
    friend class TWinControl;
    QRect bounds_;
    bool enabled_ = true;
    bool visible_ = true;
    std::int64_t zOrder_ = 0; // place in the parent's stacking order: higher lies above
};
