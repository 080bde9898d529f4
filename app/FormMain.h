#pragma once

#include "app/Catalog.h"
#include "app/GameSnapshot.h"
#include "app/HintBar.h"
#include "app/PetalChooser.h"
#include "app/PlayClock.h"
#include "app/Records.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Form.h"

#include <QAction>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAnimate;
class TAutoSave;
class TBoxSpacer;
class TIniFile;
class TDialogs;
class TGraphButton;
class TImage;
class TNotebook;
class TPaintBox;
class TPanel;
class TSettings;
class TTimer;

// The main window: header, the "Setup" and "Game" notebooks, the command bar and the hint bar.
// Its code is split by concern: FormMainLayout.cpp builds the components, FormMainShell.cpp runs
// the window itself (show, close, window buttons, hot keys), GameFlow.cpp and GameExtras.cpp the
// commands of a game, GamePage.cpp draws the board. The catalog, the petal chooser and the hint
// bar are objects of their own that the window owns (Catalog.h, PetalChooser.h, HintBar.h).
class TFormMain : public TForm {
    Q_OBJECT
public:
    // `programDir` holds Data/ and Pict/ (beside the executable or in the installed layout unless
    // given); `dialogs` asks the player (real dialogs unless given).
    explicit TFormMain(const QString& programDir = QString(), std::shared_ptr<TDialogs> dialogs = nullptr);
    ~TFormMain() override;

    // Header.
    TPanel* PanelHeader = nullptr;
    TPanel* PanelIcon = nullptr;
    TGraphButton* GraphButtonIcon = nullptr;
    TPanel* PanelCaption = nullptr;
    TImage* ImageTitle = nullptr;
    TPanel* PanelSysButtons = nullptr;
    TGraphButton* GraphButtonMinimize = nullptr;
    TGraphButton* GraphButtonClose = nullptr;
    // Main area and its pages.
    TPanel* PanelMain = nullptr;
    TNotebook* NotebookGame = nullptr;
    // "Setup" page.
    TPanel* PanelList = nullptr;
    TPanel* PanelSelectGame = nullptr;
    TPanel* PanelSelectOffset = nullptr;
    TPanel* PanelListButtons = nullptr;
    TGraphButton* GraphButtonHome = nullptr;
    TGraphButton* GraphButtonUp = nullptr;
    TPanel* PanelScrollDown = nullptr;
    TGraphButton* GraphButtonDown = nullptr;
    TGraphButton* GraphButtonEnd = nullptr;
    TPanel* PanelOptionsOffset = nullptr;
    TPanel* PanelOptions = nullptr;
    TPanel* PanelAnimate = nullptr;
    TAnimate* Animate = nullptr;
    TPanel* PanelAnimateOffset = nullptr;
    TPanel* PanelLevel = nullptr;
    TPanel* PanelLevelCaption = nullptr;
    TPanel* PanelLevelCaptionOffset = nullptr;
    TPanel* PanelLevelButtons = nullptr;
    TGraphButton* GraphButtonLevelLow = nullptr;
    TGraphButton* GraphButtonLevelNormal = nullptr;
    TGraphButton* GraphButtonLevelHigh = nullptr;
    TPanel* PanelLevelOffset = nullptr;
    TPanel* PanelPetal = nullptr;
    TPanel* PanelPetalCaption = nullptr;
    TPanel* PanelPetalCaptionOffset = nullptr;
    TPanel* PanelPetalButtons = nullptr;
    // "Game" page.
    TPanel* PanelBox = nullptr;
    TPanel* PanelBorder = nullptr;
    TPanel* PanelImage = nullptr;
    TPaintBox* PaintBoxGrids = nullptr;
    TImage* ImageGame = nullptr;
    // Command bar.
    TPanel* PanelButtons = nullptr;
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
    TPanel* PanelButtonQuit = nullptr;
    TGraphButton* GraphButtonQuit = nullptr;
    // The hot-key table (PopupMenuHotKeys): never shown, only its shortcuts work.
    QAction* ItemReset = nullptr;
    QAction* ItemSpill = nullptr;
    QAction* ItemShuffleBox = nullptr;
    QAction* ItemSetup = nullptr;
    QAction* ItemLoadImage = nullptr;
    QAction* ItemQuit = nullptr;
    QAction* ItemUndo = nullptr; // Ctrl+Z: enabled while a discarded game can come back
    std::vector<QAction*> PopupMenuHotKeys;

    // The "Setup" page's catalog and petal chooser and the hint bar, made with the components.
    TCatalog& Catalog() const { return *catalog_; }
    TPetalChooser& PetalChooser() const { return *petalChooser_; }
    THintBar& HintBar() const { return *hintBar_; }

