#pragma once
// Qt keeps which mouse buttons are down for the whole process. A simulated click whose last
// release went to a control the click itself hid (a page change) leaves a button down, and the
// next test would start with a piece in hand, as the autosave sees it.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Lets go, over `window`, of every button Qt still believes down.
inline void LetGoOfHeldButtons(QWidget* window)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(window, button);
}
