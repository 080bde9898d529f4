/*
 * Drives the main window with keys, buttons and scripted file dialogs, and checks the page, the
 * enabled commands, the session and the pieces after each step. Opening a picture cuts it into
 * assembled pieces, F3 spills them into the box, F10 holds the game on the setup page and Continue
 * brings it back. Now() condenses the window into a SeenState, so that a refused action can be
 * compared with the moment before it. The answer to a file dialog has to be queued in
 * dialogs->files before the key or button that opens it, and errors are collected in a list that
 * tests clear before counting new ones.
 */
#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "engine/SavedGame.h"
#include "toolkit/Animate.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/PaintBox.h"
#include "toolkit/Panel.h"
#include "windows/FormThumbnail.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// What the player can see of the window's state.
struct SeenState {
    // 0 is the setup page and 1 the game page.
    int page;
    bool resumable;  // Continue and Save enabled
    bool board;      // the board takes input
    bool hotKeys;    // F2, F3, F4 enabled
    bool wholePicture;
    // Counts the pieces that exist, wherever they lie, so spilling them leaves the number
    // unchanged.
    int pieces;
};

std::ostream& operator<<(std::ostream& out, const SeenState& s)
{
    // Lets a failed EXPECT_EQ print the fields by name instead of raw bytes.
    return out << "{page " << s.page << ", resumable " << s.resumable << ", board " << s.board << ", hot keys "
               << s.hotKeys << ", whole picture " << s.wholePicture << ", pieces " << s.pieces << "}";
}

bool operator==(const SeenState& a, const SeenState& b)
{
    // A field added to SeenState has to be added here and in Now() as well, or the comparisons in
    // the tests would pass over a difference in it.
    return a.page == b.page && a.resumable == b.resumable && a.board == b.board && a.hotKeys == b.hotKeys
        && a.wholePicture == b.wholePicture && a.pieces == b.pieces;
}

class GameFlowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        thumbnail = std::make_unique<TFormThumbnail>(32);
        FormThumbnail = thumbnail.get();
        // However the hint window gets hidden, its button is unchecked. The form is looked up when
        // the callback runs, not when it is set.
        thumbnail->OnHidden = [this](TObject*) { form->GraphButtonThumbnail->SetChecked(false); };
    }

    void TearDown() override
    {
        // The global pointer is cleared before its window is destroyed, so it never points at a
        // dead window. The base tear-down comes last, in the reverse order of SetUp.
        FormThumbnail = nullptr;
        thumbnail.reset();
        MainWindowFixture::TearDown();
    }

    SeenState Now() const
    {
        // Continue stands for the resumable pair and ItemReset for the three hot keys; the other
        // commands of each group are not read here.
        return SeenState {form->NotebookGame->PageIndex(),
                      form->GraphButtonContinue->Enabled(),
                      form->PanelImage->isEnabled(),
                      form->ItemReset->isEnabled(),
                      form->ImageGame->Visible(),
                      PuzzleList->Count()};
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(form.get(), key, mods);
    }

    // Starts a game from a picture file, as Ctrl+Alt+L and the picture dialog do.
    void OpenPicture(const QString& name)
    {
        dialogs->files = {QDir(dir.path()).filePath("Pict/" + name)};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    }

    // Lays every piece at home and lets the last check report the solved puzzle.
    void Solve()
    {
        LayEveryPieceAtHome(form->PanelImage);
        // CheckSolved reports a solved puzzle by throwing EAbort, so here the exception is the
        // expected result and a plain return fails the test.
        EXPECT_THROW(PuzzleList->CheckSolved(), EAbort);
    }

    // A click as the player makes it: an error goes to the error box.
    static void Press(TGraphButton* button)
    {
        // Click() runs the handler inside the test's own call, so an exception would end the test
        // if Guarded did not catch it. Tests that expect no error call Click() directly.
        Guarded([&] { button->Click(); });
    }

    QString SaveTo(const QString& name)
    {
        const QString path = QDir(dir.path()).filePath(name);
        dialogs->files = {path};
        Press(form->GraphButtonSave);
        // The path is returned whether or not the save worked, so callers find out by reading the
        // file or loading it.
        return path;
    }

    std::unique_ptr<TFormThumbnail> thumbnail;
};

// The setup page without a game, as the program starts: the board is free, the picture shown.
const SeenState A {0, false, true, false, true, 0};

} // namespace

