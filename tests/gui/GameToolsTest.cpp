/*
 * Drives the player window through its own buttons and keys to check two tools of the game page:
 * sorting the pieces by colour and showing a faint picture on the board. The first test compares
 * button rectangles and lists of piece positions, the second compares grabbed board images pixel
 * by pixel, and the third compares saved files and the state after a restart. The tests share the
 * fixture's form and the PuzzleList, so each step builds on the state left by the one before.
 */
#include "PlayerDataFixture.h"

#include "app/AutoSave.h"
#include "controls/GraphButton.h"
#include "gui/ScreenColours.h"
#include "gui/WindowParts.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "unit/WholeFiles.h"

#include <QFile>

namespace {

// BoundsRect is relative to the button's parent, so rectangles of buttons on different panels can
// be compared only after mapping the corner to the screen.
QRect OnScreen(const TGraphButton* button)
{
    return QRect(button->ClientToScreen(QPoint(0, 0)), button->BoundsRect().size());
}

using GameToolsTest = PlayerDataFixture;

} // namespace

TEST_F(GameToolsTest, SortByColourAndFaintPictureJoinTheCommandBarOfTheGamePageAndF6SortsOnlyThere)
{
    OpenPicture("sea/c.bmp");
    ASSERT_EQ(PuzzleList->Count(), 16);
    for (TGraphButton* button : {form->GraphButtonSortByColour, form->GraphButtonFaintPicture}) {
        SCOPED_TRACE(button->Name.toStdString());
        EXPECT_TRUE(form->PanelButtonSort->Visible());
        EXPECT_TRUE(button->Enabled());
        EXPECT_FALSE(button->Hint.isEmpty());
        for (TGraphButton* other : {form->GraphButtonRotate, form->GraphButtonEdges})
            EXPECT_FALSE(OnScreen(button).intersects(OnScreen(other))) << other->Name.toStdString();
    }
    EXPECT_FALSE(OnScreen(form->GraphButtonSortByColour).intersects(OnScreen(form->GraphButtonFaintPicture)));
    // Right after "Края", and clear of the exit button on a screen 1024 px wide.
    EXPECT_EQ(form->PanelButtonSort->geometry().left(), form->PanelButtonEdges->geometry().right() + 1);
    EXPECT_LT(form->PanelButtonSort->geometry().right(), 1024 - Part<TPanel>(*form, "PanelButtonQuit")->width());
    EXPECT_EQ(form->GraphButtonFaintPicture->Style(), gbl_CheckBox);
    EXPECT_FALSE(form->GraphButtonFaintPicture->Checked());
    // The buttons of the described bar stay where they were.
    EXPECT_EQ(form->GraphButtonRotate->BoundsRect(), QRect(515, 6, 54, 40));
    EXPECT_EQ(form->PanelButtonEdges->geometry().left(), 571);

    Key(Qt::Key_F3);
    // Reads the list afresh at each call and keeps its order, so two results are equal only if
    // every piece by index lies at the same place.
    const auto positions = [] {
        std::vector<QPoint> at;
        for (int i = 0; i < PuzzleList->Count(); ++i)
            at.push_back(PuzzleList->Items(i)->BoundsRect().topLeft());
        return at;
    };
    const std::vector<QPoint> spilled = positions();
    Key(Qt::Key_F6);
    const std::vector<QPoint> sorted = positions();
    EXPECT_NE(sorted, spilled);
    // Shuffling between the two sorts shows that the button gives the same layout as F6 whatever
    // places the pieces start from.
    form->GraphButtonShuffleBox->Click();
    form->GraphButtonSortByColour->Click();
    EXPECT_EQ(positions(), sorted);

    Key(Qt::Key_F10);
    EXPECT_FALSE(form->PanelButtonSort->Visible());
    EXPECT_FALSE(form->ItemSortByColour->isEnabled());
    // The pieces must leave their sorted places first, or a sort wrongly run by F6 would move
    // nothing and the comparison would still pass.
    form->GraphButtonShuffleBox->Click();
    const std::vector<QPoint> shuffled = positions();
    Key(Qt::Key_F6);
    EXPECT_EQ(positions(), shuffled);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GameToolsTest, TheFaintPictureShowsAQuarterOfThePictureOverTheBackdropUnderTheFrameAndMarks)
{
    form->Session().SetState(TGameState::Cut);
    // Six cells of 60 px in six colours, the grid at (10, 20) on the board.
    TBitmap& picture = form->ImageGame->Picture();
    const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 100, 40)}};
    picture = TBitmap::Colour(180, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 180; ++x)
            picture.SetPixel(x, y, colours[y / 60][x / 60]);
    PuzzleList->FRowCount = 2;
    PuzzleList->FColCount = 3;
    PuzzleList->SetOrigin(QPoint(10, 20));
    form->ImageGame->Hide(); // as while the pieces are out
    auto board = [&](bool faint) {
        form->GraphButtonFaintPicture->SetChecked(faint);
        return form->PanelImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage off = board(false);
    const QImage on = board(true);
    // Both images are taken by now, so the grid and picture are emptied before the first ASSERT,
    // which would return from the test and leave them set.
    PuzzleList->FRowCount = 0;
    PuzzleList->FColCount = 0;
    picture = TBitmap();

    // Allows one step per channel for rounding: a fill of 128 under a source of 255 gives 639 / 4
    // = 159.75, which the integer division below cuts to 159 while blending may give 160.
    auto near = [](QRgb got, QRgb want) {
        return std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1
            && std::abs(qBlue(got) - qBlue(want)) <= 1;
    };
    int faint = 0;
    for (int y = 20; y < 140; ++y)
        for (int x = 10; x < 190; ++x) {
            // The marks are 5 x 5 squares round the inner grid crossings, at x = 10 + 60 and 10 +
            // 120, y = 20 + 60.
            const bool mark = (std::abs(x - 70) <= 2 || std::abs(x - 130) <= 2) && std::abs(y - 80) <= 2;
            if (mark)
                continue;
            ASSERT_EQ(off.pixel(x, y), kFill) << x << "," << y;
            const QRgb src = colours[(y - 20) / 60][(x - 10) / 60];
            const QRgb want = qRgb((3 * qRed(kFill) + qRed(src)) / 4, (3 * qGreen(kFill) + qGreen(src)) / 4,
                                   (3 * qBlue(kFill) + qBlue(src)) / 4);
            ASSERT_TRUE(near(on.pixel(x, y), want)) << x << "," << y << ": " << std::hex << on.pixel(x, y) << " not "
                                                    << want;
            ++faint;
        }
    // The grid has 180 x 120 = 21600 pixels, less two marks of 25, so 21550 should have been
    // compared.
    EXPECT_GT(faint, 20000);
    // The frame, the marks and the board round the grid are as without the picture.
    for (QPoint p : {QPoint(9, 60), QPoint(100, 19), QPoint(190, 60), QPoint(100, 140), QPoint(69, 78), QPoint(71, 80),
                     QPoint(8, 60), QPoint(191, 60), QPoint(100, 141)})
        EXPECT_EQ(on.pixel(p), off.pixel(p)) << p.x() << "," << p.y();
    // Fixed colours here catch the case where both images are wrong in the same way.
    EXPECT_EQ(on.pixel(69, 78), kLight);
    EXPECT_EQ(on.pixel(71, 80), kDark);
    EXPECT_EQ(on.pixel(191, 60), kArea);
}

