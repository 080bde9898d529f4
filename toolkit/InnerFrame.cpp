/*
 * The client widget settles its own size, and the frame follows it. A border drag only asks the
 * client to resize; the client's Resize event comes back through eventFilter to FitClient, which
 * sets the frame's geometry. A left press records the drag kind, the edges, the pointer and the
 * geometry, the moves work from that record, and the release clears it. The frame starts hidden
 * and appears when the client is shown.
 */
#include "toolkit/InnerFrame.h"

#include "toolkit/Application.h"
#include "toolkit/Panel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// How far into the frame a corner reaches along each edge, so that a corner is easy to hit.
constexpr int kCornerReach = 12;

} // namespace

TInnerFrame::TInnerFrame(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and ShowPointer could not set
    // the cursor and hint beforehand.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void TInnerFrame::SetClient(QWidget* client)
{
    // A former client must let go first, or its destruction would later delete the frame around
    // its successor.
    if (client_) {
        client_->removeEventFilter(this);
        disconnect(client_, nullptr, this, nullptr);
    }
    client_ = client;
    if (!client_)
        return;
    // Qt::Widget makes a former top-level window an embedded child. setParent also hides the
    // client, so it has to be shown again, and that brings out the frame.
    client_->setParent(this, Qt::Widget);
    client_->move(Extents().left(), Extents().top());
    client_->installEventFilter(this);
    // The frame is the client's parent but belongs to the big window; it goes with the client.
    connect(client_, &QObject::destroyed, this, &QObject::deleteLater);
    // The filter has seen no Resize yet, so the first fit is made by hand.
    FitClient();
}

// The position is taken as given, without KeptInside. A 200 by 100 client gives a 206 by 122
// frame.
void TInnerFrame::PlaceAt(QPoint topLeft)
{
    const QSize client = client_ ? client_->size() : QSize();
    setGeometry(QRect(topLeft, client.grownBy(Extents())));
}

// Leaves one pixel of caption above, below and to the right of the box: in a frame 206 wide, the
// 14 pixel box covers x 188 to 201 and y 4 to 17.
QRect TInnerFrame::CloseBoxRect() const
{
    const int side = CaptionHeight - 2;
    return QRect(width() - BorderWidth - 1 - side, BorderWidth + 1, side, side);
}

// Example of a left-edge drag: a frame at x 100, 206 wide, has its right at 305. When the client
// shrinks from 200 to 170, the frame becomes 176 wide and moves to x 130, the right still at 305.
// A client that stops at its minimum stops the left edge too.
void TInnerFrame::FitClient()
{
    if (!client_)
        return;
    const QSize size = client_->size().grownBy(Extents());
    QRect frame(geometry().topLeft(), size);
    // While a drag resizes from the left or the top, the right or bottom edge stays put.
    if (drag_ == TDrag::Resize && (edges_ & edLeft))
        frame.moveRight(pressGeometry_.right());
    if (drag_ == TDrag::Resize && (edges_ & edTop))
        frame.moveBottom(pressGeometry_.bottom());
    setGeometry(frame);
}

QPoint TInnerFrame::KeptInside(QPoint topLeft) const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return topLeft;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // frame bigger than its parent sits at 0.
    return QPoint(std::clamp(topLeft.x(), 0, std::max(0, parent->width() - width())),
                  std::clamp(topLeft.y(), 0, std::max(0, parent->height() - height())));
}

// Returns false throughout, so the client still handles its own events.
bool TInnerFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != client_)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        FitClient();
        break;
    // ShowToParent comes even while the frame is hidden, when a plain Show event would not.
    // Likewise, hiding the frame itself sends the client no HideToParent.
    case QEvent::ShowToParent:
        show();
        raise();
        break;
    case QEvent::HideToParent:
        hide();
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    default:
        break;
    }
    return false;
}

int TInnerFrame::EdgesAt(QPoint p) const
{
    int edges = edNone;
    const bool nearLeft = p.x() < BorderWidth, nearRight = p.x() >= width() - BorderWidth;
    const bool nearTop = p.y() < BorderWidth, nearBottom = p.y() >= height() - BorderWidth;
    // Points off the border end here, so the corner reach never takes in the caption: (8, 8) is no
    // edge, while (8, 1) is the top left corner and (20, 1) the top alone.
    if (!(nearLeft || nearRight || nearTop || nearBottom))
        return edNone;
    // On an edge near a corner, the corner is meant.
    if (nearLeft || (p.x() < kCornerReach && (nearTop || nearBottom)))
        edges |= edLeft;
    if (nearRight || (p.x() >= width() - kCornerReach && (nearTop || nearBottom)))
        edges |= edRight;
    if (nearTop || (p.y() < kCornerReach && (nearLeft || nearRight)))
        edges |= edTop;
    if (nearBottom || (p.y() >= height() - kCornerReach && (nearLeft || nearRight)))
        edges |= edBottom;
    return edges;
}