TEST_F(GameFlowTest, APlayerGoesThroughEveryState)
{
    EXPECT_EQ(Now(), A);
    EXPECT_EQ(form->Session().State(), TGameState::NoGame);
    OpenPicture("sea/a.bmp"); // 100 x 70 at LOW: 120 x 120, 2 x 2 pieces
    // A game that is cut but not yet spilled can be resumed and has its hot keys, but the board
    // takes no input until F3.
    const SeenState C {1, true, false, true, false, 4};
    EXPECT_EQ(Now(), C);
    EXPECT_EQ(form->Session().State(), TGameState::Cut);
    // Both sides are rounded up to whole cells of 60: 100 and 70 each need two cells, which gives
    // 120 x 120. The hint window below keeps the loaded width of 100.
    EXPECT_EQ(form->ImageGame->Picture().Width(), 120);
    EXPECT_EQ(form->ImageGame->Picture().Height(), 120);
    EXPECT_EQ(form->Session().ImageFile(), QDir(dir.path()).filePath("Pict/sea/a.bmp"));
    EXPECT_EQ(thumbnail->Image->Picture().Width(), 100);
    // A game held before its spill comes back cut.
    Key(Qt::Key_F10);
    EXPECT_EQ(form->Session().State(), TGameState::Held);
    form->GraphButtonContinue->Click();
    EXPECT_EQ(Now(), C);
    EXPECT_EQ(form->Session().State(), TGameState::Cut);

    Key(Qt::Key_F3);
    const SeenState D {1, true, true, true, false, 4};
    EXPECT_EQ(Now(), D);
    EXPECT_EQ(form->Session().State(), TGameState::Playing);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PuzzleList->Items(i)->Parent(), form->PanelBox);
    EXPECT_TRUE(form->HintBar().LabelHint()->Caption().isEmpty());
    Key(Qt::Key_F4);
    EXPECT_EQ(Now(), D);

    // To the setup page and back: the game is held as it was.
    form->GraphButtonThumbnail->Click();
    EXPECT_TRUE(thumbnail->isVisible());
    Key(Qt::Key_F10);
    // Holding a spilled game changes the page and switches the hot keys off, while the board stays
    // enabled and the four pieces stay alive.
    const SeenState B {0, true, true, false, false, 4};
    EXPECT_EQ(Now(), B);
    EXPECT_EQ(form->Session().State(), TGameState::Held);
    // F10 hides the hint window too, and its OnHidden callback is what unchecks the button.
    EXPECT_FALSE(thumbnail->isVisible());
    EXPECT_FALSE(form->GraphButtonThumbnail->Checked());
    form->GraphButtonContinue->Click();
    EXPECT_EQ(Now(), D);
    EXPECT_EQ(form->Session().State(), TGameState::Playing);

    // F2 cuts afresh: assembled pieces on a disabled board.
    TPiece* old = PuzzleList->Items(0);
    Key(Qt::Key_F2);
    EXPECT_EQ(Now(), C);
    EXPECT_EQ(form->Session().State(), TGameState::Cut);
    // The old pointer serves only as an address to compare; it must not be dereferenced once F2
    // has replaced the pieces.
    EXPECT_NE(PuzzleList->Items(0), old);
    Key(Qt::Key_F3);
    EXPECT_EQ(Now(), D);

    Solve();
    // Solving frees the pieces and shows the whole picture. Nothing is left to continue, but the
    // hot keys stay on so that F2 can cut the picture again.
    const SeenState E {1, false, true, true, true, 0};
    EXPECT_EQ(Now(), E);
    EXPECT_EQ(form->Session().State(), TGameState::NoGame);
    // After a solved game F2 cuts the same picture again; the game stays unresumable.
    Key(Qt::Key_F2);
    EXPECT_EQ(Now(), (SeenState {1, false, false, true, false, 4}));
    EXPECT_EQ(form->Session().State(), TGameState::NoGame);
    Solve();
    Key(Qt::Key_F10);
    // The board is still disabled here, unlike after the first solution, because this round went
    // from F2 straight to Solve() without the F3 that enables it.
    EXPECT_EQ(Now(), (SeenState {0, false, false, false, true, 0}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GameFlowTest, PicturesAreStretchedToWholeCells)
{
    struct Case {
        const char* file;
        QSize fitted;
        int rows, cols;
    };
    // With cells of 60, 100 x 70 grows to two cells each way, while 120 x 60 is already whole and
    // stays two columns by one row.
    for (Case c : {Case {"sea/a.bmp", {120, 120}, 2, 2}, Case {"sea/b.bmp", {120, 60}, 1, 2}}) {
        OpenPicture(c.file);
        EXPECT_EQ(QSize(form->ImageGame->Picture().Width(), form->ImageGame->Picture().Height()), c.fitted);
        EXPECT_EQ(PuzzleList->FRowCount, c.rows);
        EXPECT_EQ(PuzzleList->FColCount, c.cols);
        // The picture is centred: on a board 500 wide, a picture of 120 starts at 250 - 60 = 190.
        // The halves are taken separately, as integer divisions.
        EXPECT_EQ(PuzzleList->FOrigin, QPoint(form->PanelImage->width() / 2 - c.fitted.width() / 2,
                                              form->PanelImage->height() / 2 - c.fitted.height() / 2));
    }
}

TEST_F(GameFlowTest, LevelButtonsLeadToTheSetupPage)
{
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F10);
    // The checked level again keeps the pieces but ends the game.
    form->GraphButtonLevelLow->Click();
    EXPECT_EQ(Now(), (SeenState {0, false, false, false, false, 4}));
    // Enabled by hand, so that the next check shows the change of level disabling it again rather
    // than finding it already off.
    form->GraphButtonContinue->SetEnabled(true);
    // Another level frees them.
    form->GraphButtonLevelHigh->Click();
    EXPECT_EQ(Now(), (SeenState {0, false, false, false, false, 0}));
    EXPECT_EQ(Petals->FLevel, lvHigh);
    EXPECT_TRUE(form->GraphButtonLevelHigh->Checked());
    EXPECT_FALSE(form->GraphButtonLevelLow->Checked());
    OpenPicture("sea/a.bmp"); // 100 x 70 in cells of 30: 120 x 90
    // 100 needs four cells of 30 and 70 needs three, hence 4 * 3 = 12 pieces.
    EXPECT_EQ(PuzzleList->Count(), 12);
}

