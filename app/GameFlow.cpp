// Commands of a game and the moves between the "Setup" and "Game" pages.
#include "app/FormMain.h"

#include "app/BoxSpacer.h"
#include "app/CheckedGame.h"
#include "app/DevicePicture.h"
#include "app/Dialogs.h"
#include "app/GameReplace.h"
#include "app/PictureFit.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "engine/SavedGame.h"
#include "toolkit/Animate.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/PictureReader.h"
#include "windows/FormThumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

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

// Where a file dialog starts: the folder of the last file of its kind, else the player's own
// folder for that kind, else the home folder.
QString DialogFolder(const QString& last, QStandardPaths::StandardLocation kind)
{
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString own = QStandardPaths::writableLocation(kind);
    return !own.isEmpty() && QFileInfo(own).isDir() ? own : QDir::homePath();
}

} // namespace

void TFormMain::SwitchPage(bool enable, int page)
{
    NotebookGame->SetPageIndex(page);
    NotebookButtons->SetPageIndex(page);
    GraphButtonContinue->SetEnabled(enable);
    GraphButtonSave->SetEnabled(enable);
    UpdatePlayClock();
}

void TFormMain::EnableGameCommands(bool enable)
{
    ItemReset->setEnabled(enable);
    ItemSpill->setEnabled(enable);
    ItemShuffleBox->setEnabled(enable);
    ItemEdges->setEnabled(enable);
    PanelButtonEdges->SetVisible(enable);
    ItemSortByColour->setEnabled(enable);
    PanelButtonSort->SetVisible(enable);
}

void TFormMain::ApplyLevel()
{
    for (TGraphButton* level : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh}) {
        if (level->Checked()) {
            level->Click();
            return;
        }
    }
}

QSize TFormMain::BoardSize()
{
    TPanel* page = NotebookGame->Page(1);
    TPanel* shown = NotebookGame->Page(NotebookGame->PageIndex());
    if (page != shown) {
        page->setGeometry(shown->geometry());
        page->Realign();
    }
    return PanelImage->size();
}

TFormMain::TPreparedPicture TFormMain::PreparePicture(const QString& fileName, int cellSize, QSize savedFit)
{
    const QSize board = BoxSpacer().WidestBoard();
    TPreparedPicture picture;
    // Measured before it is decoded, upright, so that a big photo is decoded only as large as
    // the board needs it.
    TPictureReader reader(fileName);
    const QSize size = reader.Size();
    const qreal deviceScale = devicePixelRatio();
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

void TFormMain::ShowPicture(TPreparedPicture picture)
{
    const QSize fitted(picture.Fitted.Width(), picture.Fitted.Height());
    ImageGame->Picture() = std::move(picture.Fitted);
    ImageGame->PictureChanged();
    FScaledFit = picture.Scaled ? fitted : QSize();
    HintBar().EndMessage();
    BoxSpacer().Fit();
    PuzzleList->SetOrigin(CentredOrigin(fitted, PuzzleList->PetalSize()));
    // The hint shows the picture as loaded, not as fitted.
    if (FormThumbnail) {
        FormThumbnail->Image->Picture() = std::move(picture.Loaded);
        FormThumbnail->Image->PictureChanged();
    }
}

QPoint TFormMain::CentredOrigin(QSize fitted, int petalSize)
{
    const QSize board = BoxSpacer().BoardFor(fitted.width(), petalSize);
    return QPoint(board.width() / 2 - fitted.width() / 2, board.height() / 2 - fitted.height() / 2);
}

void TFormMain::LoadPicture(const QString& fileName, QSize savedFit)
{
    NotebookGame->Update();
    NotebookButtons->Update();
    // Nothing of the game changes until the new picture is ready.
    ShowPicture(PreparePicture(fileName, PuzzleList->CellSize(), savedFit));
}

void TFormMain::StartGame(const QString& fileName)
{
    TGameReplace replacing(*this);
    NotebookGame->Update();
    NotebookButtons->Update();
    int level = Petals->FLevel;
    for (TGraphButton* button : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh}) {
        if (button->Checked()) {
            level = button->Tag;
            break;
        }
    }
    TPreparedPicture picture;
    {
        THourGlass hourglass;
        const TLevelMeasures measures = MeasureLevel(level);
        picture = PreparePicture(fileName, measures.CellSize, QSize());
        CheckPuzzleMemory(picture.Fitted.Width() / measures.CellSize, picture.Fitted.Height() / measures.CellSize,
                          measures.CellSize, measures.PetalSize, fileName);
    }
    ApplyLevel();
    FImageFile = fileName;
    ShowPicture(std::move(picture));
    GraphButtonReset->Click();
    SwitchPage(true, 1);
}

void TFormMain::PuzzleSolved(TObject*)
{
    PuzzleList->Clear();
    ImageGame->Show();
    SwitchPage(false, 1);
    FinishTimedGame();
}

