#pragma once

#include <QCursor>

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
