// Commands of a game and the moves between the "Setup" and "Game" pages.
#include "app/FormMain.h"

#include "app/Dialogs.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "engine/SavedGame.h"
#include "toolkit/Animate.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/PictureFile.h"
#include "windows/FormThumbnail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

namespace {

const QString kPictureTitle = QStringLiteral("Загрузить картинку");
// The BMP filter comes first and is the default; PNG and JPEG pictures open as well.
const QString kPictureFilter =
    QStringLiteral("Файлы картинок (*.bmp)|*.bmp|Картинки PNG и JPEG (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg");
const QString kOpenGameTitle = QStringLiteral("Загрузить игру");
const QString kSaveGameTitle = QStringLiteral("Сохранить игру");
const QString kGameFilter = QStringLiteral("Файлы головоломки (*.puz)|*.puz");
const QString kSpillWait = QStringLiteral("Подождите, программа рассчитывает позиции и ориентацию элементов...");

int CeilToCells(int size, int cell)
{
    return (size + cell - 1) / cell * cell;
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

void TFormMain::LoadPicture(const QString& fileName)
{
    NotebookGame->Update();
    NotebookButtons->Update();
    const TBitmap loaded = LoadPictureFile(fileName);
    const int c = PuzzleList->CellSize();
    const QSize fitted(CeilToCells(loaded.Width(), c), CeilToCells(loaded.Height(), c));
    TBitmap picture = TBitmap::Colour(fitted.width(), fitted.height());
    {
        QPainter painter(&picture.Image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), fitted), loaded.Image());
    }
    // Nothing of the game changes until the new picture is ready.
    ImageGame->Picture() = std::move(picture);
    ImageGame->PictureChanged();
    PuzzleList->SetOrigin(QPoint(PanelImage->Width() / 2 - fitted.width() / 2,
                                 PanelImage->Height() / 2 - fitted.height() / 2));
    if (FormThumbnail) {
        FormThumbnail->Image->Picture() = loaded;
        FormThumbnail->Image->PictureChanged();
    }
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
    if (NotebookGame->PageIndex() != 0) {
        Animate->Stop();
        Animate->SetFileName(QString());
        FreeThumbnails();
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
    ApplyLevel();
    FImageFile = HighlightedPicture();
    if (FImageFile.isEmpty())
        return;
    LoadPicture(FImageFile);
    GraphButtonReset->Click();
    SwitchPage(true, 1);
}

void TFormMain::ItemLoadImageClick(TObject*)
{
    const QString file = Dialogs().OpenFile(this, kPictureTitle, kPictureFilter, QStringLiteral("bmp"));
    if (file.isEmpty())
        return;
    StartPictureGame(file);
}

void TFormMain::StartPictureGame(const QString& file)
{
    ApplyLevel();
    FImageFile = file;
    LoadPicture(FImageFile);
    GraphButtonReset->Click();
    SwitchPage(true, 1);
}

void TFormMain::GraphButtonContinueClick(TObject*)
{
    NotebookGame->SetPageIndex(1);
    NotebookButtons->SetPageIndex(1);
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
    Petals->SetLevel(static_cast<std::uint8_t>(level->Tag));
    SwitchPage(false, 0);
}

void TFormMain::GraphButtonResetClick(TObject*)
{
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
    LabelHint->SetWidth(PanelHints->Width() - 15);
    LabelHint->SetCaption(kSpillWait);
    LabelHint->Update();
    PuzzleList->Spill(GraphButtonRotate->Checked());
    LabelHint->SetCaption(QString());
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
    const QString file = Dialogs().SaveFile(this, kSaveGameTitle, kGameFilter, QStringLiteral("puz"));
    if (file.isEmpty())
        return;
    SaveGameTo(file);
}

void TFormMain::SaveGameTo(const QString& file, const std::function<void(TIniFile&)>& extra)
{
    SaveGame(file, TGameHeader {FImageFile, Petals->FLevel, PuzzleList->FBoard->Enabled()}, extra);
}

void TFormMain::GraphButtonLoadClick(TObject*)
{
    const QString file = Dialogs().OpenFile(this, kOpenGameTitle, kGameFilter, QStringLiteral("puz"));
    if (file.isEmpty())
        return;
    LoadGameFrom(file);
}

void TFormMain::LoadGameFrom(const QString& file)
{
    THourGlass hourglass;
    try {
        TIniFile ini = OpenSavedGame(file);
        const TGameHeader header = ReadGameHeader(ini);
        PuzzleList->Clear();
        ImageGame->Hide();
        Petals->SetLevel(static_cast<std::uint8_t>(header.Level));
        SwitchPage(true, 1);
        FImageFile = header.Image;
        if (!FImageFile.isEmpty()) {
            LoadPicture(FImageFile);
            PuzzleList->LoadFromIni(ini, &ImageGame->Picture());
        }
        PuzzleList->FBoard->SetEnabled(header.Spilled);
    } catch (...) {
        // Nothing half-loaded stays: back to the setup page without a game.
        PuzzleList->Clear();
        ImageGame->Hide();
        SwitchPage(false, 0);
        throw;
    }
    GameLoaded();
}
