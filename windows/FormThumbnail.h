#pragma once

#include "toolkit/Form.h"

class TImage;

// The hint window: a small stay-on-top tool window that shows the whole picture of the game,
// stretched over its client area, which always keeps the proportion 7 : 5.
class TFormThumbnail : public TForm {
    Q_OBJECT
public:
    // `hintBarHeight`: the main window's hint bar, whose top edge the window starts on.
    explicit TFormThumbnail(int hintBarHeight, QWidget* parent = nullptr);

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
};

extern TFormThumbnail* FormThumbnail;
