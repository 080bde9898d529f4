#pragma once

#include "engine/PuzzleGrid.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Events.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <vector>

class TIniFile;
struct TSavedPieces;
class TPiece;
class TWinControl;

// The most pixels all piece images of one puzzle may hold together (about 256 MB per image set).
inline constexpr long long MaxPuzzlePixels = 64LL * 1024 * 1024;

// Throws Exception when the piece images of a puzzle of cols × rows cells of these sizes would
// hold more than MaxPuzzlePixels: the cut refuses it, and a new game is measured before the held
// one gives way to it.
void CheckPuzzleMemory(long long cols, long long rows, int cellSize, int petalSize,
                       const QString& picture = QString());

// The puzzle of the current game: the owner of its pieces, in row-major order, the grid they form, the board and
// the box they lie on (TPuzzleGrid), the grid's place on the board and the completion event.
// SaveToIni and LoadFromIni are defined in engine/SavedGame.cpp, with the rest of the saved game.
class TPuzzleList : public TPuzzleGrid {
public:
    TPuzzleList();
    // Frees every piece: those still held and those released by Clear and not yet freed.
    ~TPuzzleList() override;
    TPuzzleList(const TPuzzleList&) = delete;
    TPuzzleList& operator=(const TPuzzleList&) = delete;

    void SetBoard(TWinControl* panel);
    void SetBox(TWinControl* panel);
    void Cut(const TBitmap* picture);
    void Build();
    // Makes every piece's image again from the picture as it is shown now: after its sharper copy
    // (TBitmap::Device) was made for another device pixel ratio, when the window went to a screen
    // of another pixel density. Nothing else of the pieces changes.
    void RemakeImages();
    // Makes the pieces of the picture's grid at their home squares, on the board at random places
    // first when `onBoard`; a restore passes false, as it puts each piece on its panel itself.
    void CreatePieces(bool onBoard = true);
    // Pieces are owned by the list: valid until Clear (or the list's end), never freed by others.
    TPiece* PieceAt(int row, int col) const { return items_[static_cast<std::size_t>(row * FColCount + col)]; }
    int Count() const { return static_cast<int>(items_.size()); }
    TPiece* Items(int index) const { return items_[static_cast<std::size_t>(index)]; }
    // Takes every piece out of the list and the view at once; they are freed when the event loop
    // next runs (or with the list, whichever comes first), as one of them may be running the
    // handler that got here. No piece is touched between.
    void Clear();
    void Spill(bool rotate);
    void ShuffleBox();
    // Lifts the box's border pieces (home cell on the picture's edge) to the top of the pile,
    // each at a new random place in the box; every other piece stays where it is.
    void GatherBorderPieces();
    // Lays the box's pieces out in bands by the dominant colour of their cells, each band in rows
    // spread over the box; the same box always gives the same layout. Defined in engine/ColourSort.cpp.
    void SortBoxByColour();
    // Reports completion once: may free every piece and then raises the silent abort.
    // Nothing may touch a piece after calling it.
    void CheckSolved() override;
    void PanelDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    // Places the dropped piece on the panel: may complete the puzzle (see CheckSolved).
    void PanelDragDrop(TObject* sender, TObject* source, int x, int y);
    void SetOrigin(QPoint origin);

    // Defined in engine/SavedGame.cpp.
    void SaveToIni(TIniFile& ini);
    void LoadFromIni(TIniFile& ini, const TBitmap* picture);
    // The second half of LoadFromIni: makes the pieces of the picture's grid and gives them what
    // ReadSavedPieces read for this grid.
    void RestorePieces(const TSavedPieces& saved, const TBitmap* picture);

    const TBitmap* FPicture = nullptr;
    int FRowCount = 0;
    int FColCount = 0;
    TNotifyEvent FOnSolved;
    bool FBusy = false;

private:
    void WirePanel(TWinControl* panel);
    std::vector<TPiece*> items_;
    // What Clear released and the event loop has not freed yet; the list frees it at its end.
    std::vector<QPointer<QObject>> released_;
};

extern TPuzzleList* PuzzleList;

// Start-up and shut-down of the puzzle engine: seeds the generator, creates Petals (with the LOW
// shapes) and then PuzzleList; the shut-down frees them.
void PieceUnitStartup();
void PieceUnitShutdown();
