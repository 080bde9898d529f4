#pragma once

#include "app/Catalog.h"
#include "app/HintBar.h"
#include "app/PetalChooser.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Form.h"

#include <QAction>
#include <QStringList>

#include <memory>
#include <vector>

class TAnimate;
class TBoxSpacer;
class TDialogs;
class TGameSession;
class TGraphButton;
class TImage;
class TNotebook;
class TPaintBox;
class TPanel;
class TSettings;
class TTimer;

// The main window: header, the "Setup" and "Game" notebooks, the command bar and the hint bar.
// Its code is split by concern: FormMainLayout.cpp builds the components, FormMainShell.cpp runs
// the window itself (show, close, window buttons, hot keys), GameFlow.cpp maps the commands to the
// game session and shows its state, GamePage.cpp draws the board. The game session, the catalog,
// the petal chooser and the hint bar are objects of their own that the window owns (GameSession.h,
// Catalog.h, PetalChooser.h, HintBar.h).
class TFormMain : public TForm {
    Q_OBJECT
public:
    // `programDir` holds Data/ and Pict/ (beside the executable or in the installed layout unless
    // given); `dialogs` asks the player (real dialogs unless given).
    explicit TFormMain(const QString& programDir = QString(), std::shared_ptr<TDialogs> dialogs = nullptr);
    ~TFormMain() override;

    // Header.
    TGraphButton* GraphButtonIcon = nullptr;
    TImage* ImageTitle = nullptr;
    TGraphButton* GraphButtonMinimize = nullptr;
    TGraphButton* GraphButtonClose = nullptr;
    // Main area and its pages.
    TNotebook* NotebookGame = nullptr;
    // "Setup" page.
    TGraphButton* GraphButtonHome = nullptr;
    TGraphButton* GraphButtonUp = nullptr;
    TGraphButton* GraphButtonDown = nullptr;
    TGraphButton* GraphButtonEnd = nullptr;
    TAnimate* Animate = nullptr;
    TGraphButton* GraphButtonLevelLow = nullptr;
    TGraphButton* GraphButtonLevelNormal = nullptr;
    TGraphButton* GraphButtonLevelHigh = nullptr;
    // "Game" page.
    TPanel* PanelBox = nullptr;
    TPanel* PanelBorder = nullptr;
    TPanel* PanelImage = nullptr;
    TPaintBox* PaintBoxGrids = nullptr;
    TImage* ImageGame = nullptr;
    // Command bar.
    TNotebook* NotebookButtons = nullptr;
    TGraphButton* GraphButtonGame = nullptr;
    TGraphButton* GraphButtonContinue = nullptr;
    TGraphButton* GraphButtonLoad = nullptr;
    TGraphButton* GraphButtonSave = nullptr;
    TGraphButton* GraphButtonReset = nullptr;
    TGraphButton* GraphButtonSpill = nullptr;
    TGraphButton* GraphButtonShuffleBox = nullptr;
    TGraphButton* GraphButtonSetup = nullptr;
    TGraphButton* GraphButtonThumbnail = nullptr;
    TGraphButton* GraphButtonGridbubbles = nullptr;
    TGraphButton* GraphButtonRotate = nullptr;
    TGraphButton* GraphButtonQuit = nullptr;
    QAction* ItemReset = nullptr;
    QAction* ItemSpill = nullptr;
    QAction* ItemShuffleBox = nullptr;

    // The game: its state, picture, clock and commands.
    TGameSession& Session() const { return *session_; }
    // The "Setup" page's catalog and petal chooser and the hint bar, made with the components.
    TCatalog& Catalog() const { return *catalog_; }
    TPetalChooser& PetalChooser() const { return *petalChooser_; }
    THintBar& HintBar() const { return *hintBar_; }

    QString FDataDir;
    QString FPictDir;

    // Window shell.
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void GraphButtonQuitClick(TObject* sender);
    void GraphButtonMinimizeClick(TObject* sender);
    void GraphButtonIconClick(TObject* sender);
    void ShowHintText(TObject* sender) { hintBar_->ShowHintText(sender); }
    // The window is shown on a screen of another pixel density (ScreenDensity.cpp).
    void DeviceRatioChanged(TObject* sender);

    // Game page.
    void PaintBoxGridsPaint(TObject* sender, QPainter& canvas);
    void PanelImageResize(TObject* sender);
    void PaintBoxGridsDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void PaintBoxGridsDragDrop(TObject* sender, TObject* source, int x, int y);

