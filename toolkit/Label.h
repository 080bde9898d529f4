#pragma once

#include "toolkit/Colours.h"
#include "toolkit/GraphicControl.h"

#include <QFont>

// A line of text on its parent, transparent or on a colour: its own, or else its parent's.
class TLabel : public TGraphicControl {
    Q_OBJECT
public:
    explicit TLabel(QObject* owner = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QFont Font;
    QColor FontColor = clBlack;
    QColor Color; // none: the parent's
    bool Transparent = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;

    void Paint(QPainter& canvas) override;

private:
    QString caption_;
};
