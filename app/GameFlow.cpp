// Commands of a game and the moves between the "Setup" and "Game" pages.
#include "app/FormMain.h"

#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"

void TFormMain::SwitchPage(bool enable, int page)
{
    NotebookGame->SetPageIndex(page);
    NotebookButtons->SetPageIndex(page);
    GraphButtonContinue->SetEnabled(enable);
    GraphButtonSave->SetEnabled(enable);
}

void TFormMain::EnableGameCommands(bool enable)
{
    ItemReset->setEnabled(enable);
    ItemSpill->setEnabled(enable);
    ItemShuffleBox->setEnabled(enable);
}

void TFormMain::NotebookGamePageChanged(TObject*)
{
    if (NotebookGame->PageIndex() != 0)
        EnableGameCommands(true);
    else
        EnableGameCommands(false);
}

void TFormMain::GraphButtonSetupClick(TObject*)
{
    NotebookGame->SetPageIndex(0);
    NotebookButtons->SetPageIndex(0);
}

void TFormMain::PuzzleSolved(TObject*)
{
    PuzzleList->Clear();
    ImageGame->Show();
    SwitchPage(false, 1);
}
