// One step back: the game a command discarded comes back with Ctrl+Z.
#include "app/GameSession.h"

#include "app/CheckedGame.h"
#include "app/FormMain.h"
#include "app/GameReplace.h"
#include "app/HintBar.h"
#include "engine/PuzzleList.h"
#include "res/HotKeys.h"
#include "toolkit/Cursors.h"

#include <exception>

TGameReplace::TGameReplace(TGameSession& session)
    : session_(session)
    , exceptions_(std::uncaught_exceptions())
{
    session_.BeginReplace();
}

TGameReplace::~TGameReplace()
{
    session_.EndReplace(std::uncaught_exceptions() == exceptions_);
}

void TGameSession::BeginReplace()
{
    if (replacing_++ > 0)
        return;
    pendingUndo_.reset();
    // Only pieces are worth bringing back: a solved game has none, nor has a game without a picture.
    if (PuzzleList->Count() > 0)
        pendingUndo_ = SnapshotGame();
}

void TGameSession::EndReplace(bool replaced)
{
    if (--replacing_ > 0)
        return;
    std::optional<TGameSnapshot> taken = std::exchange(pendingUndo_, std::nullopt);
    if (!replaced || !taken)
        return;
    undoGame_ = std::move(taken);
    form_.ShowGameState();
    form_.HintBar().Slide(HotKeyText(THotKey::Undo) + QStringLiteral(" — вернуть прежнюю игру"));
}

void TGameSession::DropUndo()
{
    // The new game has changed: bringing the old one back would throw that change away.
    if (replacing_ > 0 || !undoGame_)
        return;
    undoGame_.reset();
    form_.ShowGameState();
}

void TGameSession::Undo()
{
    if (!undoGame_)
        return;
    // Once: what Ctrl+Z discards is the game just started, which has not changed since.
    const TGameSnapshot snapshot = std::move(*undoGame_);
    undoGame_.reset();
    form_.ShowGameState();
    THourGlass hourglass;
    ++replacing_;
    struct TDone {
        int& depth;
        ~TDone() { --depth; }
    } done {replacing_};
    TCheckedGame game = TCheckedGame::Check(*this, snapshot.Game, &snapshot);
    game.Play(*this);
    GameLoaded();
    ReadAutoSaveKeys(snapshot.Game);
    UpdatePlayClock();
    ShowPlayTime();
}
