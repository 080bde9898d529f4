// The saved games the session opens and keeps: a file the player chose, the autosave of the held
// game with the keys it writes after a saved game's, and the data folder it lives in.
#include "app/GameSession.h"

#include "app/AutoSave.h"
#include "app/BoxSpacer.h"
#include "app/CheckedGame.h"
#include "app/FormMain.h"
#include "app/GameReplace.h"
#include "app/Settings.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "engine/SavedGame.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/PaintBox.h"
#include "windows/FormThumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <exception>
#include <limits>

namespace {

// The autosave's own keys, after everything "Сохранить игру" writes.
const QString kAutoSaveSection = QStringLiteral("Autosave");
const QString kPlayTimeKey = QStringLiteral("Play time"); // milliseconds
const QString kPetalsKey = QStringLiteral("Petals");
const QString kTurningKey = QStringLiteral("Turning");
const QString kTimedKey = QStringLiteral("Timed");
const QString kFaintPictureKey = QStringLiteral("Faint picture");
// The stacking order, which a saved game does not hold: per panel, bottom first, the index of
// the piece at each place ("0", "1", ...).
const QString kBoardStack = QStringLiteral("Board stack");
const QString kBoxStack = QStringLiteral("Box stack");

void WriteStack(TIniFile& ini, const QString& section, const TWinControl* panel)
{
    if (!panel)
        return;
    int place = 0;
    for (const TGraphicControl* control : panel->GraphicControls())
        if (const auto* piece = dynamic_cast<const TPiece*>(control))
            ini.WriteInteger(section, QString::number(place++), piece->FRow * PuzzleList->FColCount + piece->FCol);
}

// Lays the pieces of a panel in the written order; anything that does not fit is passed over.
void ReadStack(const TIniFile& ini, const QString& section, TWinControl* panel)
{
    const int count = PuzzleList->Count();
    for (int place = 0; place < count; ++place) {
        const int index = ini.ReadInteger(section, QString::number(place), -1);
        if (index < 0)
            break;
        if (index < count && PuzzleList->Items(index)->Parent() == panel)
            PuzzleList->Items(index)->BringToFront();
    }
}

void TellPlayer(const QString& text)
{
    ShowException(std::make_exception_ptr(Exception(text)));
}

} // namespace

void TGameSession::LoadGameFrom(const QString& file)
{
    THourGlass hourglass;
    TCheckedGame game;
    try {
        const TIniFile ini = OpenSavedGame(file);
        if (!IsSavedGame(ini))
            throw Exception(QFileInfo(file).size() == 0 ? QStringLiteral("Файл пуст")
                                                        : QStringLiteral("Файл не является сохранённой игрой"));
        game = TCheckedGame::Check(*this, ini);
    } catch (const std::exception&) {
        // Refused whole: the held game, its page and its buttons stay as they are.
        throw Exception(QStringLiteral("Не удалось восстановить игру из файла %1.\n%2")
                            .arg(QDir::toNativeSeparators(file), ExceptionMessage(std::current_exception())));
    }
    TGameReplace replacing(*this);
    game.Play(*this);
    GameLoaded();
}

void TGameSession::UseDataFolder(const QString& folder)
{
    dataFolderWanted_ = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    const QString usable = UserDataFolder(dataFolderWanted_);
    TAutoSave::TCallbacks callbacks;
    // The same snapshot that Ctrl+Z keeps in memory.
    callbacks.write = [this](const QString& path) {
        THourGlass hourglass;
        SnapshotGame(path).Game.UpdateFile();
    };
    callbacks.held = [this] { return GameHeld(); };
    // A held button means a piece in hand (or a drag under way): the write waits.
    callbacks.busy = [] {
        return TControl::CaptureControl() != nullptr || TControl::Dragging()
            || QGuiApplication::mouseButtons() != Qt::NoButton;
    };
    callbacks.failed = [this](const QString& error) { AutoSaveFailed(error); };
    autoSave_ = std::make_unique<TAutoSave>(usable, std::move(callbacks));
    records_ = std::make_unique<TRecords>(usable);
    settings_ = std::make_unique<TSettings>(usable);
    form_.BoxSpacer().SettingsChanged();
}

void TGameSession::UserDataFailed(const QString& error)
{
    if (userDataTold_)
        return;
    userDataTold_ = true;
    QString text = QStringLiteral("Папка для файлов игры недоступна: %1").arg(QDir::toNativeSeparators(dataFolderWanted_));
    if (!error.isEmpty())
        text += QStringLiteral(" (%1)").arg(error);
    TellPlayer(text + QStringLiteral(".\nИгра продолжается, но без автосохранения и рекордов."));
}

