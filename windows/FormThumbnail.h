#pragma once

#include "toolkit/Form.h"

class TImage;
class TInnerFrame;

// The hint window: a small stay-on-top tool window that shows the whole picture of the game,
// stretched over its client area, which always keeps the proportion 7 : 5. Given the main
// window as its parent it is transient for it: window managers keep it above the main window
// and minimise it with it.
//
// It starts horizontally centred with its frame's bottom edge on the main window's hint bar.
// The frame is the window manager's and is known only once the window is first framed; until
// then it counts as none, and the first placement is made again with the real frame.
//
// Where windows cannot place themselves (Wayland) it is drawn inside its parent instead, in a
// frame of its own (TInnerFrame) at the same place: the main window covers the screen, so it
// looks and behaves the same, and it goes away and comes back with the main window.
class TFormThumbnail : public TForm {
    Q_OBJECT
public:
    enum class TPlacement {
        AsPlatformAllows, // a window of its own where windows can place themselves, else inside
        Window,
        InsideParent,
    };

    // `hintBarHeight`: the main window's hint bar, whose top edge the window starts on.
    explicit TFormThumbnail(int hintBarHeight, QWidget* parent = nullptr,
                            TPlacement placement = TPlacement::AsPlatformAllows);
    ~TFormThumbnail() override;

    // The frame it is drawn in inside its parent, or null when it is a window of its own.
    TInnerFrame* InnerFrame() const { return frame_; }

    static constexpr QSize DesignClient {140, 98};

    static constexpr QSize MinClient {126, 90};
    static constexpr QSize MaxClient {420, 300};

    TImage* Image = nullptr;
    int FFrameWidth = 0;
    int FFrameHeight = 0;

    void FormCreate(int hintBarHeight);
    void FormResize(TObject* sender);

    // Raised whenever the window hides (its close box only hides it).
    TNotifyEvent OnHidden;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MeasureFrame();
    // Until the window has been placed with a frame of the window manager's, measures the frame
    // and, once there is one, places the window again with it.
    void TakeFrame();
    void Place();

    int hintBarHeight_ = 0;
    bool framed_ = false; // placed with the window manager's frame
    TInnerFrame* frame_ = nullptr;
};

extern TFormThumbnail* FormThumbnail;
