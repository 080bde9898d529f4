#pragma once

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