TEST_F(GameFlowTest, ThePictureCommandPassesThroughTheSetupPage)
{
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    std::vector<int> pages;
    const TNotifyEvent handler = form->NotebookGame->OnPageChanged;
    // The wrapper notes the page and then passes the call on, so the window's own handling of the
    // page change still takes place.
    form->NotebookGame->OnPageChanged = [&](TObject* s) {
        pages.push_back(form->NotebookGame->PageIndex());
        handler(s);
    };
    OpenPicture("sea/b.bmp");
    // The running game is left for the setup page first, and only then does the new one open the
    // game page: 0, then 1.
    EXPECT_EQ(pages, (std::vector<int> {0, 1}));
    EXPECT_EQ(Now(), (SeenState {1, true, false, true, false, 2}));
    // A cancelled dialog changes nothing.
    dialogs->files.clear();
    Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Now(), (SeenState {1, true, false, true, false, 2}));
}

TEST_F(GameFlowTest, APictureThatCannotBeReadLeavesTheHeldGameAsItWas)
{
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    const SeenState held = Now();
    const QString heldFile = form->Session().ImageFile();
    const QImage before = form->ImageGame->Picture().Image();
    const QPoint origin = PuzzleList->FOrigin;
    // Kept as an address: finding the same object later proves that the pieces were left alone and
    // not cut again into an equal set.
    TPiece* const first = PuzzleList->Items(0);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QFile good(QDir(dir.path()).filePath("Pict/sea/b.bmp"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bmp = good.readAll();
    QByteArray absurd = bmp;
    // Bytes 18 to 21 of a BMP hold its width, lowest byte first. These three turn 120 into
    // 0x0FFFFF, or 1048575 pixels, far more than the file has data for.
    absurd[18] = char(0xFF), absurd[19] = char(0xFF), absurd[20] = char(0x0F);
    // The files fail in different ways: no picture at all, no bytes, a good header with half the
    // data missing, and a header whose width cannot be true.
    const Case cases[] = {
        {"text.bmp", "this is not a picture"},
        {"empty.bmp", ""},
        {"truncated.bmp", bmp.left(bmp.size() / 2)},
        {"absurd.bmp", absurd},
    };
    // A failed ASSERT_TRUE leaves only this lambda, not the test around it, and it compiles here
    // because the lambda returns void.
    auto write = [&](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir.path()).filePath(c.name);
        write(path, c.bytes);
        // Each round expects exactly one error, so the one from the previous file has to go first.
        errors.clear();
        dialogs->files = {path};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
        EXPECT_EQ(Now(), held);
        EXPECT_EQ(PuzzleList->Items(0), first);
        EXPECT_EQ(form->Session().ImageFile(), heldFile);
        EXPECT_EQ(form->ImageGame->Picture().Image(), before);
        EXPECT_EQ(PuzzleList->FOrigin, origin);
    }

    // From the setup page, a catalog picture that went bad keeps the game held and resumable.
    Key(Qt::Key_F10);
    const SeenState setup = Now();
    write(QDir(dir.path()).filePath("Pict/sea/b.bmp"), "damaged");
    errors.clear();
    form->Catalog().DrawGridFiles()->SetRow(1);
    Press(form->GraphButtonGame);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Now(), setup);
    EXPECT_EQ(PuzzleList->Items(0), first);

    // The next save names the held picture and loads back.
    const QString saved = SaveTo("held.puz");
    // The failed openings must not have changed the file name that goes into a save: it is still
    // the picture on the board.
    EXPECT_EQ(TIniFile(saved).ReadString("Game", "Image", ""), heldFile);
    dialogs->files = {saved};
    errors.clear();
    Press(form->GraphButtonLoad);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(PuzzleList->Count(), 4);
}