void TGameSession::AutoSaveFailed(const QString& error)
{
    TellPlayer(QStringLiteral("Игра не сохранилась на случай сбоя.\n%1.\nИгра продолжается; сохранить её программа "
                              "попробует снова после следующего хода.")
                   .arg(error));
}

TGameSnapshot TGameSession::SnapshotGame(const QString& path)
{
    TGameSnapshot snapshot {
        MakeSavedGame(path, TGameHeader {imageFile_, Petals->FLevel, PuzzleList->FBoard->Enabled(), scaledFit_},
                      [this](TIniFile& ini) { WriteAutoSaveKeys(ini); }),
        FormThumbnail ? FormThumbnail->Image->Picture() : TBitmap(),
        form_.ImageGame->Picture(),
        !scaledFit_.isEmpty(),
    };
    return snapshot;
}

void TGameSession::WriteAutoSaveKeys(TIniFile& ini)
{
    const qint64 ms = std::min<qint64>(playClock_.ElapsedMs(), std::numeric_limits<int>::max());
    ini.WriteInteger(kAutoSaveSection, kPlayTimeKey, static_cast<int>(ms));
    ini.WriteInteger(kAutoSaveSection, kPetalsKey, gameKind_.Petals);
    ini.WriteBool(kAutoSaveSection, kTurningKey, gameKind_.Turning);
    ini.WriteBool(kAutoSaveSection, kTimedKey, gameTimed_);
    ini.WriteBool(kAutoSaveSection, kFaintPictureKey, form_.GraphButtonFaintPicture->Checked());
    WriteStack(ini, kBoardStack, PuzzleList->FBoard);
    WriteStack(ini, kBoxStack, PuzzleList->FBox);
}

void TGameSession::ReadAutoSaveKeys(const TIniFile& ini)
{
    playClock_.SetElapsedMs(std::max(0, ini.ReadInteger(kAutoSaveSection, kPlayTimeKey, 0)));
    gameKind_.Petals = std::max(0, ini.ReadInteger(kAutoSaveSection, kPetalsKey, gameKind_.Petals));
    gameKind_.Turning = ini.ReadBool(kAutoSaveSection, kTurningKey, gameKind_.Turning);
    gameTimed_ = ini.ReadBool(kAutoSaveSection, kTimedKey, false);
    ShowHeldGameSwitches();
    form_.GraphButtonFaintPicture->SetChecked(ini.ReadBool(kAutoSaveSection, kFaintPictureKey, false));
    form_.PaintBoxGrids->Invalidate();
    ReadStack(ini, kBoardStack, PuzzleList->FBoard);
    ReadStack(ini, kBoxStack, PuzzleList->FBox);
}

void TGameSession::RestoreAutoSave()
{
    if (!autoSave_ || !autoSave_->Enabled()) {
        UserDataFailed(QString());
        return;
    }
    // The most recent game no running copy holds; this copy keeps it from now on.
    const QString file = autoSave_->TakeLeftGame();
    if (file.isEmpty())
        return;
    try {
        THourGlass hourglass;
        const TIniFile ini = OpenSavedGame(file);
        // Only our own writer makes the file, and it always ends with its own section: a file
        // without it is damaged, however little of it is missing.
        if (!ini.ValueExists(kAutoSaveSection, kPlayTimeKey))
            throw Exception(QStringLiteral("Файл головоломки испорчен"));
        TCheckedGame game = TCheckedGame::Check(*this, ini);
        game.Play(*this);
        GameLoaded();
        ReadAutoSaveKeys(ini);
        // The setup page, one click from the game.
        ToSetup();
        ShowPlayTime();
    } catch (...) {
        // Still no game. The file is kept, out of the way.
        const QString reason = ExceptionMessage(std::current_exception());
        autoSave_->Cancel();
        const QString aside = SetFileAside(file);
        if (aside.isEmpty())
            TellPlayer(QStringLiteral("Прерванную игру не удалось восстановить: %1.\nФайл автосохранения остался на месте: %2")
                           .arg(reason, QDir::toNativeSeparators(file)));
        else
            TellPlayer(QStringLiteral("Прерванную игру не удалось восстановить: %1.\nФайл автосохранения перенесён в %2")
                           .arg(reason, QDir::toNativeSeparators(aside)));
        return;
    }
    // The file on disk is the game as it stands now.
    autoSave_->Cancel();
}
