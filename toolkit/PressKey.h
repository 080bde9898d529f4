#pragma once

class QKeyEvent;

// Whether a key presses the focused control, as a click would: Space or Enter (the keypad's
// too), with no modifier held.
bool IsPressKey(const QKeyEvent& event);
