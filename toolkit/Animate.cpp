/*
 * Plays a decoded clip in a widget from one basic timer. A tick advances the frame number,
 * wrapping to zero after the last frame, and requests a repaint; painting then looks up that frame
 * in the clip. Closing resets the clip, name, frame number, active flag and timer together, so an
 * empty control has nothing left running.
 */
#include "toolkit/Animate.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {

// A clip without a rate plays at this pace; rates outside the bounds are held to them, so that a
// damaged header can neither busy the event loop nor freeze the picture.
constexpr int kDefaultIntervalMs = 100;
constexpr int kMinIntervalMs = 10;
constexpr int kMaxIntervalMs = 10000;

} // namespace

TAnimate::TAnimate(QWidget* parent)
    : TWinControl(parent)
{
    // Qt no longer clears the widget before a paint, so paintEvent must cover the whole exposed
    // region itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TAnimate::~TAnimate() = default;

void TAnimate::SetFileName(const QString& name)
{
    if (name.isEmpty()) {
        Close();
        return;
    }
    // Decoding goes into a local, so the members change only once the new clip is complete; a
    // failure closes the old clip too and passes the exception on.
    std::optional<TAviClip> clip;
    try {
        clip = TAviClip::FromFile(name);
    } catch (...) {
        Close();
        throw;
    }
    clip_ = std::move(clip);
    fileName_ = name;
    frame_ = 0;
    if (autoSize_)
        resize(clip_->FrameSize());
    if (active_)
        StartTimer();
    update();
}

void TAnimate::SetActive(bool active)
{
    if (active && !clip_)
        return;
    active_ = active;
    if (active) {
        // Rewinds before the timer starts, so the first frame stays up for a full interval.
        ShowFrame(0);
        StartTimer();
    } else {
        timer_.stop();
    }
}

void TAnimate::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_ && clip_)
        resize(clip_->FrameSize());
}

int TAnimate::FrameInterval() const
{
    const std::uint32_t us = clip_ ? clip_->MicrosecondsPerFrame() : 0;
    if (us == 0)
        return kDefaultIntervalMs;
    // Rounds to the nearest millisecond: 33367 us gives 33 ms. The 64-bit sum keeps the added 500
    // from wrapping near the 32-bit limit.
    const std::uint64_t ms = (static_cast<std::uint64_t>(us) + 500) / 1000;
    return static_cast<int>(std::clamp<std::uint64_t>(ms, kMinIntervalMs, kMaxIntervalMs));
}

void TAnimate::Close()
{
    timer_.stop();
    active_ = false;
    clip_.reset();
    fileName_.clear();
    frame_ = 0;
    update();
}

void TAnimate::StartTimer()
{
    timer_.start(FrameInterval(), Qt::PreciseTimer, this);
}

void TAnimate::ShowFrame(int frame)
{
    // A clip with a single frame wraps onto itself and needs no repaint.
    if (frame == frame_)
        return;
    frame_ = frame;
    update(QRect(FrameOrigin(), ClipSize()));
}

QPoint TAnimate::FrameOrigin() const
{
    if (!clip_ || !Center)
        return QPoint(0, 0);
    return QPoint(width() / 2 - clip_->FrameSize().width() / 2, height() / 2 - clip_->FrameSize().height() / 2);
}

void TAnimate::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    Guarded([&] {
        if (!clip_)
            return;
        ShowFrame((frame_ + 1) % clip_->FrameCount());
        emit FrameChanged(frame_);
    });
}

void TAnimate::paintEvent(QPaintEvent* event)
{
    Guarded([&] {
        QPainter painter(this);
        const QPoint at = FrameOrigin();
        // The frame's rectangle is left out of the fill, so its pixels are not painted twice.
        const QRegion background = clip_
            ? event->region().subtracted(QRect(at, clip_->FrameSize()))
            : event->region();
        for (const QRect& rect : background)
            painter.fillRect(rect, Color());
        if (clip_)
            painter.drawImage(at, clip_->Frame(frame_));
    });
}