TEST_F(GameToolsTest, TheFaintPictureIsKeptInTheAutosaveOnlyAndSavedGamesStayAsTheyWere)
{
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    ASSERT_FALSE(form->GraphButtonFaintPicture->Checked());
    const QString plain = QDir(data.path()).filePath("plain.puz");
    dialogs->files = {plain};
    form->GraphButtonSave->Click();

    // Writes out earlier changes, so that a pending save after the click can come only from the
    // switch.
    form->Session().AutoSave()->SaveNow();
    form->GraphButtonFaintPicture->Click();
    ASSERT_TRUE(form->GraphButtonFaintPicture->Checked());
    EXPECT_TRUE(form->Session().AutoSave()->Pending()) << "the change is not kept";
    const QString faint = QDir(data.path()).filePath("faint.puz");
    dialogs->files = {faint};
    form->GraphButtonSave->Click();
    // Two empty results would compare equal, so the first file must have content.
    ASSERT_FALSE(ReadAll(plain).isEmpty());
    EXPECT_EQ(ReadAll(faint), ReadAll(plain));

    form->Session().AutoSave()->SaveNow();
    const QString autosave = TAutoSave::FileNameIn(data.path());
    // The default is false, so a missing entry fails as well.
    EXPECT_TRUE(TIniFile(autosave).ReadBool(QStringLiteral("Autosave"), QStringLiteral("Faint picture"), false));
    Restart();
    EXPECT_TRUE(form->GraphButtonFaintPicture->Checked());
    // A game opened from a file leaves the switch as it is.
    dialogs->files = {plain};
    // This game was saved with the switch off, so a load that touched the switch would show here.
    form->GraphButtonLoad->Click();
    EXPECT_TRUE(form->GraphButtonFaintPicture->Checked());

    // The way back to off is checked too, since a restart that always turned the switch on would
    // pass the steps above.
    form->GraphButtonFaintPicture->Click();
    form->Session().AutoSave()->SaveNow();
    Restart();
    EXPECT_FALSE(form->GraphButtonFaintPicture->Checked());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
