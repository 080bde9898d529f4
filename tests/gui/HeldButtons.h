#pragma once
// Qt keeps which mouse buttons are down for the whole process. A simulated click whose last
// release went to a control the click itself hid (a page change) leaves a button down, and the
// next test would start with a piece in hand, as the autosave sees it.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Lets go, over `window`, of every button Qt still believes down, and checks that none is left.
inline void LetGoOfHeldButtons(QWidget* window)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(window, button);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}
