#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"

#include <QApplication>

namespace {

// The main window driven by keys alone, sent through the window as the player's keys are.
class KeyboardWalkTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    QString Focused() const
    {
        const TControl* control = form->FocusedControl();
        return control ? control->Name : QString();
    }

    // The controls Tab goes through, once round, beginning with the window's icon.
    QStringList Round()
    {
        QStringList seen;
        for (int i = 0; i < 60; ++i) {
            Key(Qt::Key_Tab);
            if (seen.contains(Focused()))
                break;
            seen << Focused();
        }
        const qsizetype icon = seen.indexOf("GraphButtonIcon");
        return icon < 0 ? seen : seen.mid(icon) + seen.mid(0, icon);
    }

    // Tabs on until `name` has the focus.
    void TabTo(const QString& name)
    {
        for (int i = 0; i < 40 && Focused() != name; ++i)
            Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), name);
    }

    // The colour of a button's top-left pixel on the screen.
    static QRgb Corner(TGraphButton* button)
    {
        return button->Parent()->grab().toImage().pixel(button->BoundsRect().topLeft()) & 0xFFFFFFu;
    }
};

const QStringList kHeader {"GraphButtonIcon", "GraphButtonMinimize", "GraphButtonClose"};
const QStringList kCatalog {"DrawGridFolders", "DrawGridFiles", "GraphButtonHome", "GraphButtonUp",
                            "GraphButtonDown", "GraphButtonEnd", "GraphButtonLevelLow", "GraphButtonLevelNormal",
                            "GraphButtonLevelHigh", "ListBoxPetals"};

} // namespace

TEST_F(KeyboardWalkTest, TabReachesEveryControlOfThePageShownLeftToRightTopToBottom)
{
    // The thumbnails have the keys from the start.
    EXPECT_EQ(Focused(), "DrawGridFiles");
    const QStringList setupBar {"GraphButtonGame", "GraphButtonLoad", "GraphButtonQuit"};
    EXPECT_EQ(Round(), kHeader + kCatalog + setupBar);

    TabTo("DrawGridFiles");
    Key(Qt::Key_Return); // a game
    ASSERT_EQ(form->NotebookGame->PageIndex(), 1);
    const QStringList gameBar {"GraphButtonReset",     "GraphButtonSpill",       "GraphButtonShuffleBox",
                               "GraphButtonSetup",     "GraphButtonThumbnail",   "GraphButtonGridbubbles",
                               "GraphButtonRotate",    "GraphButtonEdges",       "GraphButtonSortByColour",
                               "GraphButtonFaintPicture", "GraphButtonQuit"};
    EXPECT_EQ(Round(), kHeader + gameBar);

    Key(Qt::Key_F10); // a game held: "Продолжить игру" and "Сохранить игру" join in
    const QStringList heldBar {"GraphButtonGame", "GraphButtonContinue", "GraphButtonLoad", "GraphButtonSave",
                               "GraphButtonQuit"};
    EXPECT_EQ(Round(), kHeader + kCatalog + heldBar);
    // Shift+Tab goes the other way.
    TabTo("GraphButtonGame");
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "ListBoxPetals");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "GraphButtonLevelHigh");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(KeyboardWalkTest, AGameIsChosenStartedPlayedAndContinuedWithTheKeysAlone)
{
    // The theme, then the second picture: down, left, right.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "DrawGridFolders");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    EXPECT_EQ(form->Catalog().DrawGridFiles()->Row(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(form->Catalog().DrawGridFiles()->Row(), 1);
    const QString picture = form->Catalog().HighlightedPicture();
    ASSERT_FALSE(picture.isEmpty());

    // The middle level, and the third petal shape on every edge.
    TabTo("GraphButtonLevelNormal");
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->GraphButtonLevelNormal->Checked());
    EXPECT_FALSE(form->GraphButtonLevelLow->Checked());
    TabTo("ListBoxPetals");
    Key(Qt::Key_Right); // the second column: LOW3, LOW4, LOW5
    EXPECT_EQ(Petals->FSelected, 3);

    // "Загрузить": cut at 45-pixel cells, 3 x 2 pieces either picture.
    TabTo("GraphButtonGame");
    EXPECT_EQ(Corner(form->GraphButtonGame), clAqua.rgb() & 0xFFFFFFu);
    Key(Qt::Key_Return);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_EQ(form->Session().ImageFile(), picture);
    EXPECT_EQ(Petals->FLevel, lvNormal);
    ASSERT_EQ(PuzzleList->Count(), 6);
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const TPiece* p = PuzzleList->Items(i);
        for (int id : {p->FPetalTop, p->FPetalRight, p->FPetalBottom, p->FPetalLeft})
            EXPECT_TRUE(id == 0 || std::abs(id) == 3) << id;
    }
    // Nothing is framed on the new page until Tab, which starts from where the focus was.
    EXPECT_EQ(Focused(), QString());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "GraphButtonReset");
    EXPECT_EQ(Corner(form->GraphButtonReset), clAqua.rgb() & 0xFFFFFFu);

    // The hot keys work wherever the focus is; "Рассыпать" from its button.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->PanelImage->isEnabled());
    Key(Qt::Key_F10);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
    TabTo("GraphButtonContinue");
    Key(Qt::Key_Return);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_TRUE(form->PanelImage->isEnabled());
    EXPECT_EQ(PuzzleList->Count(), 6);
    Key(Qt::Key_X, Qt::AltModifier); // answered "Нет"
    EXPECT_EQ(dialogs->questions, QStringList {QStringLiteral("Вы хотите покинуть Qarvelo?")});

    // A mouse press takes the frame away; the button keeps the focus.
    TabTo("GraphButtonSpill");
    const QPoint board = form->PanelImage->rect().center();
    QTest::mousePress(form->PanelImage, Qt::LeftButton, {}, board);
    QTest::mouseRelease(form->PanelImage, Qt::LeftButton, {}, board);
    EXPECT_EQ(Focused(), "GraphButtonSpill");
    EXPECT_NE(Corner(form->GraphButtonSpill), clAqua.rgb() & 0xFFFFFFu);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