TEST_F(GameFlowTest, APictureRefusedForItsPiecesMemoryLeavesTheHeldGameAsItWas)
{
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    const SeenState held = Now();
    const QString heldFile = form->Session().ImageFile();
    const QImage before = form->ImageGame->Picture().Image();
    // On a board big enough for it, a picture of more small pieces than the memory limit takes.
    form->resize(5200, 5200);
    const QString huge = QDir(dir.path()).filePath("huge.jpg");
    {
        // Unscaled, 5000 pixels take 167 cells of 30 on each side, which would make 27889 pieces.
        // The form is enlarged first so that fitting to a small board does not bring that number
        // down.
        QImage image(5000, 5000, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(huge, "JPEG", 10));
    }
    // SetChecked picks the level for the next game only. Click() would also end the held game, as
    // LevelButtonsLeadToTheSetupPage shows.
    form->GraphButtonLevelHigh->SetChecked(true);
    dialogs->files = {huge};
    Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Картинка %1 слишком велика").arg(huge))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("не поместятся в памяти"))) << errors[0].toStdString();
    EXPECT_EQ(Now(), held);
    // The HIGH button is checked by now, yet the petals keep the level of the game still on the
    // board.
    EXPECT_EQ(Petals->FLevel, lvLow);
    EXPECT_EQ(form->Session().ImageFile(), heldFile);
    EXPECT_EQ(form->ImageGame->Picture().Image(), before);
    EXPECT_EQ(TIniFile(SaveTo("held.puz")).ReadString("Game", "Image", ""), heldFile);
}

TEST_F(GameFlowTest, OddPicturesGiveASmallGameOrAnErrorThatKeepsTheHeldGame)
{
    const QString jpeg = QDir(dir.path()).filePath("photo.jpg");
    QByteArray photo;
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(jpeg, "JPEG"));
        QFile file(jpeg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        photo = file.readAll();
    }
    struct Case {
        const char* name;
        QSize size;        // a picture of this size, or
        QByteArray bytes;  // these bytes
    };
    const Case cases[] = {
        {"dot.png", {1, 1}, {}},
        {"line.png", {16384, 1}, {}},
        {"cut.jpg", {}, photo.left(photo.size() / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir.path()).filePath(c.name);
        // A default QSize is -1 x -1 and so not valid, which marks the case that brings raw bytes
        // instead of a size.
        if (c.size.isValid()) {
            QImage image(c.size, QImage::Format_RGB32);
            image.fill(Qt::magenta);
            ASSERT_TRUE(image.save(path, "PNG"));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // An earlier case may have replaced the game, so each one starts from a freshly cut a.bmp.
        OpenPicture("sea/a.bmp");
        const SeenState held = Now();
        errors.clear();
        dialogs->files = {path};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        // Both outcomes are accepted. A refusal has to leave the held game untouched; a success
        // has to give at least one piece and a grid that fits the board.
        if (!errors.isEmpty()) {
            EXPECT_EQ(Now(), held);
            EXPECT_EQ(form->Session().ImageFile(), QDir(dir.path()).filePath("Pict/sea/a.bmp"));
            continue;
        }
        EXPECT_EQ(form->Session().ImageFile(), path);
        EXPECT_GT(PuzzleList->Count(), 0);
        const int cell = PuzzleList->CellSize();
        // On a board 500 wide with cells of 60, (500 - 4) / 60 allows eight columns.
        EXPECT_LE(PuzzleList->FColCount, (form->PanelImage->width() - 4) / cell);
        EXPECT_LE(PuzzleList->FRowCount, (form->PanelImage->height() - 4) / cell);
    }
}

// The keys of section [Game] of a saved file, in their order.
QStringList GameKeys(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    bool inGame = false;
    // Each section line turns inGame on or off, so keys of the sections after [Game] are left out.
    // A file that cannot be opened gives an empty list, which then fails the caller's comparison.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming also removes a carriage return that splitting at the line feed leaves behind.
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1Char('[')))
            inGame = text == QStringLiteral("[Game]");
        else if (inGame && text.contains(QLatin1Char('=')))
            keys << text.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

