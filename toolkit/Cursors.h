#pragma once

#include <QCursor>

// Cursor ids of the screen's cursor table.
inline constexpr int crDefault = 0;
inline constexpr int crDrag = -12;
inline constexpr int crNoDrop = -13;
inline constexpr int crHourGlass = -11;
inline constexpr int crHandPoint = -21;
inline constexpr int crSizeWE = -9; // a horizontal resize arrow

// The screen's cursor table: ids of the controls' Cursor and DragCursor to real cursors.
QCursor ScreenCursor(int id);
void RegisterCursor(int id, const QCursor& cursor);

// Shows the hourglass for its lifetime and then restores the cursor shown before,
// also when an exception passes.
class THourGlass {
public:
    THourGlass();
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};
