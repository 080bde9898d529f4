#pragma once

#include "toolkit/Colours.h"
#include "toolkit/WinControl.h"

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// A panel: outer bevel, border of its own colour, inner bevel, then its colour and centred caption.
// Aligned children share what is left inside the border and bevels.
class TPanel : public TWinControl {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    TPanelBevel BevelInner() const { return bevelInner_; }
    int BevelWidth() const { return bevelWidth_; }
    int BorderWidth() const { return borderWidth_; }
    void SetBevelOuter(TPanelBevel bevel);
    void SetBevelInner(TPanelBevel bevel);
    void SetBevelWidth(int width);
    void SetBorderWidth(int width);

    // A one-pixel dark line around everything else.
    bool SingleBorder() const { return singleBorder_; }
    void SetSingleBorder(bool on);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& colour);

    QRect AdjustClientRect() const override;

    // The colours of raised and lowered edges.
    static QColor HighlightColor() { return clWhite; }
    static QColor ShadowColor() { return clGray; }

protected:
    void PaintWindow(QPainter& painter) override;

private:
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool singleBorder_ = false;
    QString caption_;
    QColor fontColor_ = clBlack;
};

// Draws `width` one-pixel frames inside `rect`, light on the top and left, dark on the bottom and
// right, and shrinks `rect` past them.
void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width);
