#include "controls/GraphButton.h"
#include "toolkit/Application.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Form.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form with a notebook of two pages above a bar: a grid and two buttons on the first page, one
// button on the second, one on the bar. Keys go through the window, as the player's do.
class TabOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->setGeometry(30, 30, 400, 200);
        notebook = new TNotebook(form.get());
        notebook->SetBounds(0, 0, 400, 150);
        TPanel* first = notebook->AddPage("first");
        TPanel* second = notebook->AddPage("second");
        bar = new TPanel(form.get());
        bar->SetBounds(0, 150, 400, 50);
        grid = new TDrawGrid(first);
        grid->SetBounds(0, 0, 100, 100);
        grid->Hint = QStringLiteral("Сетка");
        a1 = Button(first, "a1", 110);
        a2 = Button(first, "a2", 160);
        b1 = Button(second, "b1", 110);
        quit = Button(bar, "quit", 10);
        form->SetTabOrder({grid, a1, a2, b1, quit});
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        TApplication::Instance().SetHint(QString());
    }

    TGraphButton* Button(TPanel* parent, const QString& name, int left)
    {
        auto* button = new TGraphButton(parent);
        button->SetParent(parent);
        button->SetBounds(left, 10, 40, 30);
        button->Name = name;
        button->Hint = name + QStringLiteral("|Кнопка ") + name;
        button->OnClick = [this](TObject* sender) { pressed << static_cast<TGraphButton*>(sender)->Name; };
        return button;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    std::unique_ptr<TForm> form;
    TNotebook* notebook = nullptr;
    TPanel* bar = nullptr;
    TDrawGrid* grid = nullptr;
    TGraphButton *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *quit = nullptr;
    QStringList pressed;
};

} // namespace

TEST_F(TabOrderTest, TabGoesThroughTheControlsThatCanTakeTheFocusInOrder)
{
    // The only window control that asks for the focus has it from the start.
    ASSERT_EQ(form->FocusedControl(), grid);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TControl* focused;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, a1},
        {Qt::Key_Tab, Qt::NoModifier, a2},
        {Qt::Key_Tab, Qt::NoModifier, quit}, // b1 lies on the page not shown
        {Qt::Key_Tab, Qt::NoModifier, grid}, // round again
        {Qt::Key_Tab, Qt::ShiftModifier, quit},
        {Qt::Key_Backtab, Qt::ShiftModifier, a2},
    };
    for (const Step& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(form->FocusedControl(), s.focused) << int(s.key);
    }
    // The control in attention names itself in the hint.
    EXPECT_EQ(TApplication::Instance().Hint(), QStringLiteral("Кнопка a2"));
    EXPECT_TRUE(a2->Focused());
    EXPECT_TRUE(pressed.isEmpty());

    // Disabled, a button is passed over; and so is the grid.
    a1->SetEnabled(false);
    grid->setEnabled(false);
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->FocusedControl(), quit);
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->FocusedControl(), a2);
}

TEST_F(TabOrderTest, AControlWhosePageIsHiddenLosesTheFocusAndTabGoesOnFromIt)
{
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(form->FocusedControl(), a2);
    Key(Qt::Key_Space);
    EXPECT_EQ(pressed, QStringList {"a2"});

    notebook->SetPageIndex(1);
    EXPECT_EQ(form->FocusedControl(), nullptr);
    EXPECT_FALSE(a2->Focused());
    EXPECT_TRUE(form->hasFocus());
    Key(Qt::Key_Space); // nobody's
    EXPECT_EQ(pressed, QStringList {"a2"});
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->FocusedControl(), b1);
    Key(Qt::Key_Return);
    EXPECT_EQ(pressed, (QStringList {"a2", "b1"}));

    // Backwards from a lost control.
    notebook->SetPageIndex(0);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form->FocusedControl(), a2);
}

TEST_F(TabOrderTest, AWindowWithoutAnOrderKeepsTheToolkitsOwn)
{
    TForm plain;
    plain.setGeometry(30, 30, 200, 100);
    auto* one = new TDrawGrid(&plain);
    one->SetBounds(0, 0, 50, 50);
    auto* two = new TDrawGrid(&plain);
    two->SetBounds(60, 0, 50, 50);
    plain.show();
    plain.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    ASSERT_TRUE(one->hasFocus());
    QTest::keyClick(plain.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(two->hasFocus());
    EXPECT_EQ(plain.FocusedControl(), nullptr);
}
