/*
 * Drives the petal shape list through a shown form and compares its selection, layout and painted
 * pixels with exact values. Clicks and keys reach the list as Qt events and must arrive in
 * Petals->FSelected, while a selection made from code must leave that field alone. The tests call
 * ShowForm before they measure or grab the list, and SetHeightOf then fixes the item heights that
 * later checks rely on.
 */
#include "SetupPageFixture.h"

#include "gui/ScreenColours.h"
#include "gui/WindowParts.h"
#include "res/PetalMasks.h"
#include "toolkit/Panel.h"

namespace {


class PetalChooserTest : public SetupPageFixture {
protected:
    void SetUp() override
    {
        SetupPageFixture::SetUp();
        WriteList("sea=Море\r\n");
    }

    TListBox* List() const { return form->PetalChooser().ListBoxPetals(); }

    void Press(int index)
    {
        QTest::mouseClick(List(), Qt::LeftButton, {}, List()->ItemRect(index).center());
    }

    // Every pixel of an item: the petal body in `ink`, the rest `fill`, inside a 1-pixel `frame`.
    static void ExpectSample(const QImage& shot, const QRect& item, const QString& mask, QRgb ink, QRgb fill,
                             QRgb frame)
    {
        TBitmap petal;
        ASSERT_TRUE(FindPetalMask(mask, petal));
        // Each half is rounded down on its own: an item 32 wide and a mask 21 wide give 16 - 10 =
        // 6, where (32 - 21) / 2 would give 5 and shift the whole comparison by a pixel.
        const QPoint at(item.left() + item.width() / 2 - petal.Width() / 2,
                        item.top() + item.height() / 2 - petal.Height() / 2);
        int body = 0;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x <= item.right(); ++x) {
                const QPoint m = QPoint(x, y) - at;
                QRgb expected = fill;
                if (x == item.left() || x == item.right() || y == item.top() || y == item.bottom())
                    expected = frame;
                // Black mask pixels are the body, and they are tested after the frame so that ink
                // wins where the two meet.
                if (m.x() >= 0 && m.y() >= 0 && m.x() < petal.Width() && m.y() < petal.Height() &&
                    petal.Pixel(m.x(), m.y()) == qRgb(0, 0, 0)) {
                    expected = ink;
                    ++body;
                }
                ASSERT_EQ(shot.pixel(x, y), expected) << mask.toStdString() << " at " << x << "," << y;
            }
        }
        // A mask without black pixels would match plain fill everywhere, so a minimum body count
        // keeps the check from passing on an empty petal.
        EXPECT_GT(body, 20) << mask.toStdString();
    }
};

} // namespace

TEST_F(PetalChooserTest, StartsOnAllWithoutTouchingTheChoice)
{
    // Filling the list selects "Все" from code: no click, so the shape set keeps its choice.
    Petals->FSelected = 4;
    ShowForm();
    EXPECT_EQ(List()->Items(), (QStringList {QStringLiteral("Все"), "LOW1", "LOW2", "LOW3", "LOW4", "LOW5"}));
    EXPECT_EQ(List()->ItemIndex(), 0);
    EXPECT_EQ(Petals->FSelected, 4);
    EXPECT_EQ(List()->Columns(), 2);
    EXPECT_EQ(List()->Cursor, crHandPoint);
    EXPECT_EQ(List()->Hint, QStringLiteral("Выбор формы лепестков для разрезания картинки"));
    EXPECT_EQ(List()->geometry(), Part<TPanel>(*form, "PanelPetalButtons")->AdjustClientRect());
}