    QString FDataDir;
    QString FPictDir;
    QString FImageFile;
    // The game picture's size when it was scaled down to fit the board; empty otherwise.
    QSize FScaledFit;
    // The folders of the last picture and the last game chosen in a dialog; the next dialog of
    // the kind starts there.
    QString FPictureFolder;
    QString FGameFolder;

    // Window shell.
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void GraphButtonQuitClick(TObject* sender);
    void GraphButtonMinimizeClick(TObject* sender);
    void GraphButtonIconClick(TObject* sender);
    void ShowHintText(TObject* sender) { hintBar_->ShowHintText(sender); }
    void TimerHintTimer(TObject* sender) { hintBar_->TimerHintTimer(sender); }
    // The window is shown on a screen of another pixel density (ScreenDensity.cpp).
    void DeviceRatioChanged(TObject* sender);

    // Game page.
    void PaintBoxGridsPaint(TObject* sender, QPainter& canvas);
    void PanelImageResize(TObject* sender);
    void PaintBoxGridsDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void PaintBoxGridsDragDrop(TObject* sender, TObject* source, int x, int y);

    // Game flow.
    void SwitchPage(bool enable, int page);
    void EnableGameCommands(bool enable);
    void ApplyLevel();
    // Loads a picture, fits it to whole cells, shows it and centres the grid on the board. A
    // non-empty `savedFit` is the size a saved game's scaled picture had: it is fitted to that.
    void LoadPicture(const QString& fileName, QSize savedFit = QSize());
    // A picture read and fitted, not yet shown: nothing of the game has changed for it.
    struct TPreparedPicture {
        TBitmap Loaded;
        TBitmap Fitted;
        bool Scaled = false;
    };
    TPreparedPicture PreparePicture(const QString& fileName, int cellSize, QSize savedFit);
    void ShowPicture(TPreparedPicture picture);
    // Where the grid of a picture of this fitted size, cut at this petal size, lies on the board:
    // centred on it, once the box has taken its width for that picture.
    QPoint CentredOrigin(QSize fitted, int petalSize);
    // The board's size as the "Game" page shows it, also while that page is hidden and so not
    // laid out by the window's own resizes.
    QSize BoardSize();
    // Starts a game from a picture at the checked level. The picture is read and accepted first:
    // one that cannot be used throws and leaves the held game, its page and its picture as they were.
    void StartGame(const QString& fileName);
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

    // The catalog's and the petal chooser's operations and handlers, by their names in the layout.
    void LoadThemeFiles() { catalog_->LoadThemeFiles(); }
    void FreeThumbnails() { catalog_->FreeThumbnails(); }
    void ScrollFilesTo(int n) { catalog_->ScrollFilesTo(n); }
    void DrawGridFoldersDrawCell(TObject* sender, QPainter& canvas, int col, int row, const QRect& rect,
                                 TGridDrawState state)
    {
        catalog_->DrawGridFoldersDrawCell(sender, canvas, col, row, rect, state);
    }
    void DrawGridFoldersClick(TObject* sender) { catalog_->DrawGridFoldersClick(sender); }
    void DrawGridFilesDrawCell(TObject* sender, QPainter& canvas, int col, int row, const QRect& rect,
                               TGridDrawState state)
    {
        catalog_->DrawGridFilesDrawCell(sender, canvas, col, row, rect, state);
    }
    void PanelListResize(TObject* sender) { catalog_->PanelListResize(sender); }
    void GraphButtonHomeClick(TObject* sender) { catalog_->GraphButtonHomeClick(sender); }
    void GraphButtonUpClick(TObject* sender) { catalog_->GraphButtonUpClick(sender); }
    void GraphButtonDownClick(TObject* sender) { catalog_->GraphButtonDownClick(sender); }
    void GraphButtonEndClick(TObject* sender) { catalog_->GraphButtonEndClick(sender); }
    void ListBoxPetalsClick(TObject* sender) { petalChooser_->ListBoxPetalsClick(sender); }
    void ListBoxPetalsDrawItem(TWinControl* control, QPainter& canvas, int index, const QRect& rect,
                               TOwnerDrawState state)
    {
        petalChooser_->ListBoxPetalsDrawItem(control, canvas, index, rect, state);
    }
    void PanelPetalButtonsResize(TObject* sender) { petalChooser_->PanelPetalButtonsResize(sender); }

