#include "app/CheckedGame.h"

#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/WinControl.h"

TCheckedGame TCheckedGame::Check(TFormMain& form, const TIniFile& ini, const TGameSnapshot* picture)
{
    TCheckedGame game;
    game.Header = ReadGameHeader(ini);
    // A game without a picture has no pieces to restore.
    if (game.Header.Image.isEmpty())
        return game;
    const TLevelMeasures level = MeasureLevel(game.Header.Level);
    if (picture)
        game.Picture = TFormMain::TPreparedPicture {picture->Loaded, picture->Fitted, picture->Scaled};
    else
        game.Picture = form.PreparePicture(game.Header.Image, level.CellSize, game.Header.Fitted);
    const QSize fitted(game.Picture.Fitted.Width(), game.Picture.Fitted.Height());
    TSavedGrid grid;
    grid.Cols = fitted.width() / level.CellSize;
    grid.Rows = fitted.height() / level.CellSize;
    grid.CellSize = level.CellSize;
    grid.PetalSize = level.PetalSize;
    grid.ShapeCount = level.ShapeCount;
    grid.Origin = form.CentredOrigin(fitted, level.PetalSize);
    CheckPuzzleMemory(grid.Cols, grid.Rows, grid.CellSize, grid.PetalSize);
    game.Pieces = ReadSavedPieces(ini, grid);
    return game;
}

void TCheckedGame::Play(TFormMain& form)
{
    try {
        PuzzleList->Clear();
        form.ImageGame->Hide();
        Petals->SetLevel(static_cast<std::uint8_t>(Header.Level));
        form.SwitchPage(true, 1);
        form.FImageFile = Header.Image;
        form.FScaledFit = QSize();
        if (!Header.Image.isEmpty()) {
            form.NotebookGame->Update();
            form.NotebookButtons->Update();
            form.ShowPicture(std::move(Picture));
            PuzzleList->RestorePieces(Pieces, &form.ImageGame->Picture());
        }
        PuzzleList->FBoard->SetEnabled(Header.Spilled);
    } catch (...) {
        // Checked, it fails only for want of memory: nothing half-made stays.
        PuzzleList->Clear();
        form.ImageGame->Hide();
        form.SwitchPage(false, 0);
        throw;
    }
}
