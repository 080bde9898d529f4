// The window itself: start-up wiring, showing and closing, the window buttons and hot keys.
#include "app/FormMain.h"

#include "app/AutoSave.h"
#include "app/BoxSpacer.h"
#include "app/Dialogs.h"
#include "app/GameSession.h"
#include "app/KeyboardOrder.h"
#include "app/ProgramFiles.h"
#include "app/Settings.h"
#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "res/TitleArt.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"
#include "toolkit/WindowPlacement.h"
#include "windows/FormAbout.h"
#include "windows/FormThumbnail.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

TFormMain* FormMain = nullptr;

namespace {

const QString kPieceHint =
    QStringLiteral("Shift+Левый клик — Повернуть влево; Shift+Правый или Двойной клик — Повернуть вправо");

} // namespace

TFormMain::TFormMain(const QString& programDir, std::shared_ptr<TDialogs> dialogs)
    : TForm(nullptr)
    , programDir_(programDir.isEmpty() ? FindProgramDir(QCoreApplication::applicationDirPath()) : programDir)
    , dialogs_(dialogs ? std::move(dialogs) : std::make_shared<TDialogs>())
    , session_(std::make_unique<TGameSession>(*this))
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    FClipFile = FindClipFile(exe.absolutePath(), exe.completeBaseName());
    CreateComponents();
    CreateHotKeys();
    SetTabOrder(KeyboardOrder(*this));
    OnShow = [this](TObject* s) {
        if (!shown_) {
            shown_ = true;
            FormShow(s);
        }
    };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnDeviceRatioChange = [this](TObject* s) { DeviceRatioChanged(s); };
    GraphButtonQuit->OnClick = [this](TObject* s) { GraphButtonQuitClick(s); };
    GraphButtonClose->OnClick = [this](TObject* s) { GraphButtonQuitClick(s); };
    GraphButtonMinimize->OnClick = [this](TObject* s) { GraphButtonMinimizeClick(s); };
    GraphButtonIcon->OnClick = [this](TObject* s) { GraphButtonIconClick(s); };
    GraphButtonSetup->OnClick = [this](TObject* s) { GraphButtonSetupClick(s); };
    GraphButtonGame->OnClick = [this](TObject* s) { GraphButtonGameClick(s); };
    GraphButtonContinue->OnClick = [this](TObject* s) { GraphButtonContinueClick(s); };
    GraphButtonLoad->OnClick = [this](TObject* s) { GraphButtonLoadClick(s); };
    GraphButtonSave->OnClick = [this](TObject* s) { GraphButtonSaveClick(s); };
    GraphButtonReset->OnClick = [this](TObject* s) { GraphButtonResetClick(s); };
    GraphButtonSpill->OnClick = [this](TObject* s) { GraphButtonSpillClick(s); };
    GraphButtonShuffleBox->OnClick = [this](TObject* s) { GraphButtonShuffleBoxClick(s); };
    GraphButtonThumbnail->OnClick = [this](TObject* s) { GraphButtonThumbnailClick(s); };
    GraphButtonGridbubbles->OnClick = [this](TObject* s) { GraphButtonGridbubblesClick(s); };
    GraphButtonEdges->OnClick = [this](TObject* s) { GraphButtonEdgesClick(s); };
    GraphButtonSortByColour->OnClick = [this](TObject* s) { GraphButtonSortByColourClick(s); };
    GraphButtonFaintPicture->OnClick = [this](TObject* s) { GraphButtonFaintPictureClick(s); };
    TimerClock->OnTimer = [this](TObject*) {
        session_->UpdatePlayClock();
        session_->ShowPlayTime();
    };
    TimerClock->SetEnabled(true);
    session_->UseDataFolder(QString());
    for (TGraphButton* level : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh})
        level->OnClick = [this](TObject* s) { GraphButtonLevelClick(s); };
    Catalog().OnStartGame = [this](TObject* s) { GraphButtonGameClick(s); };
    NotebookGame->OnPageChanged = [this](TObject* s) { NotebookGamePageChanged(s); };
    PaintBoxGrids->OnPaint = [this](TObject* s, QPainter& canvas) { PaintBoxGridsPaint(s, canvas); };
    PanelImage->OnResize = [this](TObject* s) { PanelImageResize(s); };
    PaintBoxGrids->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        PaintBoxGridsDragOver(s, src, x, y, st, accept);
    };
    PaintBoxGrids->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { PaintBoxGridsDragDrop(s, src, x, y); };
    qApp->installEventFilter(this);
    // Files dragged from other programs (the pieces' own drags never leave the window).
    setAcceptDrops(true);
}