    // The border pieces first, the autosave of the held game, the play clock and the best times
    // (GameExtras.cpp).
    TPanel* PanelButtonEdges = nullptr;
    TGraphButton* GraphButtonEdges = nullptr;
    QAction* ItemEdges = nullptr;
    TPanel* PanelClock = nullptr;
    TTimer* TimerClock = nullptr;
    void GraphButtonEdgesClick(TObject* sender);
    // Writes the current game to a file, as "Сохранить игру" does, with `extra` keys after it.
    void SaveGameTo(const QString& file, const std::function<void(TIniFile&)>& extra = {});
    // Opens a saved game on the game page (state C or D). A file that cannot be restored throws
    // an Exception naming it and the reason, and the held game, its page and its buttons stay.
    void LoadGameFrom(const QString& file);
    // Start-up step: the game held when the program last ended comes back, in state B. An
    // autosave that does not load is set aside and the player is told where it went.
    void RestoreAutoSave();
    // The player's data folder ("" for the standard one): where the autosave and records live.
    void UseDataFolder(const QString& folder);
    // The held game as the autosave writes it, for the file `path`, with its picture, in memory.
    TGameSnapshot SnapshotGame(const QString& path = QString());
    // The autosave's own keys after a saved game's: the play clock, the game's kind, the stacking
    // order.
    void WriteGameExtras(TIniFile& ini);
    void ReadGameExtras(const TIniFile& ini);
    // States B, C and D: a game that Continue and Save would take up.
    bool GameHeld() const;
    // Starts or stops the clock as the page, the game and the window's activation say.
    void UpdatePlayClock();
    void ShowPlayTime();
    TAutoSave* AutoSave() const { return autoSave_.get(); }
    TRecords* Records() const { return records_.get(); }
    TPlayClock PlayClock;
    TGameKind FGameKind;     // what the current game's time is compared with
    bool FGameTimed = false; // its clock ran from the start (not a game opened from a file)

    TDialogs& Dialogs() { return *dialogs_; }

    // Pictures and saved games dropped on the window from another program, and pictures pasted
    // with Ctrl+V (FormMainDrop.cpp): each opens as the command for it would open that file.
    QAction* ItemPaste = nullptr;
    void ItemPasteClick(TObject* sender);

    // One step back (GameUndo.cpp): a command that may replace the held game runs between
    // BeginReplace and EndReplace (a TGameReplace does it); if it does replace a game in progress,
    // Ctrl+Z brings that game back, once, as long as the new one has not changed.
    void BeginReplace();
    void EndReplace(bool replaced);
    bool CanUndo() const { return undoGame_.has_value(); }
    void ItemUndoClick(TObject* sender);

    // For big puzzles: the box as wide as the player drags it (BoxSpacer.h), its pieces sorted by
    // colour, the picture faintly under the grid (GameExtras.cpp, GamePage.cpp).
    TPanel* PanelButtonSort = nullptr;
    TGraphButton* GraphButtonSortByColour = nullptr;
    TGraphButton* GraphButtonFaintPicture = nullptr;
    QAction* ItemSortByColour = nullptr;
    void GraphButtonSortByColourClick(TObject* sender);
    void GraphButtonFaintPictureClick(TObject* sender);
    TBoxSpacer& BoxSpacer() const { return *boxSpacer_; }
    // The player's settings in the data folder (in memory only without one).
    TSettings* Settings() const { return settings_.get(); }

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
    void CreateExtras();
    void GameChanged();
    void GameLoaded();
    // The switches show the held game as it is (the turning of its spilled pieces).
    void ShowHeldGameSwitches();
    void FinishTimedGame();
    // Tells the player once that the data folder cannot be used.
    void UserDataFailed(const QString& error);
    // Whether a file dragged over the window now would be taken: a game in hand is not left.
    bool TakesDrops() const;
    void AutoSaveFailed(const QString& error);
    void DropUndo();

    QString programDir_;
    std::shared_ptr<TDialogs> dialogs_;
    bool shown_ = false;
    bool started_ = false;
    std::unique_ptr<TAutoSave> autoSave_;
    std::unique_ptr<TRecords> records_;
    std::unique_ptr<TSettings> settings_;
    std::unique_ptr<TBoxSpacer> boxSpacer_;
    QString dataFolderWanted_;
    bool userDataTold_ = false;
    std::optional<TGameSnapshot> undoGame_;
    std::optional<TGameSnapshot> pendingUndo_; // taken by the outermost BeginReplace
    int replacing_ = 0;
    std::unique_ptr<THintBar> hintBar_;
    std::unique_ptr<TCatalog> catalog_;
    std::unique_ptr<TPetalChooser> petalChooser_;
};

extern TFormMain* FormMain;