TEST_F(GameFlowTest, ABigPictureIsScaledToFitTheBoardAndComesBackWithTheSameGrid)
{
    const QString wide = QDir(dir.path()).filePath("wide.png");
    {
        QImage image(3000, 400, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(wide, "PNG"));
    }
    dialogs->files = {wide};
    Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const int c = PuzzleList->CellSize();
    const QSize board(form->PanelImage->width(), form->PanelImage->height());
    const QSize fitted(form->ImageGame->Picture().Width(), form->ImageGame->Picture().Height());
    // As many columns as the board holds with the grid's frame inside its bevel, the rows in
    // proportion, and the hint showing the picture as loaded.
    EXPECT_EQ(PuzzleList->FColCount, (board.width() - 4) / c);
    EXPECT_EQ(fitted, QSize(PuzzleList->FColCount * c, PuzzleList->FRowCount * c));
    // The height may miss the exact proportion by less than one cell. With 14 columns of 60, 840 *
    // 400 / 3000 is 112, and two rows of 60 give 120, which is 8 off.
    EXPECT_LT(std::abs(fitted.height() - 400.0 * fitted.width() / 3000), c);
    const QPoint o = PuzzleList->FOrigin;
    // The grid's frame is one pixel outside the picture and the bevel one more, so two pixels are
    // kept on each side. Together they are the 4 taken off the board's width above.
    EXPECT_GE(o.x() - 1, 1);
    EXPECT_LE(o.x() + fitted.width(), board.width() - 2);
    EXPECT_EQ(thumbnail->Image->Picture().Width(), 3000);

    // Saved with the grid's size; restored on a smaller board with the same grid, a board piece
    // in the same place relative to it (the middle one, which stays on the smaller board).
    Key(Qt::Key_F3);
    const int middle = PuzzleList->FColCount / 2;
    TPiece* piece = PuzzleList->Items(middle);
    PuzzleList->FBusy = true;
    piece->SetParent(form->PanelImage);
    // A piece's bounds start one petal left of and above its cell, so the petal size is subtracted
    // to put the cell itself at its home in the first row.
    piece->SetBounds(o.x() + middle * c - PuzzleList->PetalSize(), o.y() - PuzzleList->PetalSize(), piece->Width(),
                     piece->Height());
    PuzzleList->FBusy = false;
    const QString path = SaveTo("wide.puz");
    EXPECT_EQ(GameKeys(path), (QStringList {"Image", "Level", "Spilled", "Fitted width", "Fitted height", "Count",
                                            "Left offset", "Right offset"}));
    const int rows = PuzzleList->FRowCount, cols = PuzzleList->FColCount;
    form->resize(form->width() - 200, form->height() - 150);
    // Without a narrower board the reload would prove nothing about keeping the saved grid.
    ASSERT_LT(form->PanelImage->width(), board.width());
    dialogs->files = {path};
    Press(form->GraphButtonLoad);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(PuzzleList->FRowCount, rows);
    EXPECT_EQ(PuzzleList->FColCount, cols);
    // The size comes from the file's fit keys and not from a new fit to the smaller board. The
    // origin does move, so the piece is checked with IsInPlace() and not by its old coordinates.
    EXPECT_EQ(QSize(form->ImageGame->Picture().Width(), form->ImageGame->Picture().Height()), fitted);
    EXPECT_EQ(PuzzleList->Items(middle)->Parent(), form->PanelImage);
    EXPECT_TRUE(PuzzleList->Items(middle)->IsInPlace());
    EXPECT_EQ(GameKeys(SaveTo("again.puz")), GameKeys(path));

    // A file without the fit keys is read by the unscaled rule: for this picture that grid is
    // another one, so the file no longer matches it.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // QFile does not open again while it is open, so it is closed between reading and
        // rewriting.
        file.close();
        for (const QByteArray& key : {QByteArray("Fitted width="), QByteArray("Fitted height=")}) {
            const qsizetype at = bytes.indexOf(key);
            ASSERT_GE(at, 0);
            // Cuts the whole line with its line feed. For a key at 40 and a line feed at 56, 56 +
            // 1 - 40 removes 17 bytes.
            bytes.remove(at, bytes.indexOf('\n', at) + 1 - at);
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file object ends with this block, which flushes the edited bytes before the load
        // below reads them.
        file.write(bytes);
    }
    dialogs->files = {path};
    Press(form->GraphButtonLoad);
    EXPECT_EQ(errors,
              QStringList {QStringLiteral("Не удалось восстановить игру из файла %1.\nФайл головоломки испорчен").arg(path)});

    // A picture that fits keeps its whole cells unscaled, and its file gains no key.
    errors.clear();
    OpenPicture("sea/a.bmp");
    EXPECT_EQ(GameKeys(SaveTo("small.puz")),
              (QStringList {"Image", "Level", "Spilled", "Count", "Left offset", "Right offset"}));
}

