#include "toolkit/ListBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list box of seven items, three to a column with 10 pixels to spare below, two columns on the screen.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<TListBox>();
        list->setGeometry(50, 50, 201, 70);
        list->SetColumns(2);
        list->SetItemHeight(20);
        for (int i = 0; i < 7; ++i)
            list->AddItem(QStringLiteral("item %1").arg(i));
        list->OnClick = [this](TObject*) { clicks << list->ItemIndex(); };
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    std::unique_ptr<TListBox> list;
    QList<int> clicks;
};

} // namespace

TEST_F(ListBoxTest, ColumnsShiftToKeepTheCurrentItemInSight)
{
    EXPECT_EQ(list->ColumnWidth(), 100);
    EXPECT_EQ(list->ItemsPerColumn(), 3);
    list->setFocus();
    QTest::keyClick(list.get(), Qt::Key_End);
    EXPECT_EQ(list->ItemIndex(), 6);
    EXPECT_EQ(list->FirstColumn(), 1);
    EXPECT_EQ(list->ItemRect(6), QRect(100, 0, 100, 20));
    EXPECT_EQ(list->ItemAtPos(QPoint(150, 5)), 6);
    EXPECT_EQ(list->ItemAtPos(QPoint(150, 25)), -1); // below the last item
    QTest::keyClick(list.get(), Qt::Key_Home);
    EXPECT_EQ(list->FirstColumn(), 0);
    EXPECT_EQ(clicks, (QList<int> {6, 0}));
}

TEST_F(ListBoxTest, OnlyThePlayerRaisesClicks)
{
    list->SetItemIndex(4);
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, QPoint(120, 30));
    EXPECT_EQ(clicks, (QList<int> {4}));
    // Nothing but background under the pointer: no change, no click.
    QTest::mouseClick(list.get(), Qt::LeftButton, {}, QPoint(20, 65));
    QTest::keyClick(list.get(), Qt::Key_Right); // the next column has no item in this row
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(clicks, (QList<int> {4}));
    list->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(clicks, (QList<int> {4}));
}
