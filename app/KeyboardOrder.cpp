/*
 * Lists the main window's controls in one fixed sequence, most of them members of the form itself,
 * the two grids and the petal list reached through its catalogue and petal chooser.
 */
#include "app/KeyboardOrder.h"

#include "app/FormMain.h"
#include "controls/GraphButton.h"

std::vector<TControl*> KeyboardOrder(const TFormMain& form)
{
    // Position here is the whole order, so a new control goes between its neighbours. The pointers
    // are read at the call: the form must have made its controls by then.
    return {
        form.GraphButtonIcon,
        form.GraphButtonMinimize,
        form.GraphButtonClose,
        // "Setup" page.
        form.Catalog().DrawGridFolders(),
        form.Catalog().DrawGridFiles(),
        form.GraphButtonHome,
        form.GraphButtonUp,
        form.GraphButtonDown,
        form.GraphButtonEnd,
        form.GraphButtonLevelLow,
        form.GraphButtonLevelNormal,
        form.GraphButtonLevelHigh,
        form.PetalChooser().ListBoxPetals(),
        form.GraphButtonGame,
        form.GraphButtonContinue,
        form.GraphButtonLoad,
        form.GraphButtonSave,
        // "Game" page.
        form.GraphButtonReset,
        form.GraphButtonSpill,
        form.GraphButtonShuffleBox,
        form.GraphButtonSetup,
        form.GraphButtonThumbnail,
        form.GraphButtonGridbubbles,
        form.GraphButtonRotate,
        form.GraphButtonEdges,
        form.GraphButtonSortByColour,
        form.GraphButtonFaintPicture,
        // Both pages.
        form.GraphButtonQuit,
    };
}
