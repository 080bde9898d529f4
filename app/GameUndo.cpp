// One step back: the game a command discarded comes back with Ctrl+Z.
#include "app/FormMain.h"

#include "app/CheckedGame.h"
#include "engine/PuzzleList.h"
#include "res/HotKeys.h"
#include "toolkit/Cursors.h"

void TFormMain::BeginReplace()
{
    if (replacing_++ > 0)
        return;
    pendingUndo_.reset();
    // Only pieces are worth bringing back: a solved game has none, nor has a game without a picture.
    if (PuzzleList->Count() > 0)
        pendingUndo_ = SnapshotGame();
}

void TFormMain::EndReplace(bool replaced)
{
    if (--replacing_ > 0)
        return;
    std::optional<TGameSnapshot> taken = std::exchange(pendingUndo_, std::nullopt);
    if (!replaced || !taken)
        return;
    undoGame_ = std::move(taken);
    ItemUndo->setEnabled(true);
    HintBar().Slide(HotKeyText(THotKey::Undo) + QStringLiteral(" — вернуть прежнюю игру"));
}

void TFormMain::DropUndo()
{
    // The new game has changed: bringing the old one back would throw that change away.
    if (replacing_ > 0 || !undoGame_)
        return;
    undoGame_.reset();
    ItemUndo->setEnabled(false);
}

void TFormMain::ItemUndoClick(TObject*)
{
    if (!undoGame_)
        return;
    // Once: what Ctrl+Z discards is the game just started, which has not changed since.
    const TGameSnapshot snapshot = std::move(*undoGame_);
    undoGame_.reset();
    ItemUndo->setEnabled(false);
    THourGlass hourglass;
    ++replacing_;
    struct TDone {
        int& depth;
        ~TDone() { --depth; }
    } done {replacing_};
    TCheckedGame game = TCheckedGame::Check(*this, snapshot.Game, &snapshot);
    game.Play(*this);
    GameLoaded();
    ReadGameExtras(snapshot.Game);
    UpdatePlayClock();
    ShowPlayTime();
}
