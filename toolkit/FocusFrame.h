#pragma once

#include <QRect>

class QPainter;

// The dotted focus frame of the owner-drawn lists: every other pixel of the rectangle's edge
// inverted, so it shows on any fill.
void DrawDottedFocusFrame(QPainter& painter, const QRect& r);
