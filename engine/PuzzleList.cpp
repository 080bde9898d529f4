#include "engine/PuzzleList.h"

#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PieceRenderer.h"
#include "res/Cursors.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"
#include "toolkit/UpdateHold.h"
#include "toolkit/WinControl.h"

#include <cmath>

TPuzzleList* PuzzleList = nullptr;

namespace {

// Clears a flag however the operation that set it ends.
struct BusyScope {
    bool& busy;
    ~BusyScope() { busy = false; }
};

// Pieces taken out of the game: the one place where pieces are freed, all together when the holder
// goes. Clear lets the event loop delete it (one posted deletion for all of them rather than one
// each, which costs a wake-up of the loop per piece); the list's end deletes what is left at once.
class TReleasedPieces : public QObject {
public:
    explicit TReleasedPieces(std::vector<TPiece*> pieces)
        : pieces_(std::move(pieces))
    {
    }
    ~TReleasedPieces() override
    {
        for (TPiece* piece : pieces_)
            delete piece;
    }

private:
    std::vector<TPiece*> pieces_;
};

// The ratio the images of `pieces` pieces `side` pixels square are made at from `picture`: that of
// its sharper copy, unless they would not fit within the limit of all piece images at it; then the
// plain picture serves, as on a plain screen, rather than refusing a game that fits there.
qreal ImageRatioFor(const TBitmap& picture, long long pieces, int side)
{
    const qreal ratio = picture.DeviceRatio();
    const long long sharp = DevicePixels(side, ratio);
    return pieces * sharp * sharp <= MaxPuzzlePixels ? ratio : 1;
}

} // namespace

void CheckPuzzleMemory(long long cols, long long rows, int cellSize, int petalSize, const QString& picture)
{
    const long long side = cellSize + 2LL * petalSize;
    if (cols * rows * side * side <= MaxPuzzlePixels)
        return;
    const QString pieces = QStringLiteral("%1 × %2 элементов не поместятся в памяти").arg(cols).arg(rows);
    if (picture.isEmpty())
        throw Exception(QStringLiteral("Картинка слишком велика: %1").arg(pieces));
    throw Exception(QStringLiteral("Картинка %1 слишком велика: %2").arg(picture, pieces));
}

TPuzzleList::TPuzzleList()
{
    RegisterCursor(crHandPiece, PieceCursor(QStringLiteral("HANDPIECE")));
    RegisterCursor(crDragPiece, PieceCursor(QStringLiteral("DRAGPIECE")));
    RegisterCursor(crNoDrop, PieceCursor(QStringLiteral("NODRAGPIECE")));
}

TPuzzleList::~TPuzzleList()
{
    // Nothing of the game runs any more, and the panels may be gone already (Clear would touch
    // them): the pieces still held are freed at once, as are those released and still waiting.
    delete new TReleasedPieces(std::move(items_));
    for (const QPointer<QObject>& released : released_)
        delete released.data();
}

// Both panels take the pieces dropped on them through the list's handlers.
void TPuzzleList::WirePanel(TWinControl* panel)
{
    if (!panel)
        return;
    panel->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { PanelDragDrop(s, src, x, y); };
    panel->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        PanelDragOver(s, src, x, y, st, accept);
    };
}

void TPuzzleList::SetBoard(TWinControl* panel)
{
    if (panel == FBoard)
        return;
    FBoard = panel;
    for (TPiece* piece : items_)
        piece->FBoard = panel;
    WirePanel(panel);
}

void TPuzzleList::SetBox(TWinControl* panel)
{
    if (panel == FBox)
        return;
    FBox = panel;
    for (TPiece* piece : items_)
        piece->FBox = panel;
    WirePanel(panel);
}

void TPuzzleList::Cut(const TBitmap* picture)
{
    FPicture = picture;
    Build();
}

void TPuzzleList::CreatePieces(bool onBoard)
{
    const int cs = CellSize();
    const int side = cs + 2 * PetalSize();
    const long long cols = FPicture ? FPicture->Width() / cs : 0;
    const long long rows = FPicture ? FPicture->Height() / cs : 0;
    CheckPuzzleMemory(cols, rows, cs, PetalSize());
    if (!items_.empty())
        Clear();
    if (FBox)
        FBox->Update();
    FColCount = static_cast<int>(cols);
    FRowCount = static_cast<int>(rows);
    FImageRatio = FPicture ? ImageRatioFor(*FPicture, cols * rows, side) : 1;
    const int imageSide = DevicePixels(side, FImageRatio);
    TrimSpareImages(static_cast<std::size_t>(cols * rows), QSize(imageSide, imageSide));
    items_.reserve(static_cast<std::size_t>(cols * rows));
    TUpdateHold holdBoard(FBoard);
    for (int row = 0; row < FRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            auto* piece = new TPiece(*this);
            piece->FRow = row;
            piece->FCol = col;
            piece->FPicture = FPicture;
            piece->FBoard = FBoard;
            piece->FBox = FBox;
            items_.push_back(piece);
            if (onBoard)
                piece->SetParent(FBoard);
            piece->SetBounds(col * cs - PetalSize() + FOrigin.x(), row * cs - PetalSize() + FOrigin.y(),
                             side, side);
        }
    }
}

