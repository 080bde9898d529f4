#include "PuzzleFixture.h"

#include "engine/ColourSort.h"

#include <algorithm>
#include <map>
#include <set>

TEST(ColourSort, TheDominantColourOfACellGivesItsBand)
{
    struct Case {
        const char* name;
        QRgb main, patch; // the patch covers a quarter of the cell
        int band;
    };
    const Case cases[] = {
        {"red", qRgb(220, 30, 20), qRgb(0, 0, 255), 0},
        {"dark red with a bright patch", qRgb(90, 10, 10), qRgb(255, 255, 255), 0},
        {"orange", qRgb(240, 140, 20), qRgb(0, 0, 0), 1},
        {"yellow", qRgb(230, 220, 40), qRgb(0, 0, 255), 2},
        {"green", qRgb(30, 200, 40), qRgb(255, 0, 0), 4},
        {"cyan", qRgb(20, 200, 210), qRgb(255, 0, 0), 6},
        {"blue", qRgb(20, 30, 220), qRgb(255, 255, 0), 8},
        {"magenta", qRgb(210, 20, 220), qRgb(0, 255, 0), 10},
        {"pale pink keeps its hue", qRgb(255, 200, 205), qRgb(0, 0, 0), 0},
        {"black", qRgb(5, 5, 5), qRgb(255, 0, 0), HueBands},
        {"near-grey, dark", qRgb(90, 100, 80), qRgb(0, 0, 255), HueBands + 1},
        {"grey", qRgb(150, 150, 150), qRgb(0, 200, 0), HueBands + 2},
        {"white", qRgb(250, 250, 245), qRgb(200, 0, 0), HueBands + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        const QRect cell(20, 10, 20, 20);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                picture.setPixel(x, y, x - cell.left() < 10 && y - cell.top() < 10 ? c.patch : c.main);
        EXPECT_EQ(DominantColour(picture, cell).Band, c.band);
    }
    // Within a band the shade orders the cells: a darker grey before a lighter one.
    QImage greys(2, 1, QImage::Format_RGB32);
    greys.setPixel(0, 0, qRgb(140, 140, 140));
    greys.setPixel(1, 0, qRgb(180, 180, 180));
    EXPECT_LT(DominantColour(greys, QRect(0, 0, 1, 1)), DominantColour(greys, QRect(1, 0, 1, 1)));
    // A cell beyond the picture has no pixels: it counts as the darkest grey, not as a fault.
    EXPECT_EQ(DominantColour(greys, QRect(10, 10, 5, 5)).Band, HueBands);
}

TEST(ColourSort, BandsAreLaidInRowsAsFarApartAsTheAreaAllows)
{
    struct Case {
        const char* name;
        std::vector<int> bands;
        QSize area;
        int cell;
        std::vector<QPoint> places;
    };
    const Case cases[] = {
        {"a square of four", {4}, {200, 200}, 50, {{0, 0}, {150, 0}, {0, 150}, {150, 150}}},
        {"one row is widest apart", {3}, {500, 100}, 50, {{0, 25}, {225, 25}, {450, 25}}},
        {"each band starts a row", {1, 1}, {168, 700}, 60, {{54, 0}, {54, 640}}},
        {"a band after a short row", {3, 2}, {168, 400}, 60, {{0, 0}, {108, 0}, {0, 170}, {0, 340}, {108, 340}}},
        {"one column beats two close ones", {3, 2}, {168, 700}, 60, {{54, 0}, {54, 160}, {54, 320}, {54, 480}, {54, 640}}},
        {"one piece in the middle", {1}, {168, 700}, 30, {{69, 335}}},
        {"nothing", {}, {168, 700}, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BandLayout(c.bands, c.area, c.cell), c.places);
    }
}

namespace {

class ColourSortInBoxTest : public PuzzleFixture {
protected:
    // Six rows of cells, each row a colour band of the sort, given out of order, with a small
    // patch of another colour in every cell and a gentle gradient across the row.
    void CutStripes()
    {
        Petals->SetLevel(lvLow);
        const int cs = list->CellSize();
        picture = TBitmap::Colour(5 * cs, 6 * cs);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const QColor base = kStripes[y / cs];
                const int shift = x / cs * 6;
                QRgb rgb = qRgb(std::min(255, base.red() + shift), std::min(255, base.green() + shift),
                                std::min(255, base.blue() + shift));
                if (x % cs < cs / 4 && y % cs < cs / 4)
                    rgb = qRgb(255, 0, 255);
                picture.SetPixel(x, y, rgb);
            }
        list->Cut(&picture);
    }

    // Where each piece lies and the box's stacking order.
    struct Layout {
        std::map<const TPiece*, QRect> bounds;
        std::vector<const TGraphicControl*> stack;
        bool operator==(const Layout&) const = default;
    };
    Layout Take() const
    {
        Layout layout;
        for (int i = 0; i < list->Count(); ++i)
            layout.bounds[list->Items(i)] = list->Items(i)->BoundsRect();
        layout.stack.assign(box->GraphicControls().begin(), box->GraphicControls().end());
        return layout;
    }

    // Row 0 blue, 1 red, 2 grey, 3 green, 4 yellow, 5 black.
    const QColor kStripes[6] = {QColor(20, 40, 200), QColor(200, 30, 20), QColor(150, 150, 150),
                                QColor(30, 180, 40), QColor(220, 210, 30), QColor(10, 10, 10)};
    // The stripes' rows in the order their bands come.
    const std::vector<int> kBandOrder = {1, 4, 3, 0, 5, 2};
};

} // namespace