TEST_F(GameFlowTest, SavedGamesComeBackAtTheirOwnLevel)
{
    form->GraphButtonLevelHigh->Click();
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    TPiece* moved = PuzzleList->Items(3);
    PuzzleList->FBusy = true;
    moved->SetParent(form->PanelImage);
    // A spot chosen by hand, so that the load has to restore a stored position and cannot pass by
    // putting the piece at a default one.
    moved->SetBounds(50, 60, moved->Width(), moved->Height());
    PuzzleList->FBusy = false;
    const QString path = SaveTo("game.puz");
    EXPECT_EQ(dialogs->dialogs.last(), QStringLiteral("Сохранить игру|Файлы головоломки (*.puz)|*.puz|puz"));
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Game", "Image", ""), form->Session().ImageFile());
        // HIGH is stored as 0, so the fallback of -1 tells a missing key from a real level.
        EXPECT_EQ(ini.ReadInteger("Game", "Level", -1), 0);
        EXPECT_TRUE(ini.ReadBool("Game", "Spilled", false));
        EXPECT_EQ(ini.ReadInteger("Game", "Count", 0), 12);
    }

    // Back at LOW, the saved game plays at HIGH; the next new game at LOW again.
    form->GraphButtonLevelLow->Click();
    dialogs->files = {path};
    Press(form->GraphButtonLoad);
    EXPECT_EQ(Now(), (SeenState {1, true, true, true, false, 12}));
    EXPECT_EQ(Petals->FLevel, lvHigh);
    // Loading sets the level of the petals but leaves the checked button alone; the button decides
    // the level of the next new game.
    EXPECT_TRUE(form->GraphButtonLevelLow->Checked());
    // The same index finds the same piece, since a load keeps the order of the list.
    TPiece* back = PuzzleList->Items(3);
    EXPECT_EQ(back->Parent(), form->PanelImage);
    EXPECT_EQ(back->BoundsRect().topLeft(), QPoint(50, 60));
    OpenPicture("sea/a.bmp");
    EXPECT_EQ(Petals->FLevel, lvLow);
    EXPECT_EQ(PuzzleList->Count(), 4);

    // A smaller game saved over the file leaves nothing of the bigger one.
    SaveTo("game.puz");
    TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("Game", "Count", 0), 4);
    // Pieces have sections numbered from 0, so a game of four ends at section 3. Sections 4 and 11
    // would be the first and the last left over from the game of twelve.
    EXPECT_FALSE(again.SectionExists("4"));
    EXPECT_FALSE(again.SectionExists("11"));
}

TEST_F(GameFlowTest, LoadingWithoutAPictureOrFromADamagedFile)
{
    const QString empty = QDir(dir.path()).filePath("empty.puz");
    {
        TIniFile ini = TIniFile::Create(empty);
        WriteGameHeader(ini, TGameHeader {QString(), 2, false});
        ini.UpdateFile();
    }
    dialogs->files = {empty};
    Press(form->GraphButtonLoad);
    // A header without a picture loads without an error: the game page opens with no pieces, and
    // the game counts as resumable.
    EXPECT_EQ(Now(), (SeenState {1, true, false, true, false, 0}));
    EXPECT_TRUE(errors.isEmpty());

    // A file that cannot be restored is refused whole: the game held stays as it was.
    OpenPicture("sea/a.bmp");
    const QString damaged = SaveTo("damaged.puz");
    {
        TIniFile ini(damaged);
        // The picture gives 2 * 2 = 4 pieces at this level, so a count of 6 contradicts it.
        ini.WriteInteger("Game", "Count", 6);
        ini.UpdateFile();
    }
    const SeenState held = Now();
    ASSERT_EQ(held, (SeenState {1, true, false, true, false, 4}));
    dialogs->files = {damaged};
    Press(form->GraphButtonLoad);
    EXPECT_EQ(errors, QStringList {QStringLiteral("Не удалось восстановить игру из файла %1.\nФайл головоломки испорчен")
                                       .arg(damaged)});
    EXPECT_EQ(Now(), held);
    // A picture path that no longer exists fails the same way.
    errors.clear();
    {
        TIniFile ini(damaged);
        // The right count goes back in, which leaves the missing picture as the only thing wrong
        // with the file.
        ini.WriteInteger("Game", "Count", 4);
        ini.WriteString("Game", "Image", QDir(dir.path()).filePath("gone.bmp"));
        ini.UpdateFile();
    }
    dialogs->files = {damaged};
    Press(form->GraphButtonLoad);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Now(), held);
}

