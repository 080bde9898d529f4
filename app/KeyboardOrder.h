#pragma once

#include <vector>

class TControl;
class TFormMain;

// The order in which Tab goes through the main window: left to right and top to bottom, the
// header's buttons, then the "Setup" page (themes, pictures, the paging buttons, the levels, the
// petals) and its command bar, then the "Game" page's command bar, and the exit button last.
// Only the controls of the page shown are visited.
std::vector<TControl*> KeyboardOrder(const TFormMain& form);
