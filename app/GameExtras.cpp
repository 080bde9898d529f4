// Beyond the commands of the window's first edition: the border pieces first, the autosave of
// the held game, the play clock in the header and the best times.
#include "app/FormMain.h"

#include "app/AutoSave.h"
#include "app/BoxSpacer.h"
#include "app/CheckedGame.h"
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
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"
#include "windows/FormThumbnail.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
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

void Tell(const QString& text)
{
    ShowException(std::make_exception_ptr(Exception(text)));
}

// The petal choice a game was cut with, as its pieces show it: one shape on every inner edge,
// or "Все".
int PetalChoiceOf(const TPuzzleList& list)
{
    int shape = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TPiece* piece = list.Items(i);
        for (int id : {piece->FPetalTop, piece->FPetalRight, piece->FPetalBottom, piece->FPetalLeft}) {
            if (id == 0)
                continue;
            if (shape != 0 && std::abs(id) != shape)
                return 0;
            shape = std::abs(id);
        }
    }
    return shape;
}

} // namespace

void TFormMain::GraphButtonEdgesClick(TObject*)
{
    PuzzleList->GatherBorderPieces();
}

void TFormMain::GraphButtonSortByColourClick(TObject*)
{
    PuzzleList->SortBoxByColour();
}

void TFormMain::GraphButtonFaintPictureClick(TObject*)
{
    PaintBoxGrids->Invalidate();
    // Kept with the held game, in the autosave's own section.
    GameChanged();
}

bool TFormMain::GameHeld() const
{
    return GraphButtonContinue->Enabled();
}

void TFormMain::UseDataFolder(const QString& folder)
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
    boxSpacer_->SettingsChanged();
}

void TFormMain::UserDataFailed(const QString& error)
{
    if (userDataTold_)
        return;
    userDataTold_ = true;
    QString text = QStringLiteral("Папка для файлов игры недоступна: %1").arg(QDir::toNativeSeparators(dataFolderWanted_));
    if (!error.isEmpty())
        text += QStringLiteral(" (%1)").arg(error);
    Tell(text + QStringLiteral(".\nИгра продолжается, но без автосохранения и рекордов."));
}

TGameSnapshot TFormMain::SnapshotGame(const QString& path)
{
    TGameSnapshot snapshot {
        MakeSavedGame(path, TGameHeader {FImageFile, Petals->FLevel, PuzzleList->FBoard->Enabled(), FScaledFit},
                      [this](TIniFile& ini) { WriteGameExtras(ini); }),
        FormThumbnail ? FormThumbnail->Image->Picture() : TBitmap(),
        ImageGame->Picture(),
        !FScaledFit.isEmpty(),
    };
    return snapshot;
}

void TFormMain::WriteGameExtras(TIniFile& ini)
{
    const qint64 ms = std::min<qint64>(PlayClock.ElapsedMs(), std::numeric_limits<int>::max());
    ini.WriteInteger(kAutoSaveSection, kPlayTimeKey, static_cast<int>(ms));
    ini.WriteInteger(kAutoSaveSection, kPetalsKey, FGameKind.Petals);
    ini.WriteBool(kAutoSaveSection, kTurningKey, FGameKind.Turning);
    ini.WriteBool(kAutoSaveSection, kTimedKey, FGameTimed);
    ini.WriteBool(kAutoSaveSection, kFaintPictureKey, GraphButtonFaintPicture->Checked());
    WriteStack(ini, kBoardStack, PuzzleList->FBoard);
    WriteStack(ini, kBoxStack, PuzzleList->FBox);
}

void TFormMain::ReadGameExtras(const TIniFile& ini)
{
    PlayClock.SetElapsedMs(std::max(0, ini.ReadInteger(kAutoSaveSection, kPlayTimeKey, 0)));
    FGameKind.Petals = std::max(0, ini.ReadInteger(kAutoSaveSection, kPetalsKey, FGameKind.Petals));
    FGameKind.Turning = ini.ReadBool(kAutoSaveSection, kTurningKey, FGameKind.Turning);
    FGameTimed = ini.ReadBool(kAutoSaveSection, kTimedKey, false);
    ShowHeldGameSwitches();
    GraphButtonFaintPicture->SetChecked(ini.ReadBool(kAutoSaveSection, kFaintPictureKey, false));
    PaintBoxGrids->Invalidate();
    ReadStack(ini, kBoardStack, PuzzleList->FBoard);
    ReadStack(ini, kBoxStack, PuzzleList->FBox);
}