void TFormMain::NotebookGamePageChanged(TObject*)
{
    HintBar().EndMessage();
    if (NotebookGame->PageIndex() != 0) {
        Animate->Stop();
        Animate->SetFileName(QString());
        Catalog().FreeThumbnails();
        EnableGameCommands(true);
        UpdatePlayClock();
        return;
    }
    EnableGameCommands(false);
    UpdatePlayClock();
    // A clip that cannot be opened is reported, and the page change goes on without it.
    try {
        Animate->SetFileName(ClipFileName());
        Animate->SetActive(true);
    } catch (const Exception&) {
        ShowException(std::current_exception());
    }
}

void TFormMain::GraphButtonGameClick(TObject*)
{
    const QString file = Catalog().HighlightedPicture();
    if (file.isEmpty()) {
        // A row without a picture: only the level is applied.
        ApplyLevel();
        FImageFile.clear();
        return;
    }
    StartGame(file);
}

void TFormMain::ItemLoadImageClick(TObject*)
{
    const QString file = Dialogs().OpenPicture(this, kPictureTitle, kPictureFilter, QStringLiteral("bmp"),
                                               DialogFolder(FPictureFolder, QStandardPaths::PicturesLocation));
    if (file.isEmpty())
        return;
    FPictureFolder = QFileInfo(file).absolutePath();
    StartGame(file);
}

void TFormMain::GraphButtonContinueClick(TObject*)
{
    NotebookGame->SetPageIndex(1);
    NotebookButtons->SetPageIndex(1);
    ShowHeldGameSwitches();
}

void TFormMain::GraphButtonSetupClick(TObject*)
{
    if (FormThumbnail)
        FormThumbnail->hide();
    NotebookGame->SetPageIndex(0);
    NotebookButtons->SetPageIndex(0);
}

void TFormMain::GraphButtonLevelClick(TObject* sender)
{
    auto* level = dynamic_cast<TGraphButton*>(sender);
    if (!level || !level->Checked())
        return;
    // A held game gives way to the setup page, or goes with its level.
    TGameReplace replacing(*this);
    Petals->SetLevel(static_cast<std::uint8_t>(level->Tag));
    SwitchPage(false, 0);
}

void TFormMain::GraphButtonResetClick(TObject*)
{
    TGameReplace replacing(*this);
    ImageGame->Hide();
    PuzzleList->Cut(&ImageGame->Picture());
    PuzzleList->FBoard->SetEnabled(false);
    // A new game: its clock starts from nothing when the pieces are spilled.
    PlayClock.Reset();
    FGameKind = TGameKind {FImageFile, Petals->FLevel, Petals->FSelected, false};
    FGameTimed = true;
    UpdatePlayClock();
    ShowPlayTime();
}

void TFormMain::GraphButtonSpillClick(TObject*)
{
    // Spilled pieces are a game in play, which another spill scatters.
    std::optional<TGameReplace> replacing;
    if (PuzzleList->FBoard->Enabled())
        replacing.emplace(*this);
    HintBar().ShowAtOnce(kSpillWait);
    PuzzleList->Spill(GraphButtonRotate->Checked());
    HintBar().ClearText();
    PuzzleList->FBoard->SetEnabled(true);
    FGameKind.Turning = FGameKind.Turning || GraphButtonRotate->Checked();
    UpdatePlayClock();
}

void TFormMain::GraphButtonShuffleBoxClick(TObject*)
{
    PuzzleList->ShuffleBox();
}

void TFormMain::GraphButtonThumbnailClick(TObject* sender)
{
    auto* button = dynamic_cast<TGraphButton*>(sender);
    if (!FormThumbnail || !button)
        return;
    FormThumbnail->setVisible(button->Checked());
}

void TFormMain::GraphButtonGridbubblesClick(TObject*)
{
    PaintBoxGrids->Invalidate();
}

void TFormMain::GraphButtonSaveClick(TObject*)
{
    const QString file = Dialogs().SaveFile(this, kSaveGameTitle, kGameFilter, QStringLiteral("puz"),
                                            DialogFolder(FGameFolder, QStandardPaths::DocumentsLocation));
    if (file.isEmpty())
        return;
    FGameFolder = QFileInfo(file).absolutePath();
    SaveGameTo(file);
}

void TFormMain::SaveGameTo(const QString& file, const std::function<void(TIniFile&)>& extra)
{
    SaveGame(file, TGameHeader {FImageFile, Petals->FLevel, PuzzleList->FBoard->Enabled(), FScaledFit}, extra);
}

void TFormMain::GraphButtonLoadClick(TObject*)
{
    const QString file = Dialogs().OpenFile(this, kOpenGameTitle, kGameFilter, QStringLiteral("puz"),
                                            DialogFolder(FGameFolder, QStandardPaths::DocumentsLocation));
    if (file.isEmpty())
        return;
    FGameFolder = QFileInfo(file).absolutePath();
    LoadGameFrom(file);
}

void TFormMain::LoadGameFrom(const QString& file)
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
