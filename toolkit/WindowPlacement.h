#pragma once

// Whether the window system lets a window place itself on the screen. X11 does; Wayland does not
// (the compositor places every window, and full screen is asked of it), so there a window that
// must sit at a given place is drawn inside the main window instead.
bool WindowsCanPlaceThemselves();