void TFormMain::AutoSaveFailed(const QString& error)
{
    Tell(QStringLiteral("Игра не сохранилась на случай сбоя.\n%1.\nИгра продолжается; сохранить её программа "
                        "попробует снова после следующего хода.")
             .arg(error));
}

void TFormMain::GameChanged()
{
    DropUndo();
    if (autoSave_)
        autoSave_->Schedule();
}

void TFormMain::GameLoaded()
{
    // A game from a file brings no time with it: timed from here, it sets no record, unless
    // nothing of it has been played yet.
    PlayClock.Reset();
    bool turned = false;
    for (int i = 0; i < PuzzleList->Count(); ++i)
        turned = turned || PuzzleList->Items(i)->FOrientation != 0;
    FGameKind = TGameKind {FImageFile, Petals->FLevel, PetalChoiceOf(*PuzzleList), turned};
    FGameTimed = !PuzzleList->FBoard->Enabled();
    UpdatePlayClock();
    ShowHeldGameSwitches();
}

void TFormMain::ShowHeldGameSwitches()
{
    // A spilled game's pieces were turned or not: the switch says which. Before the spill it is the
    // player's choice for it.
    if (GameHeld() && PuzzleList->FBoard->Enabled())
        GraphButtonRotate->SetChecked(FGameKind.Turning);
}

void TFormMain::RestoreAutoSave()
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
        ReadGameExtras(ini);
        // State B: the setup page, one click from the game.
        GraphButtonSetupClick(nullptr);
        SwitchPage(true, 0);
        ShowPlayTime();
    } catch (...) {
        // Still in state A. The file is kept, out of the way.
        const QString reason = ExceptionMessage(std::current_exception());
        autoSave_->Cancel();
        const QString aside = SetFileAside(file);
        if (aside.isEmpty())
            Tell(QStringLiteral("Прерванную игру не удалось восстановить: %1.\nФайл автосохранения остался на месте: %2")
                     .arg(reason, QDir::toNativeSeparators(file)));
        else
            Tell(QStringLiteral("Прерванную игру не удалось восстановить: %1.\nФайл автосохранения перенесён в %2")
                     .arg(reason, QDir::toNativeSeparators(aside)));
        return;
    }
    // The file on disk is the game as it stands now.
    autoSave_->Cancel();
}

void TFormMain::UpdatePlayClock()
{
    QWidget* active = QApplication::activeWindow();
    const bool windowActive = isVisible() && !isMinimized()
        && (active == this || (active && FormThumbnail && active == FormThumbnail));
    const bool run = windowActive && NotebookGame->PageIndex() == 1 && PuzzleList->FBoard
        && PuzzleList->FBoard->Enabled() && PuzzleList->Count() > 0;
    PlayClock.SetRunning(run);
}

void TFormMain::ShowPlayTime()
{
    const QString text = FormatPlayTime(static_cast<int>(PlayClock.ElapsedMs() / 1000));
    if (PanelClock->Caption() != text)
        PanelClock->SetCaption(text);
}

void TFormMain::FinishTimedGame()
{
    if (autoSave_)
        autoSave_->Remove();
    const int seconds = static_cast<int>(PlayClock.ElapsedMs() / 1000);
    ShowPlayTime();
    QString text = QStringLiteral("Картинка собрана за %1").arg(FormatPlayTime(seconds));
    if (FGameTimed) {
        TRecords::TOutcome outcome;
        outcome.Best = records_->Best(FGameKind);
        try {
            outcome = records_->Offer(FGameKind, seconds);
        } catch (const std::exception&) {
            // Kept for this session all the same.
            Tell(QStringLiteral("Рекорд не удалось сохранить.\n%1.").arg(ExceptionMessage(std::current_exception())));
            outcome.Record = !outcome.Best || seconds < *outcome.Best;
        }
        if (outcome.Record)
            text += QStringLiteral(" — это рекорд!");
        else if (outcome.Best)
            text += QStringLiteral(". Рекорд: %1").arg(FormatPlayTime(*outcome.Best));
    } else if (const std::optional<int> best = records_->Best(FGameKind)) {
        text += QStringLiteral(". Рекорд: %1").arg(FormatPlayTime(*best));
    }
    FGameTimed = false;
    // Stays in the hint bar until the player starts something new.
    HintBar().Say(text);
}
