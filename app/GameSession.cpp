// The state of a game and the commands that move it from one state to the next.
#include "app/GameSession.h"

#include "app/AutoSave.h"
#include "app/BoxSpacer.h"
#include "app/DevicePicture.h"
#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/GameReplace.h"
#include "app/PastedPicture.h"
#include "app/DroppedFile.h"
#include "app/PictureFit.h"
#include "app/Settings.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "engine/SavedGame.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PictureReader.h"
#include "windows/FormThumbnail.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QStandardPaths>

#include <cstdlib>

namespace {

const QString kPictureTitle = QStringLiteral("Загрузить картинку");
// Every picture the game opens first; BMP alone as a choice.
const QString kPictureFilter = QStringLiteral(
    "Файлы картинок (*.bmp;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif)"
    "|*.bmp;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif|Картинки BMP (*.bmp)|*.bmp");
const QString kOpenGameTitle = QStringLiteral("Загрузить игру");
const QString kSaveGameTitle = QStringLiteral("Сохранить игру");
const QString kGameFilter = QStringLiteral("Файлы головоломки (*.puz)|*.puz");
const QString kSpillWait = QStringLiteral("Подождите, программа рассчитывает позиции и ориентацию элементов...");
const QString kNothingToPaste = QStringLiteral("В буфере обмена нет картинки");

// Where a file dialog starts: the folder of the last file of its kind, else the player's own
// folder for that kind, else the home folder.
QString DialogFolder(const QString& last, QStandardPaths::StandardLocation kind)
{
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString own = QStandardPaths::writableLocation(kind);
    return !own.isEmpty() && QFileInfo(own).isDir() ? own : QDir::homePath();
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

TGameSession::TGameSession(TFormMain& form)
    : form_(form)
{
}

TGameSession::~TGameSession() = default;

void TGameSession::SetState(TGameState state)
{
    state_ = state;
    if (state == TGameState::Cut || state == TGameState::Playing)
        resume_ = state;
    if (state == TGameState::Held)
        form_.ShowPage(0);
    else if (state != TGameState::NoGame)
        form_.ShowPage(1);
    form_.ShowGameState();
    UpdatePlayClock();
}

TPreparedPicture TGameSession::PreparePicture(const QString& fileName, int cellSize, QSize savedFit)
{
    const QSize board = form_.BoxSpacer().WidestBoard();
    TPreparedPicture picture;
    // Measured before it is decoded, upright, so that a big photo is decoded only as large as
    // the board needs it.
    TPictureReader reader(fileName);
    const QSize size = reader.Size();
    const qreal deviceScale = form_.devicePixelRatio();
    TPictureFit fit;
    if (savedFit.isEmpty()) {
        fit = FitPicture(size, cellSize, BoardRoom(board), deviceScale);
    } else {
        // The grid of a saved scaled game; whole cells of its own level or the file is damaged.
        if (savedFit.width() % cellSize != 0 || savedFit.height() % cellSize != 0)
            throw Exception(QStringLiteral("Файл головоломки испорчен"));
        fit = TPictureFit {savedFit, true, DeviceSize(savedFit, deviceScale)};
    }
    picture.Scaled = fit.Scaled;
    // Decoded as large as the screen shows the fitted picture: a dense screen shows more of it.
    picture.Loaded = TBitmap::FromImage(reader.Read(fit.Scaled ? fit.Device : QSize()));
    picture.Fitted = TBitmap::Colour(fit.Fitted.width(), fit.Fitted.height());
    QPainter painter(&picture.Fitted.Image());
    if (fit.Scaled) {
        // A smooth reduction averages the pixels that a stretch would skip.
        painter.drawImage(QPoint(0, 0),
                          picture.Loaded.Image().scaled(fit.Fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), fit.Fitted), picture.Loaded.Image());
    }
    painter.end();
    // On a screen of high density the picture is also made as sharp as the screen shows it.
    picture.Fitted.SetDevice(DevicePicture(picture.Loaded.Image(), fit, deviceScale));
    return picture;
}

void TGameSession::ShowPicture(TPreparedPicture picture)
{
    const QSize fitted(picture.Fitted.Width(), picture.Fitted.Height());
    form_.ImageGame->Picture() = std::move(picture.Fitted);
    form_.ImageGame->PictureChanged();
    scaledFit_ = picture.Scaled ? fitted : QSize();
    form_.HintBar().EndMessage();
    form_.BoxSpacer().Fit();
    PuzzleList->SetOrigin(CentredOrigin(fitted, PuzzleList->PetalSize()));
    // The hint shows the picture as loaded, not as fitted.
    if (FormThumbnail) {
        FormThumbnail->Image->Picture() = std::move(picture.Loaded);
        FormThumbnail->Image->PictureChanged();
    }
}

QPoint TGameSession::CentredOrigin(QSize fitted, int petalSize)
{
    const QSize board = form_.BoxSpacer().BoardFor(fitted.width(), petalSize);
    return QPoint(board.width() / 2 - fitted.width() / 2, board.height() / 2 - fitted.height() / 2);
}

void TGameSession::StartGame(const QString& fileName)
{
    TGameReplace replacing(*this);
    form_.NotebookGame->Update();
    form_.NotebookButtons->Update();
    const int level = form_.CheckedLevel();
    TPreparedPicture picture;
    {
        THourGlass hourglass;
        const TLevelMeasures measures = MeasureLevel(level);
        picture = PreparePicture(fileName, measures.CellSize, QSize());
        CheckPuzzleMemory(picture.Fitted.Width() / measures.CellSize, picture.Fitted.Height() / measures.CellSize,
                          measures.CellSize, measures.PetalSize, fileName);
    }
    form_.ApplyLevel();
    imageFile_ = fileName;
    ShowPicture(std::move(picture));
    form_.GraphButtonReset->Click();
    SetState(TGameState::Cut);
}

void TGameSession::StartFromCatalog()
{
    const QString file = form_.Catalog().HighlightedPicture();
    if (file.isEmpty()) {
        // A row without a picture: only the level is applied.
        form_.ApplyLevel();
        imageFile_.clear();
        return;
    }
    StartGame(file);
}

void TGameSession::StartFromPictureDialog()
{
    const QString file = form_.Dialogs().OpenPicture(&form_, kPictureTitle, kPictureFilter, QStringLiteral("bmp"),
                                                     DialogFolder(pictureFolder_, QStandardPaths::PicturesLocation));
    if (file.isEmpty())
        return;
    pictureFolder_ = QFileInfo(file).absolutePath();
    StartGame(file);
}

void TGameSession::LoadFromDialog()
{
    const QString file = form_.Dialogs().OpenFile(&form_, kOpenGameTitle, kGameFilter, QStringLiteral("puz"),
                                                  DialogFolder(gameFolder_, QStandardPaths::DocumentsLocation));
    if (file.isEmpty())
        return;
    gameFolder_ = QFileInfo(file).absolutePath();
    LoadGameFrom(file);
}

void TGameSession::OpenDropped(const QString& file, bool savedGame)
{
    if (savedGame)
        LoadGameFrom(file);
    else
        StartGame(file);
}

void TGameSession::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A file copied in a file manager is on the clipboard as its URL: it opens as if dropped.
    const TDroppedFile file = TDroppedFile::From(data);
    if (file.Kind != TDroppedFile::TKind::None) {
        OpenDropped(file.Path, file.Kind == TDroppedFile::TKind::SavedGame);
        return;
    }
    const QImage image = data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        form_.HintBar().Slide(kNothingToPaste);
        return;
    }
    const QString folder = UserDataFolder(dataFolderWanted_);
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Вставленную картинку негде сохранить: папка для файлов игры недоступна (%1)")
                            .arg(QDir::toNativeSeparators(dataFolderWanted_)));
    const QString path = KeepPastedPicture(image, folder, QDateTime::currentDateTime());
    try {
        StartGame(path);
    } catch (...) {
        // No game names it.
        QFile::remove(path);
        throw;
    }
}

