#pragma once

#include "app/GameSnapshot.h"
#include "app/PreparedPicture.h"
#include "engine/SavedGame.h"

class TGameSession;

// A saved game read and checked whole before the held game gives way to it: the header, the
// picture (read and fitted) and every piece against the grid the picture and the level will give
// on the board. What passes restores without an error; what fails has changed nothing.
class TCheckedGame {
public:
    // Throws Exception with the reason (the caller names the file). `picture` is the game's own
    // picture when the caller holds it (Ctrl+Z); otherwise it is read from the header's path.
    static TCheckedGame Check(TGameSession& session, const TIniFile& ini, const TGameSnapshot* picture = nullptr);

    // Puts the game in the place of the held one, on the "Game" page, as the load command does:
    // cut or in play by the spilled flag.
    void Play(TGameSession& session);

    TGameHeader Header;
    TPreparedPicture Picture;
    TSavedPieces Pieces;
};
