/*
 * Tests key code and modifiers, masking out the keypad flag; Shift+Space does not count.
 */
#include "toolkit/PressKey.h"

#include <QKeyEvent>

bool IsPressKey(const QKeyEvent& event)
{
    const int key = event.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
           && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