void TGameSession::ChangeLevel(int level)
{
    // A held game gives way to the setup page, or goes with its level.
    TGameReplace replacing(*this);
    Petals->SetLevel(static_cast<std::uint8_t>(level));
    SetState(TGameState::NoGame);
    form_.ShowPage(0);
}

void TGameSession::Continue()
{
    if (state_ == TGameState::Held)
        SetState(resume_);
    else
        form_.ShowPage(1);
    ShowHeldGameSwitches();
}

void TGameSession::ToSetup()
{
    if (FormThumbnail)
        FormThumbnail->hide();
    if (state_ == TGameState::Cut || state_ == TGameState::Playing)
        SetState(TGameState::Held);
    else
        form_.ShowPage(0);
}

void TGameSession::Cut()
{
    TGameReplace replacing(*this);
    form_.ImageGame->Hide();
    PuzzleList->Cut(&form_.ImageGame->Picture());
    PuzzleList->FBoard->SetEnabled(false);
    if (state_ == TGameState::Playing)
        SetState(TGameState::Cut);
    // A new game: its clock starts from nothing when the pieces are spilled.
    playClock_.Reset();
    gameKind_ = TGameKind {imageFile_, Petals->FLevel, Petals->FSelected, false};
    gameTimed_ = true;
    UpdatePlayClock();
    ShowPlayTime();
}

