#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>

#include <vector>

inline constexpr int PieceCursorSize = 32;
inline constexpr QPoint PieceCursorHotSpot {5, 0};

// The piece cursors "HANDPIECE", "DRAGPIECE" and "NODRAGPIECE"; an unknown name is an error.
QCursor PieceCursor(const QString& name);
// Their pixel rows: 'X' black, '.' white, ' ' transparent.
std::vector<const char*> PieceCursorArt(const QString& name);
