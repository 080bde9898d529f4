/*
 * Checks the main window as a whole: its layout, the hint bar, the hints and hot keys, the
 * question before closing, and the backdrop of the board. MainWindowFixture builds a new window
 * and catalog for each test, but PuzzleList and the application's hint outlive the window, so the
 * tests that give the list a grid or pieces empty it again. Hint timer ticks and drag handlers are
 * called directly instead of waiting for a clock or making a real drag. The backdrop tests grab
 * the board as an image and compare its pixels with the named screen colours.
 */
#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "gui/ScreenColours.h"
#include "gui/WindowParts.h"
#include "toolkit/Application.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"

#include <QSignalSpy>

namespace {

using MainWindowTest = MainWindowFixture;

// The label widths of one hint bar animation, tick by tick, until the timer stops.
std::vector<int> Animate(TFormMain& form, const QString& hint)
{
    // A hint equal to the current one starts nothing, so each call needs a new text. The loop
    // calls the handler itself until the handler turns the timer off; the limit of 40 ticks ends
    // the loop if that does not happen.
    TApplication::Instance().SetHint(hint);
    std::vector<int> widths;
    for (int tick = 0; tick < 40 && form.HintBar().TimerHint()->Enabled(); ++tick) {
        form.HintBar().TimerHintTimer(form.HintBar().TimerHint());
        widths.push_back(form.HintBar().LabelHint()->Width());
    }
    return widths;
}

} // namespace

