/*
 * Splits restoring a saved game into a part that may fail and a part that changes the board. Check
 * prepares the picture, derives the grid from its fitted size and reads the pieces against that
 * grid. Play then clears the global PuzzleList, sets the session's state and shows the picture
 * before restoring the pieces, which need it.
 */
#include "app/CheckedGame.h"

#include "app/FormMain.h"
#include "app/GameSession.h"
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/WinControl.h"

TCheckedGame TCheckedGame::Check(TGameSession& session, const TIniFile& ini, const TGameSnapshot* picture)
{
    TCheckedGame game;
    game.Header = ReadGameHeader(ini);
    // A game without a picture has no pieces to restore.
    if (game.Header.Image.isEmpty())
        return game;
    const TLevelMeasures level = MeasureLevel(game.Header.Level);
    if (picture)
        game.Picture = TPreparedPicture {picture->Loaded, picture->Fitted, picture->Scaled};
    else
        game.Picture = session.PreparePicture(game.Header.Image, level.CellSize, game.Header.Fitted);
    const QSize fitted(game.Picture.Fitted.Width(), game.Picture.Fitted.Height());
    TSavedGrid grid;
    // Integer division: a fitted picture of 640 by 480 with cells of 40 gives 16 columns and 12
    // rows.
    grid.Cols = fitted.width() / level.CellSize;
    grid.Rows = fitted.height() / level.CellSize;
    grid.CellSize = level.CellSize;
    grid.PetalSize = level.PetalSize;
    grid.ShapeCount = level.ShapeCount;
    grid.Origin = session.CentredOrigin(fitted, level.PetalSize);
    CheckPuzzleMemory(grid.Cols, grid.Rows, grid.CellSize, grid.PetalSize);
    game.Pieces = ReadSavedPieces(ini, grid);
    return game;
}

void TCheckedGame::Play(TGameSession& session)
{
    TFormMain& form = session.Form();
    try {
        PuzzleList->Clear();
        form.ImageGame->Hide();
        Petals->SetLevel(static_cast<std::uint8_t>(Header.Level));
        session.SetState(Header.Spilled ? TGameState::Playing : TGameState::Cut);
        session.SetImageFile(Header.Image);
        session.SetScaledFit(QSize());
        if (!Header.Image.isEmpty()) {
            form.NotebookGame->Update();
            form.NotebookButtons->Update();
            // Gives the picture away, so a game is meant to be played once. RestorePieces comes
            // after it because it takes the picture from ImageGame.
            session.ShowPicture(std::move(Picture));
            PuzzleList->RestorePieces(Pieces, &form.ImageGame->Picture());
        }
        PuzzleList->FBoard->SetEnabled(Header.Spilled);
    } catch (...) {
        // Checked, it fails only for want of memory: nothing half-made stays.
        PuzzleList->Clear();
        // The held game is already gone here, so the way back is an empty board on the setup page.
        form.ImageGame->Hide();
        session.SetState(TGameState::NoGame);
        form.ShowPage(0);
        throw;
    }
}
