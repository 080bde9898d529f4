/*
 * Drives the picture catalogue of the main form the way a player does and checks what its two
 * grids then hold. A test writes a theme list and preview pictures to disk, shows the form, which
 * lists the first theme, then sends clicks, keys or resizes. The results are read back from the
 * catalogue: FirstFile is the list index of the picture in the top row, and adding the grid's Row
 * to it gives the highlighted picture. Files must be on disk before the form is shown, and error
 * texts collect in errors.
 */
#include "SetupPageFixture.h"

#include "gui/ScreenColours.h"
#include "gui/WindowParts.h"
#include "toolkit/Panel.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <sys/stat.h>

#include <functional>

namespace {

class CatalogTest : public SetupPageFixture {
protected:
    // Goes through form on each call, so a reference kept from here must not be used after
    // form.reset().
    TCatalog& Catalog() const { return form->Catalog(); }

    // One theme of `count` pictures, shown with a picture grid of `rows` rows.
    void ShowTheme(int count, int rows)
    {
        WriteList("sea=Море\r\n");
        WritePictures("sea", count);
        ShowForm();
        // The grid needs 94 pixels for a row plus 2 pixels of frame at top and bottom: four rows
        // take 4 + 376 = 380.
        SetHeightOf(Catalog().DrawGridFiles(), 4 + 94 * rows);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Catalog().DrawGridFiles()->RowCount(), rows);
    }

    QStringList FileNames() const
    {
        QStringList names;
        for (const auto& file : Catalog().ThumbFiles())
            names << QFileInfo(file.Path).fileName();
        return names;
    }

    // For comparing without regard to the order of listing. A set merges duplicates, so tests that
    // use it check the size of a list as well.
    QSet<QString> NameSet() const
    {
        // The named copy is needed: begin() and end() must come from the same list, and each call
        // of FileNames() builds a new one.
        const QStringList names = FileNames();
        return QSet<QString>(names.begin(), names.end());
    }

    // Gives -1 for a name that is not listed, so callers assert the result before using it as an
    // index.
    int IndexOf(const QString& name) const
    {
        return static_cast<int>(FileNames().indexOf(name));
    }

    // A theme cell as the theme grid's handler draws it, on its own.
    QImage ThemeCell(int row, TGridDrawState state)
    {
        QImage image(200, 28, QImage::Format_RGB32);
        // The black ground is a known start: a pixel that is still black shows that the handler
        // did not paint there.
        image.fill(Qt::black);
        QPainter painter(&image);
        // The row goes to the handler unchecked by the grid, which lets a test ask for a row that
        // has no theme.
        Catalog().DrawGridFoldersDrawCell(Catalog().DrawGridFolders(), painter, 0, row, image.rect(), state);
        return image;
    }

    // Centre of a row of a grid, in the grid's coordinates.
    static QPoint RowCentre(TDrawGrid* grid, int row) { return grid->CellRect(0, row).center(); }

    static void Key(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }
};

} // namespace