TEST_F(GameFlowTest, FileDialogsStartInTheFolderOfTheLastFileOfTheirKind)
{
    // The player's own picture and document folders, as the desktop names them.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pictures = home.filePath("Изображения"), documents = home.filePath("Документы");
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(documents) && QDir().mkpath(home.filePath("config")));
    {
        // Qt's standard paths on Linux read the desktop's folder names from user-dirs.dirs under
        // XDG_CONFIG_HOME, so this file and the variable below redirect them to the temporary
        // home.
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\nXDG_DOCUMENTS_DIR=\"%2\"\n").arg(pictures, documents).toUtf8());
    }
    // Puts the variable back when the test ends, also when an ASSERT returns early. It is declared
    // after home, so the old value returns before the temporary folder is removed.
    struct ConfigHome {
        explicit ConfigHome(const QString& path)
            : old(qgetenv("XDG_CONFIG_HOME"))
        {
            qputenv("XDG_CONFIG_HOME", path.toUtf8());
        }
        ~ConfigHome()
        {
            // A null array means that the variable was not set before, so it is removed again and
            // not left behind empty.
            if (old.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", old);
        }
        QByteArray old;
    } configHome(home.filePath("config"));

    // Returns the folder in which the dialog opened, not the one chosen. An empty file name
    // cancels the dialog, which makes it a way to ask for the remembered folder without changing
    // it.
    auto pictureDialog = [&](const QString& file) {
        dialogs->files = {file};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        return dialogs->folders.last();
    };
    auto gameDialog = [&](TGraphButton* button, const QString& file) {
        dialogs->files = {file};
        Press(button);
        return dialogs->folders.last();
    };
    const QString sea = QDir(dir.path()).filePath("Pict/sea");
    const QString games = QDir(dir.path()).filePath("games");
    ASSERT_TRUE(QDir().mkpath(games));

    // With no earlier file of its kind, a dialog starts in the desktop's folder: pictures here,
    // documents for the saved game below.
    EXPECT_EQ(pictureDialog(sea + "/a.bmp"), pictures);
    EXPECT_EQ(dialogs->dialogs.last(),
              QStringLiteral("Загрузить картинку|"
                             "Файлы картинок (*.bmp;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif)|"
                             "*.bmp;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif|"
                             "Картинки BMP (*.bmp)|*.bmp|bmp"));
    EXPECT_EQ(gameDialog(form->GraphButtonSave, games + "/one.puz"), documents);
    // Each kind remembers its own folder, for open and save alike; a cancelled dialog changes nothing.
    EXPECT_EQ(pictureDialog(QString()), sea);
    EXPECT_EQ(gameDialog(form->GraphButtonLoad, QString()), games);
    EXPECT_EQ(gameDialog(form->GraphButtonLoad, games + "/one.puz"), games);
    const QString elsewhere = home.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    gameDialog(form->GraphButtonSave, elsewhere + "/two.puz");
    // The save just before went to another folder, and the load dialog follows it, while the
    // picture dialog still opens in its own.
    EXPECT_EQ(gameDialog(form->GraphButtonLoad, QString()), elsewhere);
    EXPECT_EQ(pictureDialog(QString()), sea);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GameFlowTest, TheSpillWaitTextIsPaintedBeforeThePiecesMove)
{
    OpenPicture("sea/a.bmp");
    // A probe inside the hint bar's label area records what a repaint of the label shows.
    QString painted;
    // Stays -1 if the probe is never painted while the label has a text, which sets that case
    // apart from a board found empty.
    int onBoard = -1;
    auto* probe = new TPaintBox(form.get());
    probe->SetParent(form->HintBar().PanelHints());
    // The label reaches to 15 pixels from the right edge of the panel, so a single pixel at 20
    // from that edge is repainted along with it.
    probe->SetBounds(form->HintBar().PanelHints()->width() - 20, 10, 1, 1);
    probe->OnPaint = [&](TObject*, QPainter&) {
        // Only the first paint with a text counts; later ones could find pieces already moved.
        if (painted.isEmpty() && !form->HintBar().LabelHint()->Caption().isEmpty()) {
            painted = form->HintBar().LabelHint()->Caption();
            onBoard = 0;
            for (int i = 0; i < PuzzleList->Count(); ++i)
                onBoard += PuzzleList->Items(i)->Parent() == form->PanelImage;
        }
    };
    Key(Qt::Key_F3);
    // The probe's callback refers to locals of this test, so it must be gone before they are.
    delete probe;
    EXPECT_EQ(painted, QStringLiteral("Подождите, программа рассчитывает позиции и ориентацию элементов..."));
    // All four pieces are still on the board at the moment the text is painted, so the player sees
    // the message before the work starts.
    EXPECT_EQ(onBoard, 4);
    EXPECT_EQ(form->HintBar().LabelHint()->Width(), form->HintBar().PanelHints()->width() - 15);
    EXPECT_TRUE(form->HintBar().LabelHint()->Caption().isEmpty());
}