TEST_F(MainWindowTest, TheLayoutFollowsTheDesign)
{
    EXPECT_EQ(form->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(Part<TPanel>(*form, "PanelHeader")->height(), 42);
    EXPECT_EQ(Part<TPanel>(*form, "PanelButtons")->height(), 56);
    EXPECT_EQ(form->HintBar().PanelHints()->height(), 32);
    // QRect::bottom() is top + height - 1, so the hint bar ends on the window's last row, height -
    // 1. It is 32 pixels high, so the button panel above it ends at height - 1 - 32 = height - 33.
    EXPECT_EQ(form->HintBar().PanelHints()->geometry().bottom(), form->height() - 1);
    EXPECT_EQ(Part<TPanel>(*form, "PanelButtons")->geometry().bottom(), form->height() - 33);
    EXPECT_EQ(form->NotebookButtons->width(), 571);
    EXPECT_EQ(Part<TPanel>(*form, "PanelSysButtons")->width(), 74);
    EXPECT_EQ(Part<TPanel>(*form, "PanelOptions")->width(), 252);
    EXPECT_EQ(form->PanelBox->width(), 168);
    EXPECT_EQ(form->GraphButtonQuit->BoundsRect(), QRect(0, 6, 73, 42));
    EXPECT_EQ(form->GraphButtonSave->BoundsRect(), QRect(386, 9, 107, 40));
    EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
    EXPECT_EQ(form->NotebookButtons->PageIndex(), 0);
    // No game is held yet, so there is nothing to continue or to save.
    EXPECT_FALSE(form->GraphButtonContinue->Enabled());
    EXPECT_FALSE(form->GraphButtonSave->Enabled());
    EXPECT_TRUE(form->GraphButtonGridbubbles->Checked());
    EXPECT_TRUE(form->GraphButtonLevelLow->Checked());
    // PuzzleList outlives the window, so it must point at the panels of the one just built.
    EXPECT_EQ(PuzzleList->FBoard, form->PanelImage);
    EXPECT_EQ(PuzzleList->FBox, form->PanelBox);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(MainWindowTest, HintBarSlidesInWithShrinkingSteps)
{
    struct Case {
        int width;
        std::vector<int> widths;
    };
    // After the first 200 pixels the steps shrink by about a third each time: 147, 98, 65, 43 at
    // 644 pixels. Both runs stop 15 pixels short of the bar's width, at 629 and 1009. The first
    // run lists 629 twice because the tick that stops the timer adds nothing.
    const Case cases[] = {
        {644, {200, 347, 445, 510, 553, 582, 601, 614, 623, 629, 629}},
        {1024, {200, 473, 655, 777, 858, 912, 948, 972, 988, 999, 1006, 1009}},
    };
    int n = 0;
    for (const Case& c : cases) {
        form->resize(c.width, 600);
        ASSERT_EQ(form->HintBar().PanelHints()->width(), c.width);
        // The number makes the two texts differ; with the same text the second width would start
        // no animation.
        EXPECT_EQ(Animate(*form, QStringLiteral("Подсказка %1").arg(++n)), c.widths) << c.width;
        EXPECT_FALSE(form->HintBar().TimerHint()->Enabled());
    }
}

TEST_F(MainWindowTest, HintChangesRestartTheAnimation)
{
    form->resize(644, 600);
    TApplication::Instance().SetHint(QStringLiteral("Первая|Длинная первая"));
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("Первая|Длинная первая"));
    // Two ticks take the label from 0 to 200 and then by 147 to 347, as in the 644-pixel case
    // above.
    form->HintBar().TimerHintTimer(nullptr);
    form->HintBar().TimerHintTimer(nullptr);
    EXPECT_EQ(form->HintBar().LabelHint()->Width(), 347);
    // The same text again is no change; another one starts over at width 0 with a step of 200.
    TApplication::Instance().SetHint(QStringLiteral("Первая|Длинная первая"));
    EXPECT_EQ(form->HintBar().LabelHint()->Width(), 347);
    TApplication::Instance().SetHint(QStringLiteral("Вторая"));
    EXPECT_EQ(form->HintBar().LabelHint()->Width(), 0);
    EXPECT_EQ(form->HintBar().LabelHint()->Tag, 200);
    EXPECT_TRUE(form->HintBar().TimerHint()->Enabled());
}

TEST_F(MainWindowTest, ThePointerSetsTheLongPartOfTheHint)
{
    // BoundsRect is in the parent's coordinates, so the move is sent to the parent panel at the
    // button's centre. The hint that results is the part of the button's own Hint after the '|'.
    auto over = [&](TGraphButton* button) {
        TWinControl* panel = button->Parent();
        QTest::mouseMove(panel, button->BoundsRect().center());
        return TApplication::Instance().Hint();
    };
    EXPECT_EQ(over(form->GraphButtonGame), QStringLiteral("Загрузить картинку и начать игру"));
    EXPECT_EQ(over(form->GraphButtonIcon), QStringLiteral("Информация о программе"));
    // Two controls with the same long hint: the animation is not restarted between them.
    EXPECT_EQ(over(form->GraphButtonQuit), QStringLiteral("Завершить работу программы"));
    // Three ticks bring the label to a width above 0, so a restart, which sets it to 0, would
    // show.
    for (int i = 0; i < 3; ++i)
        form->HintBar().TimerHintTimer(nullptr);
    const int width = form->HintBar().LabelHint()->Width();
    EXPECT_EQ(over(form->GraphButtonClose), QStringLiteral("Завершить работу программы"));
    EXPECT_EQ(form->HintBar().LabelHint()->Width(), width);
    // A control without a hint empties the bar.
    QTest::mouseMove(form->HintBar().PanelHints(), QPoint(10, 10));
    EXPECT_EQ(TApplication::Instance().Hint(), QString());
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QString());
}