TFormMain::~TFormMain()
{
    qApp->removeEventFilter(this);
    // The pieces lie on panels that go with this window.
    if (PuzzleList) {
        PuzzleList->Clear();
        PuzzleList->SetBoard(nullptr);
        PuzzleList->SetBox(nullptr);
        PuzzleList->FOnSolved = nullptr;
        PuzzleList->FOnChange = nullptr;
    }
    if (FormMain == this)
        FormMain = nullptr;
}

TSettings* TFormMain::Settings() const
{
    return session_->Settings();
}

void TFormMain::FormShow(TObject*)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    BoxSpacer().Fit();
    // Where a window cannot place itself, covering the screen is asked of the window system.
    if (!WindowsCanPlaceThemselves())
        setWindowState(windowState() | Qt::WindowFullScreen);
    // The keys come to the window's controls from the start, also where no window manager gives
    // it the focus. (A Wayland compositor gives it, and refuses to be asked.)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        activateWindow();
    const QString dir = QDir(programDir_).absolutePath() + QLatin1Char('/');
    FDataDir = dir + QStringLiteral("Data/");
    FPictDir = dir + QStringLiteral("Pict/");
    HintBar().Reset();
    TApplication::Instance().OnHint = [this](TObject* s) { ShowHintText(s); };
    TApplication::Instance().OnCommand = [this](TObject*) { HintBar().EndMessage(); };
    setWindowIcon(ApplicationIcon());
    PuzzleList->SetBoard(PanelImage);
    PuzzleList->SetBox(PanelBox);
    PuzzleList->FOnSolved = [this](TObject* s) { PuzzleSolved(s); };
    PuzzleList->FOnChange = [this](TObject*) { session_->GameChanged(); };
    PuzzleList->FPieceHint = kPieceHint;
    try {
        Catalog().Startup(FDataDir, FPictDir);
    } catch (...) {
        // The program cannot run without its catalog: it ends once the error has been shown.
        // The error is shown here, before the main loop runs, and the loop is then left with
        // exit(): a quit() would be lost in the error box's own loop, and would ask to close.
        ShowException(std::current_exception());
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        Abort();
    }
    PetalChooser().Fill();
    GraphButtonSetup->Click();
    NotebookGamePageChanged(NotebookGame);
    started_ = true;
}

void TFormMain::FormHide(TObject*)
{
    Catalog().Release();
}

void TFormMain::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = Dialogs().Confirm(this, QStringLiteral("Вы хотите покинуть Qarvelo?"));
    if (canClose) {
        // The held game is kept for the next start. If it cannot be, the player may stay and
        // save it elsewhere.
        session_->HushUserData();
        TAutoSave* autoSave = session_->AutoSave();
        if (autoSave && !autoSave->SaveNow(false)) {
            canClose = Dialogs().Confirm(this, QStringLiteral("Игра не сохранилась для следующего запуска.\n%1.\n"
                                                              "Выйти всё равно?")
                                                   .arg(autoSave->LastError()));
            if (!canClose)
                return;
        }
        showMinimized();
        // Closing the main window ends the program, whichever other windows are still open.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void TFormMain::GraphButtonQuitClick(TObject*)
{
    close();
}

void TFormMain::GraphButtonMinimizeClick(TObject*)
{
    showMinimized();
}

void TFormMain::GraphButtonIconClick(TObject*)
{
    if (FormAbout)
        FormAbout->ShowModal();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // The clock runs only while the window is active and not minimised.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        if (watched == this || (FormThumbnail && watched == FormThumbnail))
            session_->UpdatePlayClock();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction* item : PopupMenuHotKeys) {
        if (item->shortcut() == pressed) {
            if (item->isEnabled())
                item->trigger();
            return true;
        }
    }
    return false;
}