TEST_F(PetalChooserTest, ItemsShareTheHeightInTwoColumns)
{
    ShowForm();
    struct Case {
        int listHeight;
        int itemHeight;
    };
    // Three rows share the height and the remainder is dropped: 62 / 3 = 20, 100 / 3 = 33, 95 / 3
    // = 31.
    for (const Case c : {Case {62, 20}, Case {100, 33}, Case {95, 31}}) {
        SetHeightOf(List(), c.listHeight);
        EXPECT_EQ(List()->ItemHeight(), c.itemHeight) << c.listHeight;
    }
    SetHeightOf(List(), 62);
    // "Все", LOW1, LOW2 down the first column; LOW3 .. LOW5 down the second, (width - 1) div 2 in.
    const int column = (List()->width() - 1) / 2;
    for (int index = 0; index < 6; ++index) {
        const QRect r = List()->ItemRect(index);
        // Items run down before across: index 4 has row 4 % 3 = 1 and lies in the second column,
        // at (column, 20).
        EXPECT_EQ(r, QRect(index < 3 ? 0 : column, (index % 3) * 20, column, 20)) << index;
        EXPECT_EQ(List()->ItemAtPos(r.center()), index);
    }
    // Heights below one item are ignored.
    SetHeightOf(List(), 2);
    // 2 / 3 is 0, so the 20 set by height 62 has to survive.
    EXPECT_EQ(List()->ItemHeight(), 20);
}

TEST_F(PetalChooserTest, TheMouseAndTheKeysChooseTheShape)
{
    ShowForm();
    SetHeightOf(List(), 62);
    Press(3);
    EXPECT_EQ(Petals->FSelected, 3);
    EXPECT_TRUE(List()->hasFocus());
    Press(0);
    EXPECT_EQ(Petals->FSelected, 0);
    struct Step {
        Qt::Key key;
        int chosen;
    };
    // The steps build on one another from item 0, left by Press(0). Left and Right move by a
    // column of three, 2 to 5 and back, and a key that would leave the list, such as Right on 5 or
    // Up on 0, changes nothing.
    const Step steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 5}, {Qt::Key_Right, 5}, {Qt::Key_Left, 2},
        {Qt::Key_Up, 1},   {Qt::Key_End, 5},  {Qt::Key_Home, 0},  {Qt::Key_Up, 0},
    };
    for (const Step& s : steps) {
        QTest::keyClick(List(), s.key);
        EXPECT_EQ(List()->ItemIndex(), s.chosen) << s.key;
        EXPECT_EQ(Petals->FSelected, s.chosen) << s.key;
    }
    // Set from code: the list moves, the choice does not.
    List()->SetItemIndex(4);
    EXPECT_EQ(Petals->FSelected, 0);
}

TEST_F(PetalChooserTest, SamplesAreExactSilhouettesOfTheLowMasks)
{
    ShowForm();
    SetHeightOf(List(), 100);
    List()->SetItemIndex(2);
    const QImage shot = Grab(List());
    ExpectSample(shot, List()->ItemRect(1), "LOW1", kYellow, kArea, kArea);
    ExpectSample(shot, List()->ItemRect(2), "LOW2", kWhite, kHighlight, kAqua);
    ExpectSample(shot, List()->ItemRect(5), "LOW5", kYellow, kArea, kArea);

    // A level change leaves the samples as they are.
    Petals->SetLevel(lvHigh);
    EXPECT_EQ(Grab(List()), shot);
    EXPECT_EQ(List()->Items().size(), 6);
}

TEST_F(PetalChooserTest, TheFocusedItemGetsADottedFrame)
{
    ShowForm();
    SetHeightOf(List(), 100);
    const QRect item = List()->ItemRect(0);
    // Item 0 is selected but not yet focused, so its corner is plain aqua; inverting aqua (0, 255,
    // 255) gives the red (255, 0, 0) expected below.
    EXPECT_EQ(Grab(List()).pixel(item.topLeft()), kAqua);
    List()->setFocus();
    const QImage shot = Grab(List());
    // Every other pixel of the frame is inverted, starting at the corner.
    EXPECT_EQ(shot.pixel(item.topLeft()), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(item.topLeft() + QPoint(1, 0)), kAqua);
    EXPECT_EQ(shot.pixel(item.topLeft() + QPoint(2, 0)), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(item.topLeft() + QPoint(2, 2)), kHighlight);
}