void TInnerFrame::ShowPointer(QPoint local)
{
    const int edges = drag_ == TDrag::Resize ? edges_ : EdgesAt(local);
    const bool diagonalDown = edges == (edLeft | edTop) || edges == (edRight | edBottom);
    const bool diagonalUp = edges == (edRight | edTop) || edges == (edLeft | edBottom);
    if (diagonalDown)
        setCursor(Qt::SizeFDiagCursor);
    else if (diagonalUp)
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (edLeft | edRight))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (edTop | edBottom))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    const bool overClose = edges == edNone && CloseBoxRect().contains(local);
    // Away from the close box the empty text clears the hint.
    TApplication::Instance().SetHint(overClose ? GetLongHint(CloseHint) : QString());
}

void TInnerFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !client_)
        return;
    const QPoint p = event->position().toPoint();
    // Kept in screen coordinates, because local ones shift as the frame moves under the pointer.
    pressGlobal_ = event->globalPosition().toPoint();
    pressGeometry_ = geometry();
    edges_ = EdgesAt(p);
    // The border is tried first, then the close box; whatever is left moves the frame.
    if (edges_ != edNone) {
        drag_ = TDrag::Resize;
    } else if (CloseBoxRect().contains(p)) {
        drag_ = TDrag::Close;
        closeDown_ = true;
        update(CloseBoxRect());
    } else {
        drag_ = TDrag::Move;
    }
    raise();
}

void TInnerFrame::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Measured from the press, not from the last event, so movement lost to a limit is not added
    // up and the frame meets the pointer again on the way back.
    const QPoint delta = event->globalPosition().toPoint() - pressGlobal_;
    switch (drag_) {
    case TDrag::None:
        ShowPointer(p);
        break;
    case TDrag::Move:
        move(KeptInside(pressGeometry_.topLeft() + delta));
        break;
    case TDrag::Resize: {
        QSize client = pressGeometry_.size().shrunkBy(Extents());
        // Left and top count backwards: 30 pixels to the right on the left edge takes a 200 wide
        // client to 170.
        if (edges_ & edLeft)
            client.rwidth() -= delta.x();
        if (edges_ & edRight)
            client.rwidth() += delta.x();
        if (edges_ & edTop)
            client.rheight() -= delta.y();
        if (edges_ & edBottom)
            client.rheight() += delta.y();
        // The client keeps to its limits and rules; FitClient follows the size it takes.
        client_->resize(client.expandedTo(QSize(0, 0)));
        break;
    }
    case TDrag::Close: {
        // The box springs up when the pointer slides off it and goes down again on return; a
        // release outside closes nothing.
        const bool down = CloseBoxRect().contains(p);
        if (down != closeDown_) {
            closeDown_ = down;
            update(CloseBoxRect());
        }
        break;
    }
    }
}

void TInnerFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Read before the drag state is cleared below.
    const bool close = drag_ == TDrag::Close && closeDown_;
    drag_ = TDrag::None;
    edges_ = edNone;
    closeDown_ = false;
    update(CloseBoxRect());
    ShowPointer(event->position().toPoint());
    // Closing comes last, with the drag already over, since it can hide the frame through the
    // filter.
    if (close && client_)
        client_->close();
}

void TInnerFrame::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // During a drag the hint is left alone; the release sets it anew through ShowPointer.
    if (drag_ == TDrag::None)
        TApplication::Instance().SetHint(QString());
}

void TInnerFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    Frame3D(painter, r, TPanel::HighlightColor(), TPanel::ShadowColor(), 1);
    Frame3D(painter, r, FrameColor, FrameColor, BorderWidth - 1);
    const QRect caption(r.left(), r.top(), r.width(), CaptionHeight);
    painter.fillRect(caption, CaptionColor);
    QRect box = CloseBoxRect();
    if (client_) {
        painter.setFont(client_->font());
        painter.setPen(CaptionTextColor);
        // The right side gives up the box's width plus 4, 18 pixels, so a long title is cut off
        // before the close box.
        painter.drawText(caption.adjusted(4, 0, -(box.width() + 4), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         client_->windowTitle());
    }
    // Swapping the light and dark edges makes the box look pushed in.
    if (closeDown_)
        Frame3D(painter, box, TPanel::ShadowColor(), TPanel::HighlightColor(), 1);
    else
        Frame3D(painter, box, TPanel::HighlightColor(), TPanel::ShadowColor(), 1);
    painter.fillRect(box, FrameColor);
    // The cross, one pixel lower and to the right while pressed, as a pushed button's face.
    const QRect cross = box.adjusted(3, 3, -3, -3).translated(closeDown_ ? 1 : 0, closeDown_ ? 1 : 0);
    painter.setPen(QPen(CaptionTextColor, 2, Qt::SolidLine, Qt::FlatCap));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the true edge
    // and keep the cross symmetrical.
    painter.drawLine(QPointF(cross.left(), cross.top()), QPointF(cross.right() + 1, cross.bottom() + 1));
    painter.drawLine(QPointF(cross.right() + 1, cross.top()), QPointF(cross.left(), cross.bottom() + 1));
}
