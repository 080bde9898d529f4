#include "PlayerDataFixture.h"

#include "app/BoxSpacer.h"
#include "app/Settings.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"

#include <QScreen>

#include <map>

TEST(BoxWidthRange, TheBoxWidensOnlyAsFarAsTheGridItsFrameAndAMarginLeaveRoom)
{
    struct Case {
        const char* name;
        int page, picture, petal;
        int widest;
    };
    // 1912: the game page of a 1920 x 1080 screen; a spacer of 3, a box of at least 168.
    const Case cases[] = {
        {"no picture yet", 1912, 0, 10, 1912 - 3 - 24},
        {"a small picture at HIGH", 1912, 720, 10, 1912 - 3 - (720 + 24)},
        {"a small picture at LOW", 1912, 720, 20, 1912 - 3 - (720 + 44)},
        {"a picture fitted to the board leaves a few pixels", 1912, 1710, 10, 175},
        {"a picture as wide as the board's room", 1912, 1737, 10, 168},
        {"a screen too small to widen", 250, 60, 20, 168},
        {"a page narrower than the box itself", 100, 60, 20, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBoxWidthRange range = BoxWidthRange(168, c.page, 3, c.picture, c.petal);
        EXPECT_EQ(range.Min, 168);
        EXPECT_EQ(range.Max, c.widest);
        EXPECT_EQ(range.Clamp(100), 168);
        EXPECT_EQ(range.Clamp(100000), c.widest);
        if (c.widest == 168)
            continue;
        // At the widest box the grid is centred with a frame and a petal's depth to spare on either side.
        const int board = c.page - 3 - c.widest;
        const int originX = board / 2 - c.picture / 2;
        EXPECT_EQ(originX - 1 - c.petal, 1) << "left of the frame";
        EXPECT_EQ(board - 1 - (originX + c.picture + c.petal), 1) << "right of the frame";
    }
}

namespace {

class BoxSpacerTest : public PlayerDataFixture {
protected:
    // Presses the spacer, drags it to the screen column `toX` and lets go, as the player does.
    void DragSpacerTo(int toX)
    {
        TPanel* spacer = form->PanelBorder;
        const int y = spacer->height() / 2;
        QTest::mouseMove(spacer, QPoint(1, y));
        QTest::mousePress(spacer, Qt::LeftButton, Qt::NoModifier, QPoint(1, y));
        // In steps: the spacer moves under the pointer as the box follows it.
        const int fromX = spacer->mapToGlobal(QPoint(1, y)).x();
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(spacer, spacer->mapFromGlobal(QPoint(fromX + (toX - fromX) * step / 4, 0)) + QPoint(0, y));
        QTest::mouseRelease(spacer, Qt::LeftButton, Qt::NoModifier,
                            spacer->mapFromGlobal(QPoint(toX, 0)) + QPoint(0, y));
    }

    int SpacerX() const { return form->PanelBorder->mapToGlobal(QPoint(1, 0)).x(); }
    QSize Screen() const { return form->screen()->size(); }
    std::optional<int> SavedWidth() const { return TSettings(data.path()).BoxWidth(Screen()); }

    // The board's origin as the grid is centred on it.
    QPoint Centred() const
    {
        const TBitmap& picture = form->ImageGame->Picture();
        return QPoint(form->PanelImage->width() / 2 - picture.Width() / 2,
                      form->PanelImage->height() / 2 - picture.Height() / 2);
    }
};

} // namespace

TEST_F(BoxSpacerTest, DraggingTheSpacerWidensAndNarrowsTheBoxWithinItsLimitsAndADoubleClickGivesBackTheNarrowest)
{
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    ASSERT_EQ(PuzzleList->Count(), 16);
    ASSERT_EQ(form->PanelBox->width(), 168);
    // A horizontal resize arrow and a hint over the spacer.
    QTest::mouseMove(form->PanelBorder, QPoint(1, 50));
    EXPECT_EQ(form->PanelBorder->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_FALSE(TApplication::Instance().Hint().isEmpty());
    EXPECT_FALSE(SavedWidth().has_value());

    DragSpacerTo(SpacerX() - 200);
    EXPECT_EQ(form->PanelBox->width(), 368);
    EXPECT_EQ(SavedWidth(), 368);
    EXPECT_EQ(PuzzleList->FOrigin, Centred());

    // As far as the grid leaves room: 240 px of LOW pieces, a frame and 20 px of margin each side.
    const int page = form->NotebookGame->Page(1)->width();
    DragSpacerTo(5);
    EXPECT_EQ(form->PanelBox->width(), page - 3 - (240 + 2 * 22));
    EXPECT_EQ(PuzzleList->FOrigin.x(), 22);
    EXPECT_EQ(SavedWidth(), form->PanelBox->width());

    DragSpacerTo(form->width() - 10);
    EXPECT_EQ(form->PanelBox->width(), 168);
    EXPECT_EQ(SavedWidth(), 168);

    DragSpacerTo(SpacerX() - 100);
    ASSERT_EQ(form->PanelBox->width(), 268);
    // Press, release, double click and release, as the window gets them.
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       form->mapFromGlobal(form->PanelBorder->mapToGlobal(QPoint(1, 50))));
    EXPECT_EQ(form->PanelBox->width(), 168);
    EXPECT_EQ(SavedWidth(), 168);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(BoxSpacerTest, PiecesKeepTheirCellsOnTheBoardAndTheirPlacesInTheBoxOrComeInsideIt)
{
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    ASSERT_EQ(PuzzleList->Count(), 16);
    // Three pieces on the board: two at home, one on another cell, turned.
    PuzzleList->FBusy = true;
    const int cs = PuzzleList->CellSize(), ps = PuzzleList->PetalSize();
    auto cellOf = [&](const TPiece* p) {
        return QPoint((p->Left() + ps - PuzzleList->FOrigin.x()) / cs, (p->Top() + ps - PuzzleList->FOrigin.y()) / cs);
    };
    auto layAt = [&](TPiece* p, QPoint cell, int orientation) {
        p->SetParent(form->PanelImage);
        p->SetOrientation(static_cast<std::uint8_t>(orientation));
        p->SetBounds(PuzzleList->FOrigin.x() + cell.x() * cs - ps, PuzzleList->FOrigin.y() + cell.y() * cs - ps,
                     p->Width(), p->Height());
    };
    layAt(PuzzleList->PieceAt(0, 0), QPoint(0, 0), 0);
    layAt(PuzzleList->PieceAt(3, 3), QPoint(3, 3), 0);
    layAt(PuzzleList->PieceAt(1, 2), QPoint(0, 3), 1);
    PuzzleList->FBusy = false;
    // A box piece at the box's left edge and one at its right edge.
    PuzzleList->PieceAt(0, 1)->MoveTo(QPoint(-ps, 100));
    PuzzleList->PieceAt(0, 2)->MoveTo(QPoint(168 - cs - ps, 300));

    std::map<const TPiece*, QPoint> onScreen, cells;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const TPiece* p = PuzzleList->Items(i);
        if (p->Parent() == form->PanelBox)
            onScreen[p] = p->ClientToScreen(QPoint(0, 0));
        else
            cells[p] = cellOf(p);
    }
    ASSERT_EQ(cells.size(), 3u);

    auto expectBoardKept = [&] {
        EXPECT_EQ(PuzzleList->FOrigin, Centred());
        for (const auto& [p, cell] : cells) {
            EXPECT_EQ(p->Parent(), form->PanelImage);
            EXPECT_EQ(cellOf(p), cell);
            EXPECT_EQ((p->Left() + ps - PuzzleList->FOrigin.x()) % cs, 0);
        }
        EXPECT_TRUE(PuzzleList->PieceAt(0, 0)->IsInPlace());
        EXPECT_TRUE(PuzzleList->PieceAt(3, 3)->IsInPlace());
    };

    form->BoxSpacer().SetWidth(450);
    ASSERT_EQ(form->PanelBox->width(), 450);
    expectBoardKept();
    for (const auto& [p, at] : onScreen)
        EXPECT_EQ(p->ClientToScreen(QPoint(0, 0)), at) << p->FRow << "," << p->FCol;

    // The new room lies on the box's left: a piece dropped there stays there.
    TPiece* moved = PuzzleList->PieceAt(2, 2);
    moved->MoveTo(QPoint(10, 500));
    const QPoint movedAt = moved->ClientToScreen(QPoint(0, 0));

    form->BoxSpacer().SetWidth(168);
    ASSERT_EQ(form->PanelBox->width(), 168);
    expectBoardKept();
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const TPiece* p = PuzzleList->Items(i);
        if (p->Parent() != form->PanelBox)
            continue;
        SCOPED_TRACE(i);
        // The core inside the box, where the box's rules keep it.
        EXPECT_GE(p->Left(), -ps);
        EXPECT_LE(p->Left() + ps + cs, 168);
        if (p != moved) {
            EXPECT_EQ(p->ClientToScreen(QPoint(0, 0)), onScreen[p]);
        }
    }
    // The piece the box no longer covers is moved just inside it, at the same height.
    EXPECT_EQ(moved->Left(), -ps);
    EXPECT_EQ(moved->ClientToScreen(QPoint(0, 0)).y(), movedAt.y());
}

