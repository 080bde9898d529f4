#pragma once

#include <QColor>

// The toolkit's own plain colours: black text, white and grey bevels, a silver face. Controls
// draw with them until the program gives them colours of its own; white is also the pen that
// inverts whatever it is XORed on.
inline constexpr QColor clBlack(0, 0, 0);
inline constexpr QColor clGray(128, 128, 128);
inline constexpr QColor clSilver(192, 192, 192);
inline constexpr QColor clWhite(255, 255, 255);
