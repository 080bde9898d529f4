#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

#include <functional>

// A windowless drawing area: its OnPaint draws on the painter it is given, in its coordinates.
class TPaintBox : public TGraphicControl {
    Q_OBJECT
public:
    explicit TPaintBox(QObject* owner = nullptr);
    std::function<void(TObject* sender, QPainter& canvas)> OnPaint;
    void Paint(QPainter& canvas) override;
};

// A windowless picture: drawn at its top-left, centred, or stretched over the control.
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
