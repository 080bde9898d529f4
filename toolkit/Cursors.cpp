/*
 * Turns cursor ids into Qt cursors and shows the hourglass through Qt's stack of override cursors.
 * Registered cursors are looked up first, so they can replace the built-in ones.
 */
#include "toolkit/Cursors.h"

#include <QGuiApplication>

#include <map>

namespace {

std::map<int, QCursor>& Table()
{
    // Built on first use, so registering works even during static initialisation.
    static std::map<int, QCursor> table;
    return table;
}

} // namespace

QCursor ScreenCursor(int id)
{
    if (const auto it = Table().find(id); it != Table().end())
        return it->second;
    switch (id) {
    case crHourGlass:
        return QCursor(Qt::WaitCursor);
    case crNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    case crDrag:
        return QCursor(Qt::DragMoveCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeWE:
        return QCursor(Qt::SizeHorCursor);
    default:
        // Also the answer for crDefault and unknown ids.
        return QCursor(Qt::ArrowCursor);
    }
}

void RegisterCursor(int id, const QCursor& cursor)
{
    Table()[id] = cursor;
}

THourGlass::THourGlass()
{
    QGuiApplication::setOverrideCursor(ScreenCursor(crHourGlass));
}

THourGlass::~THourGlass()
{
    // Pops one override cursor, so nested hourglasses unwind in turn.
    QGuiApplication::restoreOverrideCursor();
}