// A command's key, the key printed on its button and the key its hint names are one and the same.
TEST_F(MainWindowTest, HotKeysAreNamedAsTheyWork)
{
    // The window keeps the actions of the commands without a button to itself.
    auto Item = [this](const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); };
    struct Case {
        TGraphButton* button; // null: a command without a button
        // Compared only when there is a button, so the empty strings in the table are not checked.
        const char* hint;
        QAction* item;
        QKeySequence key;
    };
    const Case cases[] = {
        {form->GraphButtonReset, "Разрезать (F2)|Разрезать картинку", form->ItemReset, QKeySequence(Qt::Key_F2)},
        {form->GraphButtonSpill, "Рассыпать (F3)|Рассыпать картинку", form->ItemSpill, QKeySequence(Qt::Key_F3)},
        {form->GraphButtonShuffleBox, "Перемешать ящик (F4)|Перемешать элементы в ящике", form->ItemShuffleBox,
         QKeySequence(Qt::Key_F4)},
        {form->GraphButtonEdges, "Края (F5)|Собрать краевые элементы поверх ящика",
         form->ItemEdges, QKeySequence(Qt::Key_F5)},
        {form->GraphButtonSortByColour, "По цвету (F6)|Разложить элементы ящика полосами по цвету",
         form->ItemSortByColour, QKeySequence(Qt::Key_F6)},
        {form->GraphButtonSetup, "Выбор игры (F10)|Выбрать, сохранить, загрузить игру", Item("ItemSetup"),
         QKeySequence(Qt::Key_F10)},
        {form->GraphButtonQuit, "Выход (Alt+X)|Завершить работу программы", Item("ItemQuit"),
         QKeySequence(Qt::ALT | Qt::Key_X)},
        {nullptr, "", form->findChild<QAction*>("ItemLoadImage"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L)},
        {nullptr, "", Item("ItemPaste"), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {nullptr, "", Item("ItemUndo"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
    };
    for (const Case& c : cases) {
        // findChild returns null for a name it does not find, and the next line reads through the
        // pointer.
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(c.item->objectName().toStdString());
        EXPECT_EQ(c.item->shortcut(), c.key);
        if (c.button) {
            EXPECT_EQ(c.button->Hint, QString::fromUtf8(c.hint));
        }
    }
    // A button without a hot key keeps its hint as it is written.
    EXPECT_EQ(form->GraphButtonGame->Hint, QStringLiteral("Загрузить|Загрузить картинку и начать игру"));
    EXPECT_EQ(form->GraphButtonFaintPicture->Hint, QStringLiteral("Фон|Показать/скрыть бледную картинку под сеткой"));
}

TEST_F(MainWindowTest, GameHotKeysWorkOnlyOnTheGamePage)
{
    // The spies count how often each action is triggered, so the test need not look at what the
    // commands do.
    QSignalSpy reset(form->ItemReset, &QAction::triggered);
    QSignalSpy spill(form->ItemSpill, &QAction::triggered);
    QSignalSpy shuffle(form->ItemShuffleBox, &QAction::triggered);
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        QTest::keyClick(form.get(), key);
    // The window opens on the "Setup" page, where these keys must do nothing. The counts are not
    // reset, so each 1 below comes from the second round alone.
    EXPECT_EQ(reset.count() + spill.count() + shuffle.count(), 0);

    // Setting the state is enough to turn to the game page; no picture has to be cut.
    form->Session().SetState(TGameState::Cut);
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        QTest::keyClick(form.get(), key);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(spill.count(), 1);
    EXPECT_EQ(shuffle.count(), 1);

    // F10 works on the "Game" page too and leads back to "Setup".
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
    EXPECT_EQ(form->NotebookButtons->PageIndex(), 0);
    EXPECT_FALSE(form->ItemReset->isEnabled());
    QSignalSpy load(form->findChild<QAction*>("ItemLoadImage"), &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(load.count(), 1);
}

TEST_F(MainWindowTest, EveryWayOfClosingAsksFirst)
{
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Alt+X", [&] { QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier); }},
        {"quit button", [&] { form->GraphButtonQuit->Click(); }},
        {"close button", [&] { form->GraphButtonClose->Click(); }},
        {"system close", [&] { form->close(); }},
    };
    for (const Way& way : ways) {
        // Cleared for each way, so the comparison below fails both when no question is asked and
        // when it is asked twice.
        dialogs->questions.clear();
        dialogs->answers = {false};
        way.close();
        EXPECT_EQ(dialogs->questions, QStringList {QStringLiteral("Вы хотите покинуть Qarvelo?")}) << way.name;
        EXPECT_TRUE(form->isVisible()) << way.name;
        EXPECT_FALSE(form->isMinimized()) << way.name;
    }
    // One "yes" is queued. FakeDialogs answers "no" once the queue is empty, so a second question
    // would be refused.
    dialogs->answers = {true};
    form->close();
    EXPECT_FALSE(form->isVisible());
}

namespace {

// The board with a grid drawn on it, as the player sees it.
class BackdropTest : public MainWindowFixture {
protected:
    QImage Board(int rows, int cols, QPoint origin, bool marks)
    {
        form->Session().SetState(TGameState::Cut); // shows the board, which centres the grid: set the origin after it
        PuzzleList->FRowCount = rows;
        PuzzleList->FColCount = cols;
        PuzzleList->SetOrigin(origin);
        form->GraphButtonGridbubbles->SetChecked(marks);
        // RGB32 pixels read back with full alpha, so they can be compared directly with opaque
        // colours.
        QImage image = form->PanelImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // No pieces stand behind these counts and TearDown does not reset them, so they go back to
        // 0 before anything else uses the list.
        PuzzleList->FRowCount = 0;
        PuzzleList->FColCount = 0;
        return image;
    }
};

} // namespace

TEST_F(BackdropTest, DrawsTheSunkenGridAndItsMarks)
{
    // Cells are 60 pixels here, so 2 rows and 3 columns from (10, 20) cover x 10 to 189 and y 20
    // to 139. The loops below sample that area and pass over the columns within 2 pixels of 70 and
    // 130, where the rings lie.
    const QImage board = Board(2, 3, QPoint(10, 20), true);
    auto at = [&](int x, int y) { return board.pixel(x, y); };
    for (int y = 20; y < 140; y += 7)
        for (int x = 10; x < 190; x += 9)
            if (std::abs(x - 70) > 2 && std::abs(x - 130) > 2) {
                ASSERT_EQ(at(x, y), kFill) << x << "," << y;
            }
    EXPECT_EQ(at(10, 20), kFill);
    EXPECT_EQ(at(189, 139), kFill);
    // The edge lines lie one pixel outside the cells, dark at the left and top, light at the right
    // and bottom, which gives the sunken look. Beyond them, at x = 8 and x = 191, the plain board
    // area begins.
    for (int y = 20; y < 140; ++y) {
        EXPECT_EQ(at(9, y), kDark) << y;
        EXPECT_EQ(at(190, y), kLight) << y;
    }
    for (int x = 11; x < 190; ++x) {
        EXPECT_EQ(at(x, 19), kDark) << x;
        EXPECT_EQ(at(x, 140), kLight) << x;
    }
    EXPECT_EQ(at(8, 60), kArea);
    EXPECT_EQ(at(191, 60), kArea);
    // Two rings, centred on the inner grid corners (70, 80) and (130, 80), lit from the upper left.
    for (int cx : {70, 130}) {
        // A ring fits a 4 x 4 square, x from cx - 2 to cx + 1 and y from 78 to 81, with four light
        // and four dark pixels around a centre of plain fill.
        EXPECT_EQ(at(cx - 1, 78), kLight);
        EXPECT_EQ(at(cx, 78), kLight);
        EXPECT_EQ(at(cx - 2, 79), kLight);
        EXPECT_EQ(at(cx - 2, 80), kLight);
        EXPECT_EQ(at(cx + 1, 79), kDark);
        EXPECT_EQ(at(cx + 1, 80), kDark);
        EXPECT_EQ(at(cx - 1, 81), kDark);
        EXPECT_EQ(at(cx, 81), kDark);
        EXPECT_EQ(at(cx - 1, 79), kFill);
        EXPECT_EQ(at(cx, 80), kFill);
    }
    // With the marks off, the ring pixel (70, 78) is fill again, while the edge line at x = 9
    // stays.
    const QImage plain = Board(2, 3, QPoint(10, 20), false);
    EXPECT_EQ(plain.pixel(70, 78), kFill);
    EXPECT_EQ(plain.pixel(9, 60), kDark);
}

TEST_F(BackdropTest, MarksSitAtEveryInnerCornerAndNothingIsDrawnWithoutAPuzzle)
{
    struct Case {
        int rows, cols;
    };
    for (Case c : {Case {1, 1}, Case {1, 4}, Case {3, 1}, Case {2, 3}, Case {4, 5}}) {
        const QImage board = Board(c.rows, c.cols, QPoint(30, 30), true);
        // Only pixels inside the grid are counted, so the light edge lines just outside it do not
        // add to the sum. Each ring has 4 light pixels: 2 x 3 cells have 1 * 2 inner corners,
        // which gives 8, and a single row or column has none, which gives 0.
        int lit = 0;
        for (int y = 30; y < 30 + 60 * c.rows; ++y)
            for (int x = 30; x < 30 + 60 * c.cols; ++x)
                lit += board.pixel(x, y) == kLight;
        EXPECT_EQ(lit, 4 * (c.rows - 1) * (c.cols - 1)) << c.rows << "x" << c.cols;
    }
    // With no rows and columns even the edge lines must be gone. The outermost pixels of the board
    // are left out of the sampling.
    const QImage empty = Board(0, 0, QPoint(30, 30), true);
    for (int y = 1; y < empty.height() - 1; y += 5)
        for (int x = 1; x < empty.width() - 1; x += 5)
            ASSERT_EQ(empty.pixel(x, y), kArea) << x << "," << y;
}

TEST_F(BackdropTest, ABoardOfAnotherSizeKeepsTheGridCentredAndThePiecesWithIt)
{
    form->Session().SetState(TGameState::Cut);
    TBitmap& picture = form->ImageGame->Picture();
    // At 60-pixel cells 180 x 120 makes 3 x 2 = 6 pieces; half of it, 90 and 60, is what the
    // centring check takes from the middle of the board.
    picture = TBitmap::Colour(180, 120, qRgb(200, 10, 10));
    // The picture was assigned straight into the bitmap, with no resize of the panel, so the
    // handler is called by hand before the cut.
    form->PanelImageResize(nullptr);
    PuzzleList->Cut(&picture);
    ASSERT_EQ(PuzzleList->Count(), 6);
    auto expectCentred = [&] {
        EXPECT_EQ(PuzzleList->FOrigin, QPoint(form->PanelImage->width() / 2 - 90, form->PanelImage->height() / 2 - 60));
        for (int i = 0; i < PuzzleList->Count(); ++i)
            EXPECT_TRUE(PuzzleList->Items(i)->IsInPlace()) << i;
    };
    expectCentred();
    // Odd amounts, so in each direction one of the two window sizes is odd and the rounding of the
    // halves is tried as well.
    form->resize(form->width() - 101, form->height() - 57);
    expectCentred();
    // Drops on the free board area go to the board.
    PuzzleList->FBusy = true;
    // The piece starts from the box, so the last check can pass only if the drop itself changes
    // its parent.
    PuzzleList->Items(0)->SetParent(form->PanelBox);
    PuzzleList->FBusy = false;
    // Starts as false, so a true afterwards can come only from the handler.
    bool accept = false;
    form->PaintBoxGrids->OnDragOver(form->PaintBoxGrids, PuzzleList->Items(0), 5, 5, TDragState::dsDragMove, accept);
    EXPECT_TRUE(accept);
    form->PaintBoxGrids->OnDragDrop(form->PaintBoxGrids, PuzzleList->Items(0), 300, 200);
    EXPECT_EQ(PuzzleList->Items(0)->Parent(), form->PanelImage);
    // The pieces go before the picture they were cut from.
    PuzzleList->Clear();
    picture = TBitmap();
}