TEST_F(GameFlowTest, ADoubleClickOnACatalogPictureStartsTheGame)
{
    // The picture grid lists files in the order the file system gives them: find b.bmp by name.
    const QString b = QDir(dir.path()).filePath("Pict/sea/b.bmp");
    // PictureFiles() is one list and FirstFile() the place in it where the grid begins: index 5
    // with a first file of 4 is row 1. A file not found gives -1, which the assertion below
    // catches.
    const int bRow = static_cast<int>(form->Catalog().PictureFiles().indexOf(b)) - form->Catalog().FirstFile();
    ASSERT_GE(bRow, 0);
    auto doubleClickRow = [&](int row) {
        form->Catalog().DrawGridFiles()->SetRow(row);
        const QRect cell = form->Catalog().DrawGridFiles()->CellRect(0, row);
        QTest::mouseDClick(form->Catalog().DrawGridFiles(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // The double click past the list needs a row to land on: with two pictures it goes to row 2,
    // the third.
    ASSERT_GE(form->Catalog().DrawGridFiles()->RowCount(), 3);
    doubleClickRow(bRow); // 120 x 60
    EXPECT_EQ(Now(), (SeenState {1, true, false, true, false, 2}));
    EXPECT_EQ(form->Session().ImageFile(), b);

    // A row beyond the list: only the level is applied, which ends the held game.
    Key(Qt::Key_F10);
    doubleClickRow(form->Catalog().PictureFiles().size());
    EXPECT_EQ(form->Session().ImageFile(), QString());
    // As with a click on the level already checked, the pieces stay but the game can no longer be
    // resumed.
    EXPECT_EQ(Now(), (SeenState {0, false, false, false, false, 2}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GameFlowTest, EnterOrSpaceOnAHighlightedCatalogPictureStartsTheGame)
{
    const QString b = QDir(dir.path()).filePath("Pict/sea/b.bmp");
    const int bRow = static_cast<int>(form->Catalog().PictureFiles().indexOf(b)) - form->Catalog().FirstFile();
    ASSERT_GE(bRow, 0);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Enter on the number pad is a key of its own and arrives with the keypad modifier, so it gets
    // its own case.
    for (Case c : {Case {Qt::Key_Return, Qt::NoModifier}, Case {Qt::Key_Enter, Qt::KeypadModifier},
                   Case {Qt::Key_Space, Qt::NoModifier}}) {
        SCOPED_TRACE(c.key);
        Key(Qt::Key_F10);
        // Ending the game of the previous round makes the resumable state below the work of this
        // round's key.
        form->GraphButtonLevelLow->Click(); // no game held
        form->Catalog().DrawGridFiles()->SetRow(bRow);
        // Sent to the picture grid itself and not through Key(), which would address the form.
        QTest::keyClick(form->Catalog().DrawGridFiles(), c.key, c.modifiers);
        EXPECT_EQ(Now(), (SeenState {1, true, false, true, false, 2}));
        EXPECT_EQ(form->Session().ImageFile(), b);
    }
    // Other keys still move the highlight and start nothing.
    Key(Qt::Key_F10);
    form->GraphButtonLevelLow->Click();
    form->Catalog().DrawGridFiles()->SetRow(0);
    QTest::keyClick(form->Catalog().DrawGridFiles(), Qt::Key_Down);
    EXPECT_EQ(form->Catalog().DrawGridFiles()->Row(), 1);
    EXPECT_EQ(Now().page, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(GameFlowTest, TheSetupClipPlaysOnTheSetupPageOnlyAndIsClearedOnTheGamePage)
{
    ASSERT_TRUE(form->Animate->Open()) << "the clip beside the program is missing";
    EXPECT_TRUE(form->Animate->Active());
    EXPECT_EQ(form->Animate->FileName(), form->ClipFileName());
    QSignalSpy frames(form->Animate, &TAnimate::FrameChanged);
    // Frames come from a running event loop, which qWaitFor keeps turning. Two of them within
    // three seconds show that the clip moves and is not just a first picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 2; }, 3000));

    OpenPicture("sea/a.bmp");
    EXPECT_FALSE(form->Animate->Active());
    EXPECT_FALSE(form->Animate->Open());
    EXPECT_TRUE(form->Animate->FileName().isEmpty());
    // Frames from the setup page are dropped, so that any counted during the wait must come from a
    // clip still playing on the game page.
    frames.clear();
    QTest::qWait(150);
    EXPECT_EQ(frames.count(), 0);

    Key(Qt::Key_F10);
    EXPECT_TRUE(form->Animate->Active());
    // The clip was closed on the game page, so it starts over from its first frame instead of
    // going on where it stopped.
    EXPECT_EQ(form->Animate->CurrentFrame(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 1; }, 3000));
}