TEST_F(CatalogTest, StartUpListsTheFirstThemeBesideItsPictures)
{
    WriteList("sea=Море\r\nsky=Небо\r\n");
    WritePictures("sea", 3);
    WritePictures("sky", 2);
    ShowForm();

    EXPECT_EQ(Catalog().Themes(), (QStringList {"sea=Море", "sky=Небо"}));
    EXPECT_EQ(Catalog().DrawGridFolders()->RowCount(), 2);
    EXPECT_EQ(Catalog().DrawGridFolders()->Row(), 0);
    // Both sizes are asserted first because the loop below uses one index for both lists.
    ASSERT_EQ(Catalog().ThumbFiles().size(), 3u);
    ASSERT_EQ(Catalog().PictureFiles().size(), 3);
    // The two lists run in parallel: at the same index stand the small preview under FDataDir and
    // the full picture of the same name under FPictDir. HighlightedPicture depends on this
    // pairing.
    for (std::size_t i = 0; i < Catalog().ThumbFiles().size(); ++i) {
        const QString name = QFileInfo(Catalog().ThumbFiles()[i].Path).fileName();
        EXPECT_EQ(Catalog().ThumbFiles()[i].Path, form->FDataDir + "sea/" + name);
        EXPECT_EQ(Catalog().PictureFiles()[static_cast<int>(i)], form->FPictDir + "sea/" + name);
    }
    EXPECT_EQ(NameSet(), (QSet<QString> {"p00.bmp", "p01.bmp", "p02.bmp"}));
    EXPECT_EQ(Catalog().FirstFile(), 0);

    // Right to left: paging buttons, picture grid, spacer, theme grid.
    EXPECT_EQ(Catalog().DrawGridFiles()->width(), 140);
    // The column fills the width inside the frame: 140 - 2 * 2 = 136.
    EXPECT_EQ(Catalog().DrawGridFiles()->ColWidths(0), 136);
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the first one past
    // it, and the neighbours touch without a gap.
    EXPECT_EQ(Catalog().DrawGridFiles()->geometry().right() + 1, Part<TPanel>(*form, "PanelListButtons")->geometry().left());
    EXPECT_EQ(Catalog().PanelFoldersOffset()->width(), 3);
    // 1 for the inclusive right edge and 3 for the spacer between the grids.
    EXPECT_EQ(Catalog().DrawGridFolders()->geometry().right() + 4, Catalog().DrawGridFiles()->geometry().left());
    EXPECT_EQ(Catalog().DrawGridFolders()->ColWidths(0), Catalog().DrawGridFolders()->width() - 4);
    EXPECT_EQ(Catalog().DrawGridFolders()->DefaultRowHeight(), 28);
    EXPECT_EQ(Catalog().DrawGridFolders()->Cursor, crHandPoint);
    EXPECT_EQ(Catalog().DrawGridFiles()->Cursor, crHandPoint);
    EXPECT_EQ(Catalog().DrawGridFolders()->Hint, QStringLiteral("Выбор тематик картинок"));
    EXPECT_EQ(Catalog().DrawGridFiles()->Hint,
              QStringLiteral("Выбор картинок. Двойной щелчок — загрузить картинку и начать игру"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CatalogTest, PagingMovesTheFirstPictureAPageAtATime)
{
    ShowTheme(25, 4);
    // A row other than 0 is highlighted, so that a paging step that reset the highlight would show
    // up at the end.
    Catalog().DrawGridFiles()->SetRow(2);
    std::vector<int> firsts;
    for (int i = 0; i < 7; ++i) {
        ClickButton(form->GraphButtonDown);
        firsts.push_back(Catalog().FirstFile());
    }
    // The furthest first picture is 25 - 4 = 21, which keeps the last page full. A step from 20
    // would reach 24 and is held at 21, and a further click changes nothing.
    EXPECT_EQ(firsts, (std::vector<int> {4, 8, 12, 16, 20, 21, 21}));
    ClickButton(form->GraphButtonHome);
    EXPECT_EQ(Catalog().FirstFile(), 0);
    ClickButton(form->GraphButtonEnd);
    EXPECT_EQ(Catalog().FirstFile(), 21);
    firsts.clear();
    for (int i = 0; i < 6; ++i) {
        ClickButton(form->GraphButtonUp);
        firsts.push_back(Catalog().FirstFile());
    }
    // Going up subtracts whole pages from 21, so the pages do not line up with those on the way
    // down. The last step, 1 - 4, is held at 0.
    EXPECT_EQ(firsts, (std::vector<int> {17, 13, 9, 5, 1, 0}));
    ClickButton(form->GraphButtonEnd);
    ClickButton(form->GraphButtonHome);
    EXPECT_EQ(Catalog().FirstFile(), 0);
    // The highlight stays on its row of the screen while the pictures move under it.
    EXPECT_EQ(Catalog().DrawGridFiles()->Row(), 2);

    // A taller grid after paging to the end keeps the first picture and shows empty rows.
    ClickButton(form->GraphButtonEnd);
    SetHeightOf(Catalog().DrawGridFiles(), 4 + 94 * 6);
    EXPECT_EQ(Catalog().FirstFile(), 21);
    // Row 2 below first picture 21 is index 23. The last picture, 24, is in row 3, so rows 4 and 5
    // are empty.
    EXPECT_EQ(Catalog().HighlightedPicture(), Catalog().PictureFiles()[23]);
    Catalog().DrawGridFiles()->SetRow(5);
    // 21 + 5 = 26 lies past the last index, 24, and an index outside the list gives an empty path.
    EXPECT_EQ(Catalog().HighlightedPicture(), QString());
}

TEST_F(CatalogTest, ShortListsDoNotPage)
{
    // No pictures, fewer than a page, and exactly one page. For two pictures the furthest first
    // picture works out as 2 - 4 = -2 and must be held at 0.
    for (int count : {0, 2, 4}) {
        SCOPED_TRACE(count);
        // The old form goes before the folder it listed, and the folder is then removed so that a
        // pass sees only its own pictures.
        form.reset();
        QDir(root.filePath("Data/sea")).removeRecursively();
        ShowTheme(count, 4);
        ASSERT_EQ(static_cast<int>(Catalog().ThumbFiles().size()), count);
        for (TGraphButton* button : {form->GraphButtonDown, form->GraphButtonEnd, form->GraphButtonUp,
                                     form->GraphButtonHome}) {
            ClickButton(button);
            EXPECT_EQ(Catalog().FirstFile(), 0) << button->Name.toStdString();
        }
    }
}

// The row count is the inner height divided by 94, rounded down but at least 1. The rows then
// share the whole inner height: at height 285 the inner 281 pixels give 2 rows of 140, with one
// pixel left over.
TEST_F(CatalogTest, RowsAreWhole94PixelRowsOfThePictureGrid)
{
    ShowTheme(3, 1);
    struct Case {
        int height;
        int rows;
        int rowHeight;
    };
    // The 93 extra pixels are the most that fit without another row, so they test the rounding.
    // Heights 97 and 60 have less than 94 pixels inside and still give one row, shrunk to 93 and
    // 56.
    const Case cases[] = {
        {4 + 94 * 1, 1, 94},
        {4 + 94 * 2, 2, 94},
        {4 + 94 * 3, 3, 94},
        {4 + 94 * 5, 5, 94},
        {4 + 94 * 1 + 93, 1, 187},
        {4 + 94 * 2 + 93, 2, 94 + 46},
        {4 + 94 * 3 + 93, 3, 94 + 31},
        {97, 1, 93},
        {60, 1, 56},
    };
    for (const Case& c : cases) {
        SetHeightOf(Catalog().DrawGridFiles(), c.height);
        EXPECT_EQ(Catalog().DrawGridFiles()->RowCount(), c.rows) << c.height;
        EXPECT_EQ(Catalog().DrawGridFiles()->DefaultRowHeight(), c.rowHeight) << c.height;
    }
}

TEST_F(CatalogTest, ThumbnailsAreCentredAndAnUnreadablePreviewShowsOnlyTheBackground)
{
    WriteList("sea=Море\r\n");
    WritePicture("sea", "red.bmp", QColor(200, 0, 0));
    root.mkpath("Pict/sea");
    QFile bad(root.filePath("Data/sea/bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    QImage image(63, 45, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 200));
    QByteArray bytes;
    {
        // The inner scope ends the buffer before the bytes it wrote are read.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
    }
    // The first half still holds the whole BMP header, so the file looks like a picture until its
    // pixel data runs out.
    bad.write(bytes.left(bytes.size() / 2)); // cut in half
    // Closing flushes the data to disk before the form reads the folder.
    bad.close();
    ShowForm();
    SetHeightOf(Catalog().DrawGridFiles(), 4 + 94 * 3);

    // The order of listing is not assumed, so the rows are looked up. With FirstFile at 0 a list
    // index is also the row on the screen.
    const int red = IndexOf("red.bmp");
    const int broken = IndexOf("bad.bmp");
    ASSERT_GE(red, 0);
    ASSERT_GE(broken, 0);
    // The highlight makes the area around the thumbnail differ from plain background, so the edges
    // can be told apart.
    Catalog().DrawGridFiles()->SetRow(red);
    const QImage shot = Grab(Catalog().DrawGridFiles());
    // Rows start inside the 2-pixel frame; a 126 x 90 thumbnail sits 5 pixels in and 2 down.
    auto cell = [](int row) { return QRect(2, 2 + 94 * row, 136, 94); };
    // Centring in a 136 x 94 cell gives (136 - 126) / 2 = 5 and (94 - 90) / 2 = 2.
    const QRect thumb = QRect(cell(red).topLeft() + QPoint(5, 2), QSize(126, 90));
    // Opposite corners together with the pixels just outside them catch a thumbnail that is
    // shifted or sized wrongly by a single pixel.
    for (QPoint p : {thumb.topLeft(), thumb.bottomRight(), thumb.center()})
        EXPECT_EQ(shot.pixel(p), qRgb(200, 0, 0));
    EXPECT_EQ(shot.pixel(thumb.topLeft() - QPoint(1, 0)), kHighlight);
    EXPECT_EQ(shot.pixel(thumb.bottomRight() + QPoint(1, 1)), kHighlight);
    EXPECT_EQ(shot.pixel(cell(red).topLeft()), kAqua);
    EXPECT_EQ(shot.pixel(cell(red).bottomRight()), kAqua);

    // The broken preview's row is plain background, every pixel of it, and nobody is told.
    for (int y = cell(broken).top(); y <= cell(broken).bottom(); ++y)
        for (int x = cell(broken).left(); x <= cell(broken).right(); ++x)
            ASSERT_EQ(shot.pixel(x, y), kArea) << x << "," << y;
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The good preview's thumbnail stays cached; the broken one is tried again next time.
    EXPECT_TRUE(Catalog().ThumbFiles()[red].Thumb);
    EXPECT_FALSE(Catalog().ThumbFiles()[broken].Thumb);
    EXPECT_EQ(Catalog().ThumbFiles()[red].Thumb->Width(), 126);
    EXPECT_EQ(Catalog().ThumbFiles()[red].Thumb->Height(), 90);
    // Dropping the thumbnails keeps the list entries, so the pictures can be drawn again without
    // reading the folder anew.
    Catalog().FreeThumbnails();
    EXPECT_FALSE(Catalog().ThumbFiles()[red].Thumb);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 2u);
}

// The suffix counts in either case, but the name alone is not enough: the entry must also be a
// visible file that exists.
TEST_F(CatalogTest, OnlyVisibleBmpFilesAreListed)
{
    WriteList("sea=Море\r\n");
    WritePicture("sea", "a.bmp", Qt::red);
    WritePicture("sea", "UPPER.BMP", Qt::green);
    WritePicture("sea", ".hidden.bmp", Qt::blue);
    WritePicture("sea", "other.png", Qt::blue);
    root.mkpath("Data/sea/folder.bmp");
    // A named pipe with a fitting name: opening one to read would block until a writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("Data/sea/pipe.bmp")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root.filePath("Data/sea/nowhere"), root.filePath("Data/sea/dangling.bmp")));
    ShowForm();
    EXPECT_EQ(NameSet(), (QSet<QString> {"a.bmp", "UPPER.BMP"}));
    // The set above would hide a file listed twice; the count does not.
    EXPECT_EQ(Catalog().PictureFiles().size(), 2);
}

// Folder names are matched without regard to case, and the first matching line supplies the title.
// Row 1, "SEA=Океан", is therefore drawn as "Море".
TEST_F(CatalogTest, DuplicateFoldersShowTheTitleOfTheFirst)
{
    WriteList("sea=Море\r\nSEA=Океан\r\nsky=Небо\r\n");
    ShowForm();
    const QImage first = ThemeCell(0, 0);
    EXPECT_EQ(ThemeCell(1, 0), first);
    // Shows that different titles do give different images, without which the equality above would
    // prove nothing.
    EXPECT_NE(ThemeCell(2, 0), first);
    // Highlighted: the highlight fill inside an aqua frame.
    const QImage highlighted = ThemeCell(0, gdSelected);
    EXPECT_EQ(highlighted.pixel(0, 0), kAqua);
    EXPECT_EQ(highlighted.pixel(199, 27), kAqua);
    EXPECT_EQ(highlighted.pixel(1, 1), kHighlight);
    EXPECT_EQ(first.pixel(0, 0), kArea);
    // A row without a line is left as it was.
    EXPECT_EQ(ThemeCell(7, gdSelected).pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(CatalogTest, ClickingAThemeListsItAnewFromItsFirstPicture)
{
    WriteList("sea=Море\r\nsky=Небо\r\n");
    WritePictures("sea", 9);
    WritePictures("sky", 3);
    ShowForm();
    // Two rows, so one click on the Down button moves the first picture to 2.
    SetHeightOf(Catalog().DrawGridFiles(), 4 + 94 * 2);
    TDrawGrid* themes = Catalog().DrawGridFolders();

    QTest::mouseClick(themes, Qt::LeftButton, {}, RowCentre(themes, 1));
    EXPECT_EQ(themes->Row(), 1);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 3u);
    EXPECT_TRUE(Catalog().PictureFiles()[0].startsWith(form->FPictDir + "sky/"));

    QTest::mouseClick(themes, Qt::LeftButton, {}, RowCentre(themes, 0));
    EXPECT_EQ(Catalog().ThumbFiles().size(), 9u);
    ClickButton(form->GraphButtonDown);
    // Painting at once, not at some later turn of the event loop, gives picture 2 its thumbnail.
    // The check after the next click needs one that can be lost.
    Catalog().DrawGridFiles()->repaint();
    ASSERT_EQ(Catalog().FirstFile(), 2);
    ASSERT_TRUE(Catalog().ThumbFiles()[2].Thumb);
    // The same theme again: listed anew, thumbnails dropped, back to the first picture.
    QTest::mouseClick(themes, Qt::LeftButton, {}, RowCentre(themes, 0));
    EXPECT_EQ(Catalog().FirstFile(), 0);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 9u);
    EXPECT_FALSE(Catalog().ThumbFiles()[2].Thumb);

    // The keyboard moves the current theme and lists it; a press below the last row does nothing.
    Key(themes, Qt::Key_Down);
    EXPECT_EQ(themes->Row(), 1);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 3u);
    Key(themes, Qt::Key_Home);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 9u);
    QTest::mouseClick(themes, Qt::LeftButton, {}, RowCentre(themes, 5));
    EXPECT_EQ(themes->Row(), 0);
    EXPECT_EQ(Catalog().ThumbFiles().size(), 9u);
}

TEST_F(CatalogTest, ManyThemesScrollWithTheCurrentRow)
{
    QByteArray list;
    for (int i = 0; i < 40; ++i)
        list += QStringLiteral("t%1=Тема %1\r\n").arg(i).toUtf8();
    WriteList(list);
    ShowForm();
    TDrawGrid* themes = Catalog().DrawGridFolders();
    // The rest of the test means something only if the themes do not all fit.
    ASSERT_LT(themes->VisibleRowCount(), 40);
    EXPECT_TRUE(themes->ScrollBarVisible());
    themes->setFocus();
    Key(themes, Qt::Key_End);
    EXPECT_EQ(themes->Row(), 39);
    // The last theme sits in the bottom row. With 10 visible rows, say, the top one would be 40 -
    // 10 = 30.
    EXPECT_EQ(themes->TopRow(), 40 - themes->VisibleRowCount());
    Key(themes, Qt::Key_PageUp);
    // A page is the full number of visible rows: with 10 of them 39 becomes 29, one above the old
    // top row, and the grid scrolls just far enough to show it at the top.
    EXPECT_EQ(themes->Row(), 39 - themes->VisibleRowCount());
    EXPECT_EQ(themes->TopRow(), themes->Row());
    // Enough room for all rows: no scroll bar.
    SetHeightOf(themes, 4 + 28 * 40);
    EXPECT_FALSE(themes->ScrollBarVisible());
    // Once all rows fit, the top row goes back to 0 although the current row is further down.
    EXPECT_EQ(themes->TopRow(), 0);
}

TEST_F(CatalogTest, ArrowKeysInThePictureGridStayOnTheScreen)
{
    ShowTheme(25, 4);
    TDrawGrid* files = Catalog().DrawGridFiles();
    QTest::mouseClick(files, Qt::LeftButton, {}, RowCentre(files, 1));
    EXPECT_TRUE(files->hasFocus());
    EXPECT_EQ(files->Row(), 1);
    // Starting from the second page leaves room to page both ways, so a key that wrongly turned
    // the page would change FirstFile.
    ClickButton(form->GraphButtonDown);
    ASSERT_EQ(Catalog().FirstFile(), 4);
    struct Step {
        Qt::Key key;
        int row;
    };
    // The steps run on from row 1, each from where the last one ended. Both arrows stop at the
    // edge, and the page keys cover the four rows on the screen, not the list.
    const Step steps[] = {
        {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_Home, 0},
        {Qt::Key_Up, 0},   {Qt::Key_End, 3},  {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 3},
    };
    for (const Step& s : steps) {
        Key(files, s.key);
        EXPECT_EQ(files->Row(), s.row) << s.key;
        EXPECT_EQ(Catalog().FirstFile(), 4);
        EXPECT_EQ(files->TopRow(), 0);
    }
    // First picture 4 plus row 3.
    EXPECT_EQ(Catalog().HighlightedPicture(), Catalog().PictureFiles()[7]);
}

TEST_F(CatalogTest, LeftAndRightGoThroughEveryPictureTurningThePageAtTheScreensEdge)
{
    ShowTheme(25, 4);
    TDrawGrid* files = Catalog().DrawGridFiles();
    files->setFocus();
    struct Step {
        // A function and not a key code, because some steps click a button.
        std::function<void()> act;
        int first, row;
    };
    // The inner lambda copies k and files, since it runs after the call that made it has returned.
    auto key = [&](Qt::Key k) { return [=] { Key(files, k); }; };
    // What moves is the picture index, first + row. Right from 0 + 3 goes to 4 + 0, and Left from
    // 21 + 0 goes to 17 + 3 = 20. The End and Home buttons change only first and leave the row at
    // 3.
    const Step steps[] = {
        {key(Qt::Key_Right), 0, 1},
        {key(Qt::Key_Right), 0, 2},
        {key(Qt::Key_Right), 0, 3},
        {key(Qt::Key_Right), 4, 0},  // the next page
        {key(Qt::Key_Left), 0, 3},   // and back
        {[&] { ClickButton(form->GraphButtonEnd); }, 21, 3},
        {key(Qt::Key_Right), 21, 3}, // the last picture
        {key(Qt::Key_Left), 21, 2},
        {key(Qt::Key_Left), 21, 1},
        {key(Qt::Key_Left), 21, 0},
        {key(Qt::Key_Left), 17, 3},  // a page back, as the Up button goes
        {[&] { ClickButton(form->GraphButtonHome); }, 0, 3},
        {key(Qt::Key_Home), 0, 0},
        {key(Qt::Key_Left), 0, 0},   // the first picture
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        s.act();
        EXPECT_EQ(Catalog().FirstFile(), s.first);
        EXPECT_EQ(files->Row(), s.row);
    }
}

TEST_F(CatalogTest, LeftFromARowBelowTheLastPictureGoesToTheLastOne)
{
    ShowTheme(2, 4);
    TDrawGrid* files = Catalog().DrawGridFiles();
    files->setFocus();
    // End goes to the last row of the screen, here 3, although the two pictures fill only rows 0
    // and 1.
    Key(files, Qt::Key_End);
    ASSERT_EQ(files->Row(), 3);
    Key(files, Qt::Key_Right);
    EXPECT_EQ(files->Row(), 3);
    Key(files, Qt::Key_Left);
    // The step is not to row 2, which is empty too, but straight to the last picture.
    EXPECT_EQ(files->Row(), 1);
    EXPECT_EQ(Catalog().HighlightedPicture(), Catalog().PictureFiles()[1]);
    Key(files, Qt::Key_Right);
    EXPECT_EQ(files->Row(), 1);
    EXPECT_EQ(Catalog().FirstFile(), 0);
}

TEST_F(CatalogTest, DoubleClickAsksForAGameWithTheHighlightedPicture)
{
    ShowTheme(3, 4);
    QStringList started;
    // The handler reads the highlight itself, so the row must already have moved by the time it is
    // called.
    Catalog().OnStartGame = [&](TObject* sender) {
        EXPECT_EQ(sender, Catalog().DrawGridFiles());
        started << Catalog().HighlightedPicture();
    };
    TDrawGrid* files = Catalog().DrawGridFiles();
    auto doubleClick = [&](int row) {
        const QPoint p = RowCentre(files, row);
        // The plain click comes first, as with a real mouse, and moves the highlight to the row.
        QTest::mouseClick(files, Qt::LeftButton, {}, p);
        QTest::mouseDClick(files, Qt::LeftButton, {}, p);
        QTest::mouseRelease(files, Qt::LeftButton, {}, p);
    };
    doubleClick(1);
    doubleClick(3); // below the last picture: no picture is highlighted
    // Two entries mean one request for each double click. An empty row still sends its request,
    // with an empty path, so a handler must cope with that.
    EXPECT_EQ(started, (QStringList {Catalog().PictureFiles()[1], QString()}));
}

TEST_F(CatalogTest, AWindows1251ListShowsItsTitlesAndSkipsLinesWithoutThemes)
{
    // "Море" and "Небо" in Windows-1251, with a blank line, a line without "=" and spaces.
    WriteList(QByteArray("sea=\xCC\xEE\xF0\xE5\r\n\r\njunk\r\n   \r\nsky=\xCD\xE5\xE1\xEE\r\n"));
    ShowForm();
    // Only the two lines with a theme remain, in file order, and their titles are compared as
    // decoded text.
    EXPECT_EQ(Catalog().Themes(), (QStringList {QStringLiteral("sea=Море"), QStringLiteral("sky=Небо")}));
    EXPECT_EQ(Catalog().DrawGridFolders()->RowCount(), 2);
}

TEST_F(CatalogTest, AnEmptyCatalogGivesAnEmptyWorkingPage)
{
    WriteList(QByteArray());
    WritePictures("", 2); // previews lying loose in Data/ belong to no theme
    ShowForm();
    EXPECT_TRUE(Catalog().Themes().isEmpty());
    // With no themes the grid still keeps one row, which the clicks below land on.
    EXPECT_EQ(Catalog().DrawGridFolders()->RowCount(), 1);
    EXPECT_TRUE(Catalog().ThumbFiles().empty());
    int starts = 0;
    // An empty path adds 1 and any other adds 100, so a total of 1 proves both a single start and
    // no picture.
    Catalog().OnStartGame = [&](TObject*) { starts += Catalog().HighlightedPicture().isEmpty() ? 1 : 100; };
    QTest::mouseClick(Catalog().DrawGridFolders(), Qt::LeftButton, {}, RowCentre(Catalog().DrawGridFolders(), 0));
    Key(Catalog().DrawGridFolders(), Qt::Key_Down);
    for (TGraphButton* button : {form->GraphButtonDown, form->GraphButtonEnd, form->GraphButtonUp,
                                 form->GraphButtonHome})
        ClickButton(button);
    QTest::mouseClick(Catalog().DrawGridFiles(), Qt::LeftButton, {}, RowCentre(Catalog().DrawGridFiles(), 0));
    QTest::mouseDClick(Catalog().DrawGridFiles(), Qt::LeftButton, {}, RowCentre(Catalog().DrawGridFiles(), 0));
    QTest::mouseRelease(Catalog().DrawGridFiles(), Qt::LeftButton, {}, RowCentre(Catalog().DrawGridFiles(), 0));
    // Makes the drawing code run with nothing to draw before the errors are checked.
    form->repaint();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Catalog().FirstFile(), 0);
    EXPECT_TRUE(Catalog().ThumbFiles().empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CatalogTest, AMissingListIsReportedAndEndsTheProgram)
{
    form = std::make_unique<TFormMain>(dir.path(), std::make_shared<NoDialogs>());
    // No events are processed between here and exec() below, as that would use up the queued quit
    // too early.
    form->show();
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Cannot open file %1").arg(root.filePath("Data/list.dir")));
    // The quit is already queued: the event loop ends at once (the fallback would end it with 1).
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    // 0 comes from the queued quit; a result of 1 would mean that the loop ran on until the timer.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
