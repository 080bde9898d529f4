// The commands of a game as the window offers them: buttons and keys go to the game session, and
// the window shows the state the session is in.
#include "app/FormMain.h"

#include "app/GameSession.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "toolkit/Animate.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "windows/FormThumbnail.h"

// Handlers pass game commands to session_, while the thumbnail and grid mark switches act on the
// window directly. In carrying a command out, the session calls back into ShowPage, CheckedLevel,
// ApplyLevel and ShowGameState. Page 0 is the setup page and page 1 the board; which commands are
// enabled is worked out afresh from the page index and the session, with no copy kept here.
void TFormMain::ShowGameState()
{
    const bool held = session_->GameHeld();
    GraphButtonContinue->SetEnabled(held);
    GraphButtonSave->SetEnabled(held);
    // The game's own commands work on the "Game" page, whatever its game.
    const bool gamePage = NotebookGame->PageIndex() != 0;
    ItemReset->setEnabled(gamePage);
    ItemSpill->setEnabled(gamePage);
    ItemShuffleBox->setEnabled(gamePage);
    ItemEdges->setEnabled(gamePage);
    PanelButtonEdges->SetVisible(gamePage);
    ItemSortByColour->setEnabled(gamePage);
    PanelButtonSort->SetVisible(gamePage);
    ItemUndo->setEnabled(session_->CanUndo());
}

void TFormMain::ShowPage(int page)
{
    NotebookGame->SetPageIndex(page);
    NotebookButtons->SetPageIndex(page);
    session_->UpdatePlayClock();
}

int TFormMain::CheckedLevel() const
{
    for (TGraphButton* button : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh})
        if (button->Checked())
            return button->Tag;
    // With no level button checked, the engine's present level stands in, so StartGame still has a
    // level to measure the picture by.
    return Petals->FLevel;
}

void TFormMain::ApplyLevel()
{
    for (TGraphButton* level : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh}) {
        if (level->Checked()) {
            level->Click();
            return;
        }
    }
}

QSize TFormMain::BoardSize()
{
    TPanel* page = NotebookGame->Page(1);
    TPanel* shown = NotebookGame->Page(NotebookGame->PageIndex());
    // While another page is shown, the board's page may have an old size; taking over the shown
    // page's geometry lays PanelImage out as if it were visible.
    if (page != shown) {
        page->setGeometry(shown->geometry());
        page->Realign();
    }
    return PanelImage->size();
}

void TFormMain::PuzzleSolved(TObject*)
{
    session_->Solved();
}

void TFormMain::NotebookGamePageChanged(TObject*)
{
    HintBar().EndMessage();
    if (NotebookGame->PageIndex() != 0) {
        Animate->Stop();
        Animate->SetFileName(QString());
        Catalog().FreeThumbnails();
        ShowGameState();
        session_->UpdatePlayClock();
        return;
    }
    // Commands and clock are updated before the clip is opened, so a failure there cannot leave
    // them showing the former page.
    ShowGameState();
    session_->UpdatePlayClock();
    // A clip that cannot be opened is reported, and the page change goes on without it.
    try {
        Animate->SetFileName(ClipFileName());
        Animate->SetActive(true);
    } catch (const Exception&) {
        ShowException(std::current_exception());
    }
}

void TFormMain::GraphButtonGameClick(TObject*)
{
    session_->StartFromCatalog();
}

void TFormMain::ItemLoadImageClick(TObject*)
{
    session_->StartFromPictureDialog();
}

void TFormMain::GraphButtonContinueClick(TObject*)
{
    session_->Continue();
}

void TFormMain::GraphButtonSetupClick(TObject*)
{
    session_->ToSetup();
}

void TFormMain::GraphButtonLevelClick(TObject* sender)
{
    auto* level = dynamic_cast<TGraphButton*>(sender);
    if (!level || !level->Checked())
        return;
    // Tag holds the level; ChangeLevel narrows it to eight bits, so it must stay within 0 to 255.
    session_->ChangeLevel(level->Tag);
}

void TFormMain::GraphButtonResetClick(TObject*)
{
    session_->Cut();
}

void TFormMain::GraphButtonSpillClick(TObject*)
{
    // The session ors this flag into the game's kind: a spill with turning on, then one with it
    // off, leaves Turning true until a cut clears it.
    session_->Spill(GraphButtonRotate->Checked());
}

void TFormMain::GraphButtonShuffleBoxClick(TObject*)
{
    session_->ShuffleBox();
}

void TFormMain::GraphButtonEdgesClick(TObject*)
{
    session_->GatherBorders();
}

void TFormMain::GraphButtonSortByColourClick(TObject*)
{
    session_->SortByColour();
}

void TFormMain::GraphButtonFaintPictureClick(TObject*)
{
    session_->FaintPictureChanged();
}

void TFormMain::GraphButtonThumbnailClick(TObject* sender)
{
    auto* button = dynamic_cast<TGraphButton*>(sender);
    if (!FormThumbnail || !button)
        return;
    FormThumbnail->setVisible(button->Checked());
}

void TFormMain::GraphButtonGridbubblesClick(TObject*)
{
    // A repaint is enough, as PaintBoxGridsPaint reads the button's checked state itself.
    PaintBoxGrids->Invalidate();
}

void TFormMain::GraphButtonSaveClick(TObject*)
{
    session_->SaveToDialog();
}

void TFormMain::GraphButtonLoadClick(TObject*)
{
    session_->LoadFromDialog();
}

void TFormMain::ItemUndoClick(TObject*)
{
    session_->Undo();
}

void TFormMain::ItemPasteClick(TObject*)
{
    // A pasted image is first written to a file that the game starts from; the file is removed if
    // that start throws.
    session_->Paste();
}