TEST_F(BoxSpacerTest, ASpillAndAShuffleSpreadOverTheWholeWiderBox)
{
    OpenPicture("sea/c.bmp");
    form->BoxSpacer().SetWidth(500);
    ASSERT_EQ(form->PanelBox->width(), 500);
    const int ps = PuzzleList->PetalSize();
    auto leftmostCore = [&] {
        int left = 10000;
        for (int i = 0; i < PuzzleList->Count(); ++i)
            if (PuzzleList->Items(i)->Parent() == form->PanelBox)
                left = std::min(left, PuzzleList->Items(i)->Left() + ps);
        return left;
    };
    Key(Qt::Key_F3);
    EXPECT_LT(leftmostCore(), 500 - 168);
    Key(Qt::Key_F4);
    EXPECT_LT(leftmostCore(), 500 - 168);
}

TEST_F(BoxSpacerTest, TheWidthComesBackAtTheNextStartForThisScreenSizeOnly)
{
    OpenPicture("sea/c.bmp");
    form->BoxSpacer().SetWidth(300); // not the player's choice: not kept
    EXPECT_FALSE(SavedWidth().has_value());
    form->BoxSpacer().SetWidth(168);
    DragSpacerTo(SpacerX() - 150);
    ASSERT_EQ(form->PanelBox->width(), 318);
    Restart();
    EXPECT_EQ(form->PanelBox->width(), 318);
    OpenPicture("sea/c.bmp");
    EXPECT_EQ(form->PanelBox->width(), 318);

    // A width chosen on a screen of another size is not this screen's.
    ASSERT_TRUE(QFile::remove(TSettings::FileNameIn(data.path())));
    TSettings(data.path()).SetBoxWidth(Screen() + QSize(100, 0), 500);
    Restart();
    EXPECT_EQ(form->PanelBox->width(), 168);
    OpenPicture("sea/c.bmp");
    EXPECT_EQ(form->PanelBox->width(), 168);
}

