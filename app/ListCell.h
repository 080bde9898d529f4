#pragma once

#include <QColor>

class QPainter;
class QRect;

// The look shared by the setup page's owner-drawn lists: a highlighted cell is filled with the
// highlight colour inside a 1-pixel aqua frame, a plain one with its control's colour `plain`.
// Returns the colour the cell's text or picture is drawn in: white on a highlighted cell,
// `plainInk` on a plain one.
QColor PaintListCell(QPainter& canvas, const QRect& rect, bool highlighted, const QColor& plain,
                     const QColor& plainInk);
