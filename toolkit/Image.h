#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

// A windowless picture: drawn at its top-left, centred, or stretched over the control. Where the
// picture has a sharper copy for the screen (TBitmap::Device), that copy is drawn in its place.
class TImage : public TGraphicControl {
    Q_OBJECT
public:
    explicit TImage(QObject* owner = nullptr);
    TBitmap& Picture() { return picture_; }
    const TBitmap& Picture() const { return picture_; }
    // Call after changing the picture in place.
    void PictureChanged() { Invalidate(); }
    bool Center = false;
    bool Stretch = false;
    void Paint(QPainter& canvas) override;

private:
    TBitmap picture_;
};