TEST_F(BoxSpacerTest, ANewPictureIsFittedAsWithTheNarrowestBoxWhichGivesWayToItAndComesBackAfter)
{
    WritePicture("sea/wide.bmp", QSize(900, 200), Qt::darkBlue);
    OpenPicture("sea/wide.bmp");
    ASSERT_EQ(form->PanelBox->width(), 168);
    const QSize fittedNarrow(form->ImageGame->Picture().Width(), form->ImageGame->Picture().Height());
    ASSERT_FALSE(form->Session().ScaledFit().isEmpty()) << "the picture must fill the board for this test";

    OpenPicture("sea/c.bmp");
    DragSpacerTo(SpacerX() - 250);
    ASSERT_EQ(form->PanelBox->width(), 418);

    OpenPicture("sea/wide.bmp");
    EXPECT_EQ(QSize(form->ImageGame->Picture().Width(), form->ImageGame->Picture().Height()), fittedNarrow);
    EXPECT_EQ(form->PanelBox->width(), form->BoxSpacer().Range().Max);
    EXPECT_LT(form->PanelBox->width(), 418);
    EXPECT_EQ(PuzzleList->FOrigin, Centred());
    EXPECT_GE(PuzzleList->FOrigin.x() - 1, 1) << "the grid's frame is off the board";

    OpenPicture("sea/c.bmp");
    EXPECT_EQ(form->PanelBox->width(), 418);
    EXPECT_EQ(SavedWidth(), 418);
}