    // Game flow: each command goes to the session; the window shows where the game stands.
    // The one place that sets what is enabled, from the session's state and the page shown.
    void ShowGameState();
    // Shows the "Setup" (0) or the "Game" (1) page with its command bar.
    void ShowPage(int page);
    // The level whose button is checked; clicking it applies it.
    int CheckedLevel() const;
    void ApplyLevel();
    // The board's size as the "Game" page shows it, also while that page is hidden and so not
    // laid out by the window's own resizes.
    QSize BoardSize();
    void PuzzleSolved(TObject* sender);
    void NotebookGamePageChanged(TObject* sender);
    void GraphButtonGameClick(TObject* sender);
    void ItemLoadImageClick(TObject* sender);
    void GraphButtonContinueClick(TObject* sender);
    void GraphButtonSetupClick(TObject* sender);
    void GraphButtonLevelClick(TObject* sender);
    void GraphButtonResetClick(TObject* sender);
    void GraphButtonSpillClick(TObject* sender);
    void GraphButtonShuffleBoxClick(TObject* sender);
    void GraphButtonThumbnailClick(TObject* sender);
    void GraphButtonGridbubblesClick(TObject* sender);
    void GraphButtonSaveClick(TObject* sender);
    void GraphButtonLoadClick(TObject* sender);
    // The window has been shown with its catalog; false while it is ending for want of one.
    bool StartedUp() const { return started_; }
    // The clip: the executable's name with the extension ".avi", beside it or installed.
    QString ClipFileName() const { return FClipFile; }
    QString FClipFile;

    // The border pieces first, and the play clock in the header.
    TPanel* PanelButtonEdges = nullptr;
    TGraphButton* GraphButtonEdges = nullptr;
    QAction* ItemEdges = nullptr;
    TPanel* PanelClock = nullptr;
    void GraphButtonEdgesClick(TObject* sender);
    TDialogs& Dialogs() { return *dialogs_; }

    // Pictures pasted with Ctrl+V, and pictures and saved games dropped on the window from another
    // program (FormMainDrop.cpp): each opens as the command for it would open that file.
    void ItemPasteClick(TObject* sender);

    // One step back: Ctrl+Z brings back the game a command discarded.
    void ItemUndoClick(TObject* sender);

    // For big puzzles: the box as wide as the player drags it (BoxSpacer.h), its pieces sorted by
    // colour, the picture faintly under the grid (GamePage.cpp).
    TPanel* PanelButtonSort = nullptr;
    TGraphButton* GraphButtonSortByColour = nullptr;
    TGraphButton* GraphButtonFaintPicture = nullptr;
    QAction* ItemSortByColour = nullptr;
    void GraphButtonSortByColourClick(TObject* sender);
    void GraphButtonFaintPictureClick(TObject* sender);
    TBoxSpacer& BoxSpacer() const { return *boxSpacer_; }
    // The player's settings in the data folder (in memory only without one).
    TSettings* Settings() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateComponents();
    void CreateHotKeys();
    // A button of the window at its place in the button table, with its stored glyphs.
    TGraphButton* MakeButton(TWinControl* parent, const QString& name, const QString& hint);
    // Whether a file dragged over the window now would be taken: a game in hand is not left.
    bool TakesDrops() const;

    // The components that only the window itself reaches; the hot-key table (PopupMenuHotKeys) is
    // never shown, only its shortcuts work.
    TPanel* PanelIcon = nullptr;
    TPanel* PanelHeader = nullptr;
    TPanel* PanelCaption = nullptr;
    TPanel* PanelSysButtons = nullptr;
    TPanel* PanelListButtons = nullptr;
    TPanel* PanelOptions = nullptr;
    TPanel* PanelPetalButtons = nullptr;
    TPanel* PanelButtons = nullptr;
    TPanel* PanelButtonQuit = nullptr;
    QAction* ItemLoadImage = nullptr;
    TPanel* PanelMain = nullptr;
    TPanel* PanelList = nullptr;
    TPanel* PanelSelectGame = nullptr;
    TPanel* PanelSelectOffset = nullptr;
    TPanel* PanelScrollDown = nullptr;
    TPanel* PanelOptionsOffset = nullptr;
    TPanel* PanelAnimate = nullptr;
    TPanel* PanelAnimateOffset = nullptr;
    TPanel* PanelLevel = nullptr;
    TPanel* PanelLevelCaption = nullptr;
    TPanel* PanelLevelCaptionOffset = nullptr;
    TPanel* PanelLevelButtons = nullptr;
    TPanel* PanelLevelOffset = nullptr;
    TPanel* PanelPetal = nullptr;
    TPanel* PanelPetalCaption = nullptr;
    TPanel* PanelPetalCaptionOffset = nullptr;
    QAction* ItemSetup = nullptr;
    QAction* ItemQuit = nullptr;
    QAction* ItemUndo = nullptr; // Ctrl+Z: enabled while a discarded game can come back
    TTimer* TimerClock = nullptr;
    QAction* ItemPaste = nullptr;
    std::vector<QAction*> PopupMenuHotKeys;

    QString programDir_;
    std::shared_ptr<TDialogs> dialogs_;
    bool shown_ = false;
    bool started_ = false;
    std::unique_ptr<TGameSession> session_;
    std::unique_ptr<TBoxSpacer> boxSpacer_;
    std::unique_ptr<THintBar> hintBar_;
    std::unique_ptr<TCatalog> catalog_;
    std::unique_ptr<TPetalChooser> petalChooser_;
};

extern TFormMain* FormMain;
