// The components of the main window at their design sizes and places.
#include "app/FormMain.h"

#include "app/BoxSpacer.h"
#include "app/Dialogs.h"
#include "app/GameSession.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "res/ButtonArt.h"
#include "res/HotKeys.h"
#include "res/Palette.h"
#include "res/TitleArt.h"
#include "toolkit/Animate.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"

#include <QApplication>

namespace {


// Sizes in pixels at the design client size of 644 x 463.
namespace Layout {
// The window keeps this size only until it is shown: FormShow then gives it the geometry of the
// primary screen. Panels aligned alClient take up the difference, while the fixed widths and
// heights below stay as they are.
constexpr int DesignWidth = 644, DesignHeight = 463;
constexpr int HeaderHeight = 42, HeaderBorder = 3;
constexpr int IconPanelWidth = 37, SysPanelWidth = 74;
constexpr int MainBorder = 3;
// With the "Game" page open the bar carries 571 + 74 + 138 + 74 = 857 pixels of panels (notebook,
// edges, sorting, quit). That is more than the design width of 644, so the row depends on the
// window having been stretched to the screen.
constexpr int CommandBarHeight = 56, CommandNotebookWidth = 571, QuitPanelWidth = 74;
constexpr int Spacer = 3;
constexpr int OptionsWidth = 252, AnimatePanelHeight = 128, LevelPanelHeight = 94, CaptionHeight = 22;
constexpr int SelectGameHeight = 25, ListButtonsWidth = 44, ScrollDownHeight = 78;
constexpr int BoxWidth = 168;
constexpr int ClockPanelWidth = 64, EdgesPanelWidth = 74, SortPanelWidth = 138;
} // namespace Layout

// The size is in pixels, not points, so text keeps its proportion to the pixel sizes in Layout
// whatever the screen's font resolution is.
QFont ArialPx(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The meaning of size follows from align: a height for alTop and alBottom, a width for alLeft and
// alRight. For alClient it is ignored, and callers pass 0. Among siblings with the same alignment
// the one made first lies outermost, so the order of the calls is part of the layout.
TPanel* MakePanel(TWinControl* parent, const QString& name, TAlign align, int size, const QColor& colour,
                  TPanelBevel outer = TPanelBevel::bvNone, TPanelBevel inner = TPanelBevel::bvNone, int border = 0)
{
    auto* panel = new TPanel(parent);
    panel->Name = name;
    panel->SetColor(colour);
    panel->SetBevelOuter(outer);
    panel->SetBevelInner(inner);
    panel->SetBorderWidth(border);
    // The 10 is only a placeholder for the dimension that the alignment stretches. MakePanel(...,
    // alTop, 42, ...) starts as 10 x 42 and ends as wide as its parent.
    if (align == TAlign::alTop || align == TAlign::alBottom)
        panel->SetBounds(0, 0, 10, size);
    else if (align == TAlign::alLeft || align == TAlign::alRight)
        panel->SetBounds(0, 0, size, 10);
    // Aligning comes after the bounds, because the alignment takes the panel's thickness from
    // them.
    panel->SetAlign(align);
    return panel;
}

// A caption is a top strip, so it has to be made before the alClient panel that fills the space
// under it.
TPanel* MakeCaption(TWinControl* parent, const QString& name, int height, const QString& caption)
{
    TPanel* panel = MakePanel(parent, name, TAlign::alTop, height, clBar, TPanelBevel::bvLowered);
    panel->SetCaption(caption);
    panel->SetFontColor(clYellow);
    panel->setFont(ArialPx(15));
    return panel;
}

} // namespace

// The name is a key as well as a label: the glyphs, the bounds and the hot key are all looked up
// by it. Renaming a button means renaming its entries in those tables too. The form owns the
// button, while parent decides where it lies.
TGraphButton* TFormMain::MakeButton(TWinControl* parent, const QString& name, const QString& hint)
{
    auto* button = new TGraphButton(this);
    button->Name = name;
    button->SetParent(parent);
    LoadStoredGlyphs(*button, name);
    // The place is relative to the parent panel, so a button moves along with its panel when the
    // window grows.
    const QRect bounds = ButtonBounds(name);
    button->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    // A button that shows its hot key names it in its hint too.
    button->Hint = HintWithHotKey(hint, ButtonHotKey(name));
    button->Cursor = crHandPoint;
    return button;
}

// Runs in the constructor before CreateHotKeys and before the event handlers are attached, since
// those use the pointers set here. Panels are made from the outside in: the edges first, then the
// alClient panel that takes what is left.
void TFormMain::CreateComponents()
{
    using namespace Layout;
    // On this desktop the window's title is what names the program in the task bar.
    setWindowTitle(TApplication::Instance().Title.isEmpty() ? QStringLiteral("Qarvelo") : TApplication::Instance().Title);
    // Without a system frame there is no native title bar, so the header's own buttons have to
    // minimise and close the window.
    setWindowFlag(Qt::FramelessWindowHint);
    SetColor(clTeal);
    setFont(ArialPx(15));
    resize(DesignWidth, DesignHeight);

    // The hint bar is bottom-most, so it is aligned before the command bar.
    hintBar_ = std::make_unique<THintBar>(this);
    // The clock shows whole seconds. Four ticks a second keep a new second from appearing more
    // than about 250 ms late. The constructor enables the timer once its handler is in place.
    TimerClock = new TTimer(this);
    TimerClock->SetInterval(250);

    PanelHeader = MakePanel(this, "PanelHeader", TAlign::alTop, HeaderHeight, clArea, TPanelBevel::bvNone,
                            TPanelBevel::bvNone, HeaderBorder);
    PanelIcon = MakePanel(PanelHeader, "PanelIcon", TAlign::alLeft, IconPanelWidth, clArea);
    GraphButtonIcon = MakeButton(PanelIcon, "GraphButtonIcon", QStringLiteral("Информация о программе"));
    GraphButtonIcon->ShowHint = false;
    PanelSysButtons = MakePanel(PanelHeader, "PanelSysButtons", TAlign::alRight, SysPanelWidth, clSysArea);
    GraphButtonMinimize = MakeButton(PanelSysButtons, "GraphButtonMinimize",
                                     QStringLiteral("Свернуть|Минимизировать игровое окно"));
    GraphButtonClose = MakeButton(PanelSysButtons, "GraphButtonClose",
                                  QStringLiteral("Закрыть|Завершить работу программы"));
    // The play clock, right-aligned before the window buttons.
    PanelClock = MakePanel(PanelHeader, "PanelClock", TAlign::alRight, ClockPanelWidth, clTitle, TPanelBevel::bvLowered);
    PanelClock->SetFontColor(clYellow);
    PanelClock->setFont(ArialPx(15, true));
    PanelClock->Hint = QStringLiteral("Время игры|Время, за которое собирается картинка");
    // Takes the width left between the icon on the left and the clock on the right, so it comes
    // after both.
    PanelCaption = MakePanel(PanelHeader, "PanelCaption", TAlign::alClient, 0, clTitle, TPanelBevel::bvLowered);
    ImageTitle = new TImage(this);
    ImageTitle->Name = "ImageTitle";
    ImageTitle->SetParent(PanelCaption);
    // The header is as wide as the screen and the title picture is not stretched to it, so it is
    // centred.
    ImageTitle->Center = true;
    ImageTitle->Picture() = TBitmap::FromImage(TitlePicture());
    ImageTitle->SetAlign(TAlign::alClient);

    PanelButtons = MakePanel(this, "PanelButtons", TAlign::alBottom, CommandBarHeight, clBar);
    NotebookButtons = new TNotebook(PanelButtons);
    NotebookButtons->Name = "NotebookButtons";
    NotebookButtons->SetColor(clBar);
    NotebookButtons->SetBounds(0, 0, CommandNotebookWidth, CommandBarHeight);
    NotebookButtons->SetAlign(TAlign::alLeft);
    // "Setup" is page 0 and "Game" is page 1, in the same order as in NotebookGame below.
    TPanel* setupButtons = NotebookButtons->AddPage("Setup");
    TPanel* gameButtons = NotebookButtons->AddPage("Game");
    // "Края" sits on the command bar just after the "Game" page's buttons, shown with that page.
    PanelButtonEdges = MakePanel(PanelButtons, "PanelButtonEdges", TAlign::alLeft, EdgesPanelWidth, clBar);
    GraphButtonEdges = MakeButton(PanelButtonEdges, "GraphButtonEdges",
                                  QStringLiteral("Края|Собрать краевые элементы поверх ящика"));
    // Hidden at first because the program starts on the setup page: FormShow clicks
    // GraphButtonSetup.
    PanelButtonEdges->Hide();
    // "По цвету" and "Фон" follow it, likewise shown with the "Game" page.
    PanelButtonSort = MakePanel(PanelButtons, "PanelButtonSort", TAlign::alLeft, SortPanelWidth, clBar);
    GraphButtonSortByColour = MakeButton(PanelButtonSort, "GraphButtonSortByColour",
                                         QStringLiteral("По цвету|Разложить элементы ящика полосами по цвету"));
    GraphButtonFaintPicture = MakeButton(PanelButtonSort, "GraphButtonFaintPicture",
                                         QStringLiteral("Фон|Показать/скрыть бледную картинку под сеткой"));
    // The check mark itself holds the setting. The click handler only repaints and reports a
    // change, and WriteGameExtras reads Checked() when the game is written.
    GraphButtonFaintPicture->SetStyle(gbl_CheckBox);
    PanelButtonSort->Hide();
    PanelButtonQuit = MakePanel(PanelButtons, "PanelButtonQuit", TAlign::alRight, QuitPanelWidth, clBar);
    GraphButtonQuit = MakeButton(PanelButtonQuit, "GraphButtonQuit",
                                 QStringLiteral("Выход|Завершить работу программы"));

    GraphButtonGame = MakeButton(setupButtons, "GraphButtonGame",
                                 QStringLiteral("Загрузить|Загрузить картинку и начать игру"));
    GraphButtonContinue = MakeButton(setupButtons, "GraphButtonContinue",
                                     QStringLiteral("Продолжить игру|Продолжить прерванную игру"));
    // This button's enabled state is the record of whether a game is held: GameHeld() returns it,
    // and the autosave asks through that. It must start disabled, or an empty window would count
    // as having a game to keep.
    GraphButtonContinue->SetEnabled(false);
    GraphButtonLoad = MakeButton(setupButtons, "GraphButtonLoad",
                                 QStringLiteral("Восстановить игру|Загрузить сохраненную на диске игру"));
    GraphButtonSave = MakeButton(setupButtons, "GraphButtonSave",
                                 QStringLiteral("Сохранить игру|Сохранить текущую игру на диск"));
    GraphButtonSave->SetEnabled(false);

    GraphButtonReset = MakeButton(gameButtons, "GraphButtonReset", QStringLiteral("Разрезать|Разрезать картинку"));
    GraphButtonSpill = MakeButton(gameButtons, "GraphButtonSpill", QStringLiteral("Рассыпать|Рассыпать картинку"));
    GraphButtonShuffleBox = MakeButton(gameButtons, "GraphButtonShuffleBox",
                                       QStringLiteral("Перемешать ящик|Перемешать элементы в ящике"));
    GraphButtonSetup = MakeButton(gameButtons, "GraphButtonSetup",
                                  QStringLiteral("Выбор игры|Выбрать, сохранить, загрузить игру"));
    GraphButtonThumbnail = MakeButton(gameButtons, "GraphButtonThumbnail",
                                      QStringLiteral("Подсказка|Показать/спрятать окно с картинкой"));
    GraphButtonThumbnail->SetStyle(gbl_CheckBox);
    GraphButtonGridbubbles = MakeButton(gameButtons, "GraphButtonGridbubbles",
                                        QStringLiteral("Метки|Показать/скрыть метки"));
    GraphButtonGridbubbles->SetStyle(gbl_CheckBox);
    GraphButtonGridbubbles->SetChecked(true);
    GraphButtonRotate = MakeButton(gameButtons, "GraphButtonRotate",
                                   QStringLiteral("Переворачивать|Переворачивать элементы при рассыпании картинки"));
    // Before a spill this is the player's choice for it. Once a held game is spilled,
    // ShowHeldGameSwitches sets the mark from the game instead.
    GraphButtonRotate->SetStyle(gbl_CheckBox);

    // Comes after the header, the command bar and the hint bar, which have taken their strips. At
    // the design height that leaves 463 - 42 - 56 = 365 pixels, less the hint bar.
    PanelMain = MakePanel(this, "PanelMain", TAlign::alClient, 0, clArea, TPanelBevel::bvRaised,
                          TPanelBevel::bvNone, MainBorder);
    NotebookGame = new TNotebook(PanelMain);
    NotebookGame->Name = "NotebookGame";
    NotebookGame->SetColor(clArea);
    NotebookGame->SetAlign(TAlign::alClient);
    // The order of these two calls fixes the page numbers. UpdatePlayClock runs the clock only
    // when PageIndex() is 1, so a page added before "Game" would stop the play time from counting.
    TPanel* setupPage = NotebookGame->AddPage("Setup");
    TPanel* gamePage = NotebookGame->AddPage("Game");

    // "Setup" page: the options column on the right, the catalog filling the rest.
    PanelOptions = MakePanel(setupPage, "PanelOptions", TAlign::alRight, OptionsWidth, clArea);
    // Made after the options column, so it lies to the left of it: together they take 252 + 3 =
    // 255 pixels from the right edge.
    PanelOptionsOffset = MakePanel(setupPage, "PanelOptionsOffset", TAlign::alRight, Spacer, clArea);
    // The column is stacked from the top: 128 for the animation, 3, 94 for the level, 3. The petal
    // panel therefore begins 228 pixels down and takes the rest.
    PanelAnimate = MakePanel(PanelOptions, "PanelAnimate", TAlign::alTop, AnimatePanelHeight, clArea,
                             TPanelBevel::bvRaised, TPanelBevel::bvLowered, 3);
    Animate = new TAnimate(PanelAnimate);
    Animate->Name = "Animate";
    Animate->Center = true;
    Animate->SetAlign(TAlign::alClient);
    PanelAnimateOffset = MakePanel(PanelOptions, "PanelAnimateOffset", TAlign::alTop, Spacer, clArea);
    PanelLevel = MakePanel(PanelOptions, "PanelLevel", TAlign::alTop, LevelPanelHeight, clArea,
                           TPanelBevel::bvRaised, TPanelBevel::bvNone, 3);
    PanelLevelCaption = MakeCaption(PanelLevel, "PanelLevelCaption", CaptionHeight,
                                    QStringLiteral("Уровень сложности"));
    PanelLevelCaptionOffset = MakePanel(PanelLevel, "PanelLevelCaptionOffset", TAlign::alTop, Spacer, clArea);
    PanelLevelButtons = MakePanel(PanelLevel, "PanelLevelButtons", TAlign::alClient, 0, clArea, TPanelBevel::bvLowered);
    GraphButtonLevelLow = MakeButton(PanelLevelButtons, "GraphButtonLevelLow",
                                     QStringLiteral("Низкий|Выбрать низкий уровень сложности игры"));
    GraphButtonLevelNormal = MakeButton(PanelLevelButtons, "GraphButtonLevelNormal",
                                        QStringLiteral("Средний|Выбрать нормальный уровень сложности игры"));
    GraphButtonLevelHigh = MakeButton(PanelLevelButtons, "GraphButtonLevelHigh",
                                      QStringLiteral("Высокий|Выбрать высокий уровень сложности игры"));
    // The three buttons share one click handler, and Tag gives each its level.
    GraphButtonLevelLow->Tag = lvLow;
    GraphButtonLevelNormal->Tag = lvNormal;
    GraphButtonLevelHigh->Tag = lvHigh;
    for (TGraphButton* level : {GraphButtonLevelLow, GraphButtonLevelNormal, GraphButtonLevelHigh})
        level->SetStyle(gbl_RadioButton);
    GraphButtonLevelLow->SetChecked(true);
    PanelLevelOffset = MakePanel(PanelOptions, "PanelLevelOffset", TAlign::alTop, Spacer, clArea);
    PanelPetal = MakePanel(PanelOptions, "PanelPetal", TAlign::alClient, 0, clArea, TPanelBevel::bvRaised,
                           TPanelBevel::bvNone, 3);
    PanelPetalCaption = MakeCaption(PanelPetal, "PanelPetalCaption", CaptionHeight, QStringLiteral("Выбор лепестков"));
    PanelPetalCaptionOffset = MakePanel(PanelPetal, "PanelPetalCaptionOffset", TAlign::alTop, Spacer, clArea);
    // Left empty here: the petal chooser receives it below, and FormShow calls Fill() after the
    // catalog has started.
    PanelPetalButtons = MakePanel(PanelPetal, "PanelPetalButtons", TAlign::alClient, 0, clArea, TPanelBevel::bvLowered);

    PanelList = MakePanel(setupPage, "PanelList", TAlign::alClient, 0, clArea, TPanelBevel::bvRaised,
                          TPanelBevel::bvNone, 3);
    PanelSelectGame = MakeCaption(PanelList, "PanelSelectGame", SelectGameHeight, QStringLiteral("Выбор игры"));
    PanelSelectOffset = MakePanel(PanelList, "PanelSelectOffset", TAlign::alTop, Spacer, clArea);
    PanelListButtons = MakePanel(PanelList, "PanelListButtons", TAlign::alRight, ListButtonsWidth, clArea);
    GraphButtonHome = MakeButton(PanelListButtons, "GraphButtonHome",
                                 QStringLiteral("Начало|Перейти в начало списка картинок"));
    GraphButtonUp = MakeButton(PanelListButtons, "GraphButtonUp",
                               QStringLiteral("Вверх|Прокрутить список картинок вверх"));
    // The lower two buttons have a bottom-aligned panel of their own, so they stay at the foot of
    // the list however tall the window becomes, while the upper two stay at its head.
    PanelScrollDown = MakePanel(PanelListButtons, "PanelScrollDown", TAlign::alBottom, ScrollDownHeight, clArea);
    GraphButtonDown = MakeButton(PanelScrollDown, "GraphButtonDown",
                                 QStringLiteral("Вниз|Прокрутить список картинок вниз"));
    GraphButtonEnd = MakeButton(PanelScrollDown, "GraphButtonEnd",
                                QStringLiteral("Конец|Перейти в конец списка картинок"));
    // The buttons are matched by position, so they must stay in the order home, up, down, end. The
    // catalog is only constructed here; FormShow starts it with the data folders.
    catalog_ = std::make_unique<TCatalog>(PanelList, TCatalog::TPagingButtons {GraphButtonHome, GraphButtonUp,
                                                                              GraphButtonDown, GraphButtonEnd});
    petalChooser_ = std::make_unique<TPetalChooser>(PanelPetalButtons);

    // "Game" page: the box on the right, a spacer, the board filling the rest.
    PanelBox = MakePanel(gamePage, "PanelBox", TAlign::alRight, BoxWidth, clBar, TPanelBevel::bvLowered);
    PanelBorder = MakePanel(gamePage, "PanelBorder", TAlign::alRight, Spacer, clArea);
    PanelImage = MakePanel(gamePage, "PanelImage", TAlign::alClient, 0, clArea, TPanelBevel::bvNone,
                           TPanelBevel::bvLowered);
    // Shares PanelImage with ImageGame below. This one paints the grids and receives the pieces
    // dropped on the board.
    PaintBoxGrids = new TPaintBox(this);
    PaintBoxGrids->Name = "PaintBoxGrids";
    PaintBoxGrids->SetParent(PanelImage);
    PaintBoxGrids->SetAlign(TAlign::alClient);
    // More than display: SnapshotGame copies this picture into the snapshot of the game.
    ImageGame = new TImage(this);
    ImageGame->Name = "ImageGame";
    ImageGame->SetParent(PanelImage);
    ImageGame->Center = true;
    ImageGame->SetAlign(TAlign::alClient);
    // It is handed the whole form, so it is made once the panels exist.
    boxSpacer_ = std::make_unique<TBoxSpacer>(*this);
    boxSpacer_->OnSaveFailed = [this](const QString& error) { session_->UserDataFailed(error); };
}

// The actions are not added to a widget here, so Qt does not fire their shortcuts by itself. The
// form's eventFilter compares each key press with PopupMenuHotKeys and triggers the first match.
void TFormMain::CreateHotKeys()
{
    auto item = [this](const QString& name, const QString& caption, const QString& hint, const QKeySequence& key,
                       void (TFormMain::*handler)(TObject*)) {
        // The form is the parent and deletes the action, so the list holds plain pointers.
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setStatusTip(hint);
        // eventFilter compares this with a single key combination. A shortcut of several strokes
        // would never match, and an empty one matches no key.
        action->setShortcut(key);
        // Without a handler the action would still be listed, and its key would be consumed with
        // no effect.
        if (handler)
            connect(action, &QAction::triggered, this, [this, handler] {
                // An exception must not travel through Qt's signal delivery, so the handler runs
                // inside Guarded.
                Guarded([&] {
                    // Announced before the handler runs, so that ending the previous message does
                    // not wipe out one the new command shows. A key has no sending control, so
                    // handlers used here must accept nullptr.
                    TApplication::Instance().CommandStarted(nullptr);
                    (this->*handler)(nullptr);
                });
            });
        PopupMenuHotKeys.push_back(action);
        return action;
    };
    // Item and button call the same handler but are enabled separately: eventFilter looks only at
    // the item, so disabling the button does not turn off the key.
    ItemReset = item("ItemReset", QStringLiteral("&Разрезать картинку"),
                     QStringLiteral("Разрезать картинку по элементам"), HotKeySequence(THotKey::Reset),
                     &TFormMain::GraphButtonResetClick);
    ItemSpill = item("ItemSpill", QStringLiteral("Ра&ссыпать картинку"),
                     QStringLiteral("Перемешать и пересыпать элементы в ящик"), HotKeySequence(THotKey::Spill),
                     &TFormMain::GraphButtonSpillClick);
    ItemShuffleBox = item("ItemShuffleBox", QStringLiteral("&Перемешать ящик"),
                          QStringLiteral("Перемешать элементы в ящике"), HotKeySequence(THotKey::ShuffleBox),
                          &TFormMain::GraphButtonShuffleBoxClick);
    ItemEdges = item("ItemEdges", QStringLiteral("&Края"), QStringLiteral("Собрать краевые элементы поверх ящика"),
                     HotKeySequence(THotKey::Edges), &TFormMain::GraphButtonEdgesClick);
    ItemSortByColour = item("ItemSortByColour", QStringLiteral("По &цвету"),
                            QStringLiteral("Разложить элементы ящика полосами по цвету"), HotKeySequence(THotKey::SortByColour),
                            &TFormMain::GraphButtonSortByColourClick);
    ItemSetup = item("ItemSetup", QStringLiteral("&Выбор игры"), QString(), HotKeySequence(THotKey::Setup),
                     &TFormMain::GraphButtonSetupClick);
    ItemLoadImage = item("ItemLoadImage", QStringLiteral("&Загрузить картинку"), QString(),
                         HotKeySequence(THotKey::LoadImage), &TFormMain::ItemLoadImageClick);
    ItemPaste = item("ItemPaste", QStringLiteral("&Вставить картинку"), QString(),
                     HotKeySequence(THotKey::Paste), &TFormMain::ItemPasteClick);
    // Leads to close(), so the key asks for confirmation through FormCloseQuery just as the button
    // does.
    ItemQuit = item("ItemQuit", QStringLiteral("Вы&ход"), QStringLiteral("Завершить работу программы"),
                    HotKeySequence(THotKey::Quit), &TFormMain::GraphButtonQuitClick);
    ItemUndo = item("ItemUndo", QStringLiteral("&Вернуть прежнюю игру"), QString(), HotKeySequence(THotKey::Undo),
                    &TFormMain::ItemUndoClick);
    // At the start there is no earlier game to return to. While the item is disabled its key is
    // still consumed by eventFilter, so it does not reach the focused control.
    ItemUndo->setEnabled(false);
}