void TPuzzleList::Build()
{
    if (!FPicture)
        return;
    FBusy = true;
    BusyScope busy {FBusy};
    THourGlass hourglass;
    CreatePieces();
    for (int row = 0; row < FRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            TPiece* p = PieceAt(row, col);
            if (col < FColCount - 1) {
                p->FPetalRight = Petals->RandomPetal();
                PieceAt(row, col + 1)->FPetalLeft = -p->FPetalRight;
            }
            if (row < FRowCount - 1) {
                p->FPetalBottom = Petals->RandomPetal();
                PieceAt(row + 1, col)->FPetalTop = -p->FPetalBottom;
            }
            p->BuildImage();
        }
    }
}

void TPuzzleList::RemakeImages()
{
    if (!FPicture || items_.empty())
        return;
    const int side = CellSize() + 2 * PetalSize();
    FImageRatio = ImageRatioFor(*FPicture, Count(), side);
    for (TPiece* piece : items_)
        piece->BuildImage();
    for (TWinControl* panel : {FBoard, FBox})
        if (panel)
            panel->Invalidate();
}

void TPuzzleList::Clear()
{
    if (!items_.empty()) {
        TUpdateHold holdBoard(FBoard);
        TUpdateHold holdBox(FBox);
        // Last first: the newest pieces lie on top, so each leaves the end of its panel's list.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            TPiece* piece = *it;
            piece->SetMouseCapture(false);
            piece->TGraphicControl::SetParent(nullptr);
            // Nothing shows or touches a piece once it has left the game, so its pixels go now,
            // before a new game is cut, rather than with the piece: to the pieces of the next game.
            KeepSpareImage(std::move(piece->FImage.Image()));
        }
        std::erase_if(released_, [](const QPointer<QObject>& r) { return r.isNull(); });
        auto* released = new TReleasedPieces(std::move(items_));
        released_.emplace_back(released);
        released->deleteLater();
    }
    items_.clear();
    FRowCount = 0;
    FColCount = 0;
}

void TPuzzleList::Spill(bool rotate)
{
    FBusy = true;
    BusyScope busy {FBusy};
    THourGlass hourglass;
    TUpdateHold holdBoard(FBoard);
    TUpdateHold holdBox(FBox);
    if (rotate) {
        for (TPiece* piece : items_)
            if (piece->Parent() == piece->FBoard)
                piece->SetOrientation(static_cast<std::uint8_t>(Random(4)));
    }
    for (TPiece* piece : items_)
        if (piece->Parent() == piece->FBoard)
            piece->SetParent(piece->FBox);
}

void TPuzzleList::ShuffleBox()
{
    TUpdateHold holdBox(FBox);
    for (TPiece* piece : items_) {
        if (piece->Parent() != piece->FBox)
            continue;
        piece->MoveTo(piece->RandomPosition());
        if (Random(7) == 3)
            piece->BringToFront();
    }
}

void TPuzzleList::GatherBorderPieces()
{
    for (TPiece* piece : items_) {
        if (piece->Parent() != piece->FBox)
            continue;
        if (piece->FRow != 0 && piece->FCol != 0 && piece->FRow != FRowCount - 1 && piece->FCol != FColCount - 1)
            continue;
        piece->MoveTo(piece->RandomPosition());
        piece->BringToFront();
    }
}

void TPuzzleList::CheckSolved()
{
    // Nothing is reported while busy, so the scan can be skipped; the outcome is the same.
    if (FBusy)
        return;
    for (TPiece* piece : items_)
        if (!piece->IsInPlace())
            return;
    FBusy = true;
    if (FBoard)
        FBoard->Update();
    if (FOnSolved) {
        FOnSolved(this);
        Abort();
    }
}

void TPuzzleList::PanelDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept)
{
    accept = dynamic_cast<TPiece*>(source) != nullptr;
}

void TPuzzleList::PanelDragDrop(TObject* sender, TObject* source, int x, int y)
{
    auto* piece = dynamic_cast<TPiece*>(source);
    auto* panel = dynamic_cast<TWinControl*>(sender);
    if (!piece || !panel)
        throw Exception(QStringLiteral("Invalid class typecast"));
    piece->SetParent(panel);
    piece->MoveTo(QPoint(x - PetalSize() - CellSize() / 2, y - PetalSize() - CellSize() / 2));
    if (piece->Parent() == piece->FBoard)
        CheckSolved();
}

void TPuzzleList::SetOrigin(QPoint origin)
{
    if (origin == FOrigin)
        return;
    const QPoint d = origin - FOrigin;
    FOrigin = origin;
    TUpdateHold holdBoard(FBoard);
    TUpdateHold holdBox(FBox);
    for (TPiece* piece : items_) {
        const QRect r = piece->BoundsRect();
        piece->SetBounds(r.left() + d.x(), r.top() + d.y(), r.width(), r.height());
    }
}

void PieceUnitStartup()
{
    Randomize();
    Petals = new TPetals();
    PuzzleList = new TPuzzleList();
    Petals->FOnLevelChange = [list = PuzzleList](TObject*) { list->Clear(); };
}

void PieceUnitShutdown()
{
    delete Petals;
    Petals = nullptr;
    delete PuzzleList;
    PuzzleList = nullptr;
}
