#pragma once

#include "toolkit/GraphicControl.h"
#include "toolkit/Palette.h"

#include <QFont>

// A line of text on its parent, transparent or on its own colour.
class TLabel : public TGraphicControl {
    Q_OBJECT
public:
    explicit TLabel(QObject* owner = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QFont Font;
    QColor FontColor = QColor(0, 0, 0);
    QColor Color = clArea;
    bool Transparent = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;

    void Paint(QPainter& canvas) override;

private:
    QString caption_;
};
