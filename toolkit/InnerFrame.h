#pragma once

#include "toolkit/Colours.h"

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// A small window's frame drawn inside a bigger window, for window systems where a window cannot
// place itself (Wayland): as a child of the big window it sits exactly where the program puts it,
// stays above that window's contents, and goes away and comes back with it.
//
// It holds one client widget under a caption strip (the client's title and a close box) and
// inside a border to resize it by. Dragging the caption moves the frame, which stays inside its
// parent; dragging the border or a corner resizes the client within the client's own minimum and
// maximum sizes, and the frame then takes whatever size the client settles on, keeping the edges
// opposite the dragged ones where they were. The close box closes the client. Showing or hiding
// the client shows or hides the frame.
class TInnerFrame : public QWidget {
    Q_OBJECT
public:
    explicit TInnerFrame(QWidget* parent);

    // Takes `client` in as its child, at the client area. The frame belongs to its parent and
    // is deleted once the client is.
    void SetClient(QWidget* client);
    QWidget* Client() const { return client_; }

    static constexpr int BorderWidth = 3;
    static constexpr int CaptionHeight = 16;
    // The frame around the client area.
    static QMargins Extents() { return {BorderWidth, BorderWidth + CaptionHeight, BorderWidth, BorderWidth}; }

    // Places the frame so that its outer top-left corner is at `topLeft` (in the parent), sized
    // around the client.
    void PlaceAt(QPoint topLeft);
    QRect CloseBoxRect() const;

    // Shown in the hint bar while the pointer is over the close box.
    QString CloseHint;
    // The border and the close box's face, the caption strip, and the title and the close box's
    // cross on it; plain until the program gives the colours of its own windows.
    QColor FrameColor = clSilver;
    QColor CaptionColor = clGray;
    QColor CaptionTextColor = clWhite;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum TEdge { edNone = 0, edLeft = 1, edTop = 2, edRight = 4, edBottom = 8 };
    enum class TDrag { None, Move, Resize, Close };

    int EdgesAt(QPoint local) const;
    void ShowPointer(QPoint local);
    // Sizes the frame around the client's current size, keeping the anchored edges in place.
    void FitClient();
    QPoint KeptInside(QPoint topLeft) const;

    QPointer<QWidget> client_;
    TDrag drag_ = TDrag::None;
    int edges_ = edNone;       // the edges a resize drags
    QPoint pressGlobal_;
    QRect pressGeometry_;      // the frame's geometry when the drag began
    bool closeDown_ = false;   // the close box is pressed in
};