void TGameSession::Spill(bool turning)
{
    // Spilled pieces are a game in play, which another spill scatters.
    std::optional<TGameReplace> replacing;
    if (PuzzleList->FBoard->Enabled())
        replacing.emplace(*this);
    form_.HintBar().ShowAtOnce(kSpillWait);
    PuzzleList->Spill(turning);
    form_.HintBar().ClearText();
    PuzzleList->FBoard->SetEnabled(true);
    if (state_ == TGameState::Cut)
        SetState(TGameState::Playing);
    gameKind_.Turning = gameKind_.Turning || turning;
    UpdatePlayClock();
}

void TGameSession::ShuffleBox()
{
    PuzzleList->ShuffleBox();
}

void TGameSession::GatherBorders()
{
    PuzzleList->GatherBorderPieces();
}

void TGameSession::SortByColour()
{
    PuzzleList->SortBoxByColour();
}

void TGameSession::FaintPictureChanged()
{
    form_.PaintBoxGrids->Invalidate();
    // Kept with the held game, in the autosave's own section.
    GameChanged();
}

void TGameSession::SaveToDialog()
{
    const QString file = form_.Dialogs().SaveFile(&form_, kSaveGameTitle, kGameFilter, QStringLiteral("puz"),
                                                  DialogFolder(gameFolder_, QStandardPaths::DocumentsLocation));
    if (file.isEmpty())
        return;
    gameFolder_ = QFileInfo(file).absolutePath();
    SaveGameTo(file);
}

void TGameSession::SaveGameTo(const QString& file, const std::function<void(TIniFile&)>& extra)
{
    SaveGame(file, TGameHeader {imageFile_, Petals->FLevel, PuzzleList->FBoard->Enabled(), scaledFit_}, extra);
}

void TGameSession::Solved()
{
    PuzzleList->Clear();
    form_.ImageGame->Show();
    SetState(TGameState::NoGame);
    form_.ShowPage(1);
    FinishTimedGame();
}

void TGameSession::GameChanged()
{
    DropUndo();
    if (autoSave_)
        autoSave_->Schedule();
}

void TGameSession::GameLoaded()
{
    // A game from a file brings no time with it: timed from here, it sets no record, unless
    // nothing of it has been played yet.
    playClock_.Reset();
    bool turned = false;
    for (int i = 0; i < PuzzleList->Count(); ++i)
        turned = turned || PuzzleList->Items(i)->FOrientation != 0;
    gameKind_ = TGameKind {imageFile_, Petals->FLevel, PetalChoiceOf(*PuzzleList), turned};
    gameTimed_ = !PuzzleList->FBoard->Enabled();
    UpdatePlayClock();
    ShowHeldGameSwitches();
}

void TGameSession::ShowHeldGameSwitches()
{
    // A spilled game's pieces were turned or not: the switch says which. Before the spill it is the
    // player's choice for it.
    if (GameHeld() && PuzzleList->FBoard->Enabled())
        form_.GraphButtonRotate->SetChecked(gameKind_.Turning);
}