TEST_F(ColourSortInBoxTest, BoxPiecesComeOutInTheirColourBandsAndTheSameBoxGivesTheSameLayout)
{
    CutStripes();
    ASSERT_EQ(list->Count(), 30);
    list->Spill(true); // turned pieces are sorted as well
    int turned = 0;
    for (int i = 0; i < list->Count(); ++i)
        turned += list->Items(i)->FOrientation != 0;
    ASSERT_GT(turned, 0);
    // Two pieces lie on the board: they stay where they are.
    TPiece* onBoard[] = {list->PieceAt(2, 2), list->PieceAt(5, 0)};
    list->FBusy = true;
    for (TPiece* p : onBoard) {
        p->SetParent(board);
        p->MoveTo(QPoint(300 + 70 * p->FCol, 400));
    }
    list->FBusy = false;
    const Layout before = Take();

    int changes = 0;
    list->FOnChange = [&](TObject*) { ++changes; };
    list->SortBoxByColour();
    list->FOnChange = nullptr;
    EXPECT_GT(changes, 0) << "the autosave would not hear of the sort";

    const Layout sorted = Take();
    const int cs = list->CellSize(), ps = list->PetalSize();
    std::map<int, std::set<int>> rowsOfStripe; // core tops of each stripe's pieces
    for (int i = 0; i < list->Count(); ++i) {
        const TPiece* p = list->Items(i);
        SCOPED_TRACE(i);
        if (p == onBoard[0] || p == onBoard[1]) {
            EXPECT_EQ(p->Parent(), board);
            EXPECT_EQ(sorted.bounds.at(p), before.bounds.at(p));
            continue;
        }
        ASSERT_EQ(p->Parent(), box);
        const QRect core(p->Left() + ps, p->Top() + ps, cs, cs);
        EXPECT_TRUE(box->ClientRect().contains(core)) << core.x() << "," << core.y();
        rowsOfStripe[p->FRow].insert(core.top());
    }
    // Band after band from the top, no row shared by two bands.
    for (std::size_t k = 0; k + 1 < kBandOrder.size(); ++k) {
        const std::set<int>& upper = rowsOfStripe[kBandOrder[k]];
        const std::set<int>& lower = rowsOfStripe[kBandOrder[k + 1]];
        ASSERT_FALSE(upper.empty());
        ASSERT_FALSE(lower.empty());
        EXPECT_LT(*upper.rbegin(), *lower.begin()) << "stripe " << kBandOrder[k] << " before stripe " << kBandOrder[k + 1];
    }
    // Spread over the box's whole height.
    EXPECT_EQ(*rowsOfStripe[kBandOrder.front()].begin(), 0);
    EXPECT_EQ(*rowsOfStripe[kBandOrder.back()].rbegin(), box->ClientHeight() - cs);

    // The same box gives the same layout and stacking, however it was shuffled.
    list->ShuffleBox();
    ASSERT_FALSE(Take() == sorted);
    list->SortBoxByColour();
    EXPECT_TRUE(Take() == sorted);
}
