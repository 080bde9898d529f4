#pragma once

#include "app/GameSnapshot.h"
#include "app/PlayClock.h"
#include "app/PreparedPicture.h"
#include "app/Records.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TAutoSave;
class TFormMain;
class TIniFile;
class TSettings;

// Where a game stands. The window shows it: the page, and which commands it allows.
//   NoGame  (A) nothing that Continue or Save would take up: at start, after a solved puzzle, after a
//               level change;
//   Held    (B) a game in hand while the setup page is shown;
//   Cut     (C) its pieces lie assembled on the board, waiting for the spill;
//   Playing (D) its pieces are spilled and the board takes them.
enum class TGameState { NoGame, Held, Cut, Playing };

// The rules of play in one place: the state of the game, its picture and fit, its clock, the autosave
// and the best times, and the commands that change them. The main window maps its buttons and keys
// to these commands and shows the state; it is never where the state is read back from.
class TGameSession {
public:
    explicit TGameSession(TFormMain& form);
    ~TGameSession();
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    // The window that shows the game.
    TFormMain& Form() const { return form_; }

    TGameState State() const { return state_; }
    // Held, Cut or Playing: a game that Continue and Save would take up.
    bool GameHeld() const { return state_ != TGameState::NoGame; }
    // Enters a state and shows its page (Held the setup page, Cut and Playing the game page; NoGame
    // stays on the page shown).
    void SetState(TGameState state);

    // Starting a game.
    // From a picture at the checked level. The picture is read and accepted first: one that cannot be
    // used throws and leaves the held game, its page and its picture as they were.
    void StartGame(const QString& fileName);
    void StartFromCatalog();
    void StartFromPictureDialog();
    // Opens a saved game on the game page (Cut or Playing). A file that cannot be restored throws
    // an Exception naming it and the reason, and the held game, its page and its buttons stay.
    void LoadGameFrom(const QString& file);
    void LoadFromDialog();
    // Start-up step: the game held when the program last ended comes back, Held. An autosave that
    // does not load is set aside and the player is told where it went.
    void RestoreAutoSave();
    // A picture or a saved game dropped on the window; the clipboard's picture or file (Ctrl+V).
    void OpenDropped(const QString& file, bool savedGame);
    void Paste();

    // Commands of a game.
    void ChangeLevel(int level);
    void Continue();
    void ToSetup();
    void Cut();
    void Spill(bool turning);
    void ShuffleBox();
    void GatherBorders();
    void SortByColour();
    void FaintPictureChanged();
    void SaveToDialog();
    // Writes the current game to a file, as "Сохранить игру" does, with `extra` keys after it.
    void SaveGameTo(const QString& file, const std::function<void(TIniFile&)>& extra = {});
    void Solved();

    // One step back (GameUndo.cpp): a command that may replace the held game runs between
    // BeginReplace and EndReplace (a TGameReplace does it); if it does replace a game in progress,
    // Ctrl+Z brings that game back, once, as long as the new one has not changed.
    void BeginReplace();
    void EndReplace(bool replaced);
    bool CanUndo() const { return undoGame_.has_value(); }
    void Undo();
    // A piece has moved or a switch of the held game changed.
    void GameChanged();

    // The picture and its fit.
    TPreparedPicture PreparePicture(const QString& fileName, int cellSize, QSize savedFit);
    void ShowPicture(TPreparedPicture picture);
    // Where the grid of a picture of this fitted size, cut at this petal size, lies on the board:
    // centred on it, once the box has taken its width for that picture.
    QPoint CentredOrigin(QSize fitted, int petalSize);
    // The picture the game was started from ("" for none).
    const QString& ImageFile() const { return imageFile_; }
    void SetImageFile(const QString& file) { imageFile_ = file; }
    // The game picture's size when it was scaled down to fit the board; empty otherwise.
    QSize ScaledFit() const { return scaledFit_; }
    void SetScaledFit(QSize fit) { scaledFit_ = fit; }

    // The held game as the autosave writes it, for the file `path`, with its picture, in memory.
    TGameSnapshot SnapshotGame(const QString& path = QString());
    // The autosave's own keys after a saved game's: the play clock, the game's kind, the stacking
    // order (SessionSavedGames.cpp).
    void WriteAutoSaveKeys(TIniFile& ini);
    void ReadAutoSaveKeys(const TIniFile& ini);

    // The play clock: runs while the game page shows a spilled game in the active window.
    void UpdatePlayClock();
    void ShowPlayTime();
    TPlayClock& PlayClock() { return playClock_; }
    const TGameKind& GameKind() const { return gameKind_; }
    bool GameTimed() const { return gameTimed_; }

    // The player's data folder ("" for the standard one): where the autosave, the records and the
    // settings live.
    void UseDataFolder(const QString& folder);
    // Tells the player once that the data folder cannot be used.
    void UserDataFailed(const QString& error);
    // No more telling: the program is ending.
    void HushUserData() { userDataTold_ = true; }
    TAutoSave* AutoSave() const { return autoSave_.get(); }
    TRecords* Records() const { return records_.get(); }
    TSettings* Settings() const { return settings_.get(); }

private:
    void GameLoaded();
    // The switches show the held game as it is (the turning of its spilled pieces).
    void ShowHeldGameSwitches();
    void FinishTimedGame();
    void AutoSaveFailed(const QString& error);
    void DropUndo();

    TFormMain& form_;
    TGameState state_ = TGameState::NoGame;
    // Cut or Playing: what Continue returns to from Held.
    TGameState resume_ = TGameState::Cut;
    QString imageFile_;
    QSize scaledFit_;
    // The folders of the last picture and the last game chosen in a dialog; the next dialog of
    // the kind starts there.
    QString pictureFolder_;
    QString gameFolder_;
    TPlayClock playClock_;
    TGameKind gameKind_;     // what the current game's time is compared with
    bool gameTimed_ = false; // its clock ran from the start (not a game opened from a file)
    std::unique_ptr<TAutoSave> autoSave_;
    std::unique_ptr<TRecords> records_;
    std::unique_ptr<TSettings> settings_;
    QString dataFolderWanted_;
    bool userDataTold_ = false;
    std::optional<TGameSnapshot> undoGame_;
    std::optional<TGameSnapshot> pendingUndo_; // taken by the outermost BeginReplace
    int replacing_ = 0;
};
