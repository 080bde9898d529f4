#pragma once

#include "toolkit/AviClip.h"
#include "toolkit/WinControl.h"

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <optional>

// The animation control: plays a clip from its first to its last frame, over and over, at the
// clip's frame rate. The current frame is painted at the top-left corner; the rest of the
// control shows its palette's window colour.
class TAnimate : public TWinControl {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);
    ~TAnimate() override;

    // Opens the clip (see TAviClip) and shows its first frame; an empty name closes the clip.
    // A file that cannot be opened throws Exception("Cannot open AVI") and leaves the control
    // empty and inactive. A control that was playing plays the new clip from its start.
    void SetFileName(const QString& name);
    QString FileName() const { return fileName_; }

    // Active means playing. Activating starts from the first frame; without a clip it stays
    // inactive. Deactivating keeps the frame that was shown.
    void SetActive(bool active);
    bool Active() const { return active_; }
    void Play() { SetActive(true); }
    void Stop() { SetActive(false); }

    // When on, opening a clip gives the control the clip's size.
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

    // Whether the frame is centred in the control rather than drawn at its top-left corner.
    bool Center = false;

    bool Open() const { return clip_.has_value(); }
    QSize ClipSize() const { return clip_ ? clip_->FrameSize() : QSize(); }
    int FrameCount() const { return clip_ ? clip_->FrameCount() : 0; }
    int CurrentFrame() const { return frame_; }
    // The timer interval the clip plays at.
    int FrameInterval() const;

signals:
    // A new frame is shown while playing.
    void FrameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Close();
    void StartTimer();
    void ShowFrame(int frame);
    // Where the frame is painted: the top-left corner, or centred.
    QPoint FrameOrigin() const;

    QString fileName_;
    std::optional<TAviClip> clip_;
    int frame_ = 0;
    bool active_ = false;
    bool autoSize_ = false;
    QBasicTimer timer_;
};
