/*
 * Checks that a puzzle written by SaveGame comes back the same through OpenSavedGame,
 * ReadGameHeader and LoadFromIni, and that a file with bad content is refused as a whole. The
 * tests work on the program's own PuzzleList and on the fixture's picture, which must already have
 * the size of the saved grid when a file is loaded. Load opens the file first and clears the old
 * pieces only afterwards, so a file that cannot be opened leaves the current game standing, while
 * bad content leaves an empty puzzle. Many cases are made by editing the bytes of ExampleFile, the
 * saved form of the four pieces that BuildExample lays out.
 */
#include "PuzzleFixture.h"

#include "engine/SavedGame.h"
#include "toolkit/Errors.h"
#include "toolkit/IniFile.h"
#include "unit/ExampleGame.h"
#include "unit/FileMutations.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

// The refusal tests compare this text exactly, so that an exception raised for some other reason,
// such as a missing file, does not pass for the detection of bad content.
const QString DamagedMessage = QStringLiteral("Файл головоломки испорчен");

// What a piece is after a load, to compare with what it was when saved.
struct PieceState {
    // Compared by identity with the fixture's board and box, which stay the same widgets across a
    // load.
    TWinControl* parent;
    QPoint at;
    int orientation;
    std::array<int, 4> petals; // top, right, bottom, left
    // An image of its own rather than a pointer into the piece, so it can still be compared after
    // the piece has been freed.
    QImage image;

    // The values are given by position and must follow the order of the fields, with the petals
    // clockwise from the top.
    static PieceState Of(const TPiece* p)
    {
        return {p->Parent(), p->BoundsRect().topLeft(), p->FOrientation,
                {p->FPetalTop, p->FPetalRight, p->FPetalBottom, p->FPetalLeft}, p->FImage.Image()};
    }
};

// Text edits on a saved file, line by line within a section.
QByteArray EditFile(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                    const std::optional<QByteArray>& value)
{
    const QByteArray header = '[' + section + ']';
    // Splitting at LF leaves the CR at the end of each line, and an empty element after the last
    // line end.
    QList<QByteArray> lines = text.split('\n');
    QByteArray current;
    QByteArray out;
    bool matched = false;
    for (QByteArray line : lines) {
        // Skips that last element; it has no CR to chop off.
        if (line.isEmpty())
            continue;
        const QByteArray bare = line.chopped(1); // without CR
        // The section changes before the match below, so a header line already belongs to its own
        // section and is removed together with it.
        if (bare.startsWith('['))
            current = bare;
        // An empty key matches every line of the section. The '=' belongs to the comparison, so
        // that "Left" does not also hit "Left offset".
        if (current == header && (key.isEmpty() || bare.startsWith(key + '='))) {
            matched = true;
            if (!value)
                continue; // the whole section, or the key, goes
            // An empty value is not the same as none: it keeps the line, as in "Petal bottom=",
            // whereas nullopt drops it.
            line = key + '=' + *value + '\r';
        }
        out += line + '\n';
    }
    // Without this a misspelt section or key would hand back the file unchanged, and the test
    // would be about an edit that never took place.
    EXPECT_TRUE(matched) << section.toStdString() << " " << key.toStdString();
    return out;
}

// Replaces a value that is already in the file; a key that is absent is not added but fails the
// test. Setting Count to 6 in [Game] turns its line into "Count=6" and leaves the other lines as
// they are.
QByteArray SetKey(const QByteArray& text, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    return EditFile(text, section, key, value);
}

// Takes out the whole line, so the reader meets an absent key rather than an empty value.
QByteArray RemoveKey(const QByteArray& text, const QByteArray& section, const QByteArray& key)
{
    return EditFile(text, section, key, std::nullopt);
}

// The empty key makes EditFile match the header and every line up to the next header. Later
// sections keep their numbers, so removing [2] leaves a gap between [1] and [3].
QByteArray RemoveSection(const QByteArray& text, const QByteArray& section)
{
    return EditFile(text, section, QByteArray(), std::nullopt);
}

// Runs the fixture on the program's list instead of a list of the test's own, and gives each test
// a temporary folder with one default file path. As the list outlives the test, the base TearDown
// has to empty it and detach it from the board, the box and the picture.
class SavedGameTest : public PuzzleFixture {
protected:
    // The list must be chosen before the base SetUp runs, since that creates a list of its own
    // when it finds none, and wires whichever one is set to the board and box.
    void SetUp() override
    {
        list = PuzzleList; // a saved game is written from and read into the program's list
        PuzzleFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("game.puz"));
    }

    void TearDown() override
    {
        PuzzleFixture::TearDown();
        // Every hourglass shown while saving or loading is gone again, also after errors.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // As the load command does once the file is open: the old pieces go, then the pieces of the
    // file are rebuilt on the picture already fitted to the grid.
    TGameHeader Load(const QString& file)
    {
        // Throws for a file that cannot be opened, before the current pieces are touched; the next
        // two lines must not move above it.
        TIniFile ini = OpenSavedGame(file);
        PuzzleList->Clear();
        const TGameHeader header = ReadGameHeader(ini);
        // The picture and the level are those of the last Cut; the level in the header is returned
        // but not applied here. A test must therefore cut a matching grid before it loads.
        PuzzleList->LoadFromIni(ini, &picture);
        return header;
    }

    // The pieces of the worked example: the ids of their current orientation, as stored.
    void BuildExample()
    {
        // With 30 pixel cells and 10 pixel petals the first cell's home is (202 - 10, 132 - 10) =
        // (192, 122), which is just where the first piece below lies.
        PuzzleList->SetOrigin(QPoint(202, 132));
        Cut(0, 2, 2);
        struct Piece {
            std::array<int, 4> petals; // top, right, bottom, left
            int orientation;
            bool inBox;
            QPoint at;
        };
        // Adjoining edges carry opposite ids once the pieces are turned back. Orientation 1 is a
        // quarter turn clockwise, which brings the home left edge to the top: the second piece's
        // top -2 is its home left and answers the first piece's right 2. Likewise its left 3 is
        // its home bottom and meets the -3 that the fourth piece, in orientation 3, shows on its
        // left.
        const Piece pieces[] = {
            {{0, 2, -1, 0}, 0, false, {192, 122}},
            {{-2, 0, 0, 3}, 1, true, {37, 140}},
            {{0, 0, 1, -4}, 2, false, {260, 180}},
            {{0, 0, 4, -3}, 3, true, {12, 15}},
        };
        for (int i = 0; i < 4; ++i) {
            TPiece* p = PuzzleList->Items(i);
            const Piece& want = pieces[i];
            // The parent comes first, because a change of parent puts the piece at a place of the
            // panel's choosing; SetBounds below then gives it the wanted one.
            if (want.inBox)
                p->SetParent(box);
            p->FPetalTop = want.petals[0];
            p->FPetalRight = want.petals[1];
            p->FPetalBottom = want.petals[2];
            p->FPetalLeft = want.petals[3];
            p->FOrientation = static_cast<std::uint8_t>(want.orientation);
            p->SetBounds(want.at.x(), want.at.y(), p->Width(), p->Height());
        }
    }

    // Loads a file that must fail; the puzzle must then be empty and not busy.
    void ExpectDamaged(const QByteArray& bytes, const char* what)
    {
        SCOPED_TRACE(what);
        // A good game is loaded first, so that the empty puzzle found at the end is the work of
        // the failed load and not left from before.
        WriteAll(path, ExampleFile);
        ASSERT_NO_THROW(Load(path));
        ASSERT_EQ(PuzzleList->Count(), 4);
        WriteAll(path, bytes);
        try {
            Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), DamagedMessage);
        }
        // Nothing may remain of either the earlier game or the pieces read before the fault was
        // met, neither in the list nor on the panels.
        EXPECT_EQ(PuzzleList->Count(), 0);
        EXPECT_EQ(PuzzleList->FRowCount * PuzzleList->FColCount, 0);
        EXPECT_TRUE(board->GraphicControls().empty());
        EXPECT_TRUE(box->GraphicControls().empty());
        EXPECT_FALSE(PuzzleList->FBusy);
    }

    // Removed with its contents when the test object goes, so no file is carried over from one
    // test to another.
    QTemporaryDir dir;
    QString path;
};

TEST_F(SavedGameTest, WritesTheExampleGameByteForByteAndRestoresItOnAnotherGrid)
{
    BuildExample();
    SaveGame(path, {QStringLiteral("C:\\Pictures\\Lake.bmp"), 0, true});
    EXPECT_EQ(ReadAll(path), ExampleFile);

    // The same picture centred elsewhere on the board.
    PuzzleList->Clear();
    // Moves the grid by (100, 50) from where the game was saved.
    PuzzleList->SetOrigin(QPoint(302, 182));
    const TGameHeader header = Load(path);
    EXPECT_EQ(header.Image, QStringLiteral("C:\\Pictures\\Lake.bmp"));
    EXPECT_EQ(header.Level, 0);
    EXPECT_TRUE(header.Spilled);
    ASSERT_EQ(PuzzleList->Count(), 4);
    struct Expected {
        TWinControl* parent;
        QPoint at;
        int orientation;
        std::array<int, 4> petals;
    };
    // Board pieces follow the grid, so (192, 122) becomes (292, 172) and (260, 180) becomes (360,
    // 230). Box pieces have nothing to do with the grid and keep their places.
    const Expected expected[] = {
        {board, {292, 172}, 0, {0, 2, -1, 0}},
        {box, {37, 140}, 1, {-2, 0, 0, 3}},
        {board, {360, 230}, 2, {0, 0, 1, -4}},
        {box, {12, 15}, 3, {0, 0, 4, -3}},
    };
    for (int i = 0; i < 4; ++i) {
        const PieceState got = PieceState::Of(PuzzleList->Items(i));
        EXPECT_EQ(got.parent, expected[i].parent) << i;
        EXPECT_EQ(got.at, expected[i].at) << i;
        EXPECT_EQ(got.orientation, expected[i].orientation) << i;
        EXPECT_EQ(got.petals, expected[i].petals) << i;
        EXPECT_FALSE(got.image.isNull()) << i;
    }
    EXPECT_TRUE(PuzzleList->Items(0)->IsInPlace());
    EXPECT_FALSE(PuzzleList->FBusy);
}

TEST_F(SavedGameTest, RoundTripRestoresEveryPieceOnTheSameAndOnAMovedGrid)
{
    Cut(1, 5, 4);
    PuzzleList->Spill(true);
    const int cs = PuzzleList->CellSize();
    const int ps = PuzzleList->PetalSize();
    // Two pieces back home, one snapped onto another piece's cell, one turned and left off the grid.
    for (int i : {0, 6}) {
        TPiece* p = PuzzleList->Items(i);
        p->SetParent(board);
        // The spill may have turned the piece, and a turned piece is not in place even on its own
        // cell.
        p->SetOrientation(0);
        p->MoveTo(Home(p));
        ASSERT_TRUE(p->IsInPlace()) << i;
    }
    const auto snapOf = [&](int row, int col) { return kOrigin + QPoint(col * cs - ps, row * cs - ps); };
    TPiece* snapped = PuzzleList->Items(7);
    snapped->SetParent(board);
    snapped->SetOrientation(3);
    // At level 1 offsets from -8 to 6 snap, so (3, -2) is drawn to the cell at (100 + 180 - 15, 50
    // + 135 - 15) = (265, 170). That is the home of piece 19, not of piece 7.
    snapped->MoveTo(snapOf(3, 4) + QPoint(3, -2));
    ASSERT_EQ(snapped->BoundsRect().topLeft(), snapOf(3, 4));
    TPiece* loose = PuzzleList->Items(12);
    loose->SetParent(board);
    loose->SetOrientation(2);
    // Row 6, column 9 lies outside the 5 x 4 grid, and (20, 21) is beyond the capture range, so
    // the piece stays exactly where it was dropped.
    loose->MoveTo(snapOf(6, 9) + QPoint(20, 21));
    ASSERT_EQ(loose->BoundsRect().topLeft(), snapOf(6, 9) + QPoint(20, 21));

    std::vector<PieceState> saved;
    int inBox = 0, turned = 0;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        saved.push_back(PieceState::Of(PuzzleList->Items(i)));
        inBox += saved.back().parent == box;
        turned += saved.back().orientation != 0;
    }
    // These two bounds make sure that the saved game really holds both box pieces and turned
    // pieces; otherwise the comparisons below would prove little.
    ASSERT_GE(inBox, 10);
    ASSERT_GE(turned, 5);

    // The letters outside ASCII and the spaces in the path must survive the file as well.
    const TGameHeader written {QStringLiteral("/home/игрок/Картинки/Озеро у леса.bmp"), 1, true};
    SaveGame(path, written);

    for (const QPoint move : {QPoint(0, 0), QPoint(40, -20)}) {
        SCOPED_TRACE(move.x());
        PuzzleList->Clear();
        // Sends the pending deletions now, so that the old pieces are really gone before the file
        // is loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PuzzleList->SetOrigin(kOrigin + move);
        const TGameHeader header = Load(path);
        EXPECT_EQ(header.Image, written.Image);
        EXPECT_EQ(header.Level, 1);
        EXPECT_TRUE(header.Spilled);
        ASSERT_EQ(PuzzleList->Count(), 20);
        for (int i = 0; i < 20; ++i) {
            const PieceState& before = saved[static_cast<std::size_t>(i)];
            const PieceState got = PieceState::Of(PuzzleList->Items(i));
            EXPECT_EQ(got.parent, before.parent) << i;
            EXPECT_EQ(got.at, before.parent == board ? before.at + move : before.at) << i;
            EXPECT_EQ(got.orientation, before.orientation) << i;
            EXPECT_EQ(got.petals, before.petals) << i;
            // Compares the pixels, so petal shapes, turning and the cut from the picture must all
            // come out the same.
            EXPECT_TRUE(got.image == before.image) << i;
        }
        EXPECT_TRUE(PuzzleList->Items(0)->IsInPlace());
        EXPECT_TRUE(PuzzleList->Items(6)->IsInPlace());
        EXPECT_FALSE(PuzzleList->FBusy);
    }
}

// A saved game is in logical pixels: one saved on a screen of device pixel ratio 2 restores on a
// plain screen and on one of ratio 1.5 to the same pieces, each made at the screen's ratio, and
// saves again to the same bytes.
TEST_F(SavedGameTest, AGameSavedAtOneRatioRestoresAtAnother)
{
    Cut(0, 4, 3, 2);
    ASSERT_EQ(PuzzleList->FImageRatio, 2);
    PuzzleList->Spill(true);
    for (int i : {1, 5, 10}) {
        TPiece* p = PuzzleList->Items(i);
        p->SetParent(board);
        // The shifts 7, 35 and 70 are 7, 5 and 10 past a multiple of the 30 pixel cell. Level 0
        // snaps only from -5 to 4, so all three pieces stay off the grid.
        p->MoveTo(Home(p) + QPoint(7 * i, 3));
    }
    std::vector<PieceState> saved;
    for (int i = 0; i < PuzzleList->Count(); ++i)
        saved.push_back(PieceState::Of(PuzzleList->Items(i)));
    SaveGame(path, {QStringLiteral("/tmp/a.bmp"), 0, true});
    const QByteArray bytes = ReadAll(path);
    const QString again = dir.filePath(QStringLiteral("again.puz"));
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        // Must come before the load, which cuts the pieces from the picture with the sharp copy it
        // has at that moment.
        GiveSharpCopy(ratio);
        PuzzleList->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Load(path);
        EXPECT_EQ(PuzzleList->FImageRatio, ratio);
        ASSERT_EQ(PuzzleList->Count(), 12);
        for (int i = 0; i < 12; ++i) {
            const PieceState& before = saved[static_cast<std::size_t>(i)];
            const PieceState got = PieceState::Of(PuzzleList->Items(i));
            EXPECT_EQ(got.parent, before.parent) << i;
            EXPECT_EQ(got.at, before.at) << i;
            EXPECT_EQ(got.orientation, before.orientation) << i;
            EXPECT_EQ(got.petals, before.petals) << i;
            EXPECT_EQ(got.image.devicePixelRatio(), ratio) << i;
            // A piece is 30 + 2 * 10 = 50 logical pixels wide, which makes 75 device pixels at
            // ratio 1.5 and 100 at ratio 2. Its pixels are not compared with the saved ones, as
            // these belong to ratio 2.
            EXPECT_EQ(got.image.width(), DevicePixels(50, ratio)) << i;
        }
        SaveGame(again, {QStringLiteral("/tmp/a.bmp"), 0, true});
        EXPECT_EQ(ReadAll(again), bytes);
    }
}

// The largest grid, every piece turned at random and most of them in the box: the file holds
// exactly the lines of each piece in order, and loading it brings back every piece and pixel.
TEST_F(SavedGameTest, ALargeTurnedGameRoundTripsByteForByte)
{
    Cut(0, 64, 36);
    PuzzleList->Spill(true);
    // Every third piece, 768 of the 2304, goes back to the board; the other 1536 stay in the box.
    for (int i = 0; i < PuzzleList->Count(); i += 3)
        PuzzleList->Items(i)->SetParent(board);

    QByteArray expected = "[Game]\r\nImage=/home/игрок/big.bmp\r\nLevel=0\r\nSpilled=1\r\nCount=2304\r\n";
    // The origin's y is stored under "Right offset", whatever the name suggests.
    expected += "Left offset=" + QByteArray::number(kOrigin.x()) + "\r\nRight offset=" + QByteArray::number(kOrigin.y())
        + "\r\n";
    std::vector<PieceState> saved;
    int turned = 0, negative = 0;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const TPiece* p = PuzzleList->Items(i);
        saved.push_back(PieceState::Of(p));
        turned += p->FOrientation != 0;
        negative += p->Left() < 0 || p->Top() < 0;
        // The inner parentheses matter: key + '=' on its own would add a number to a pointer
        // instead of joining text.
        const auto line = [&](const char* key, int value) { expected += key + ('=' + QByteArray::number(value)) + "\r\n"; };
        expected += '[' + QByteArray::number(i) + "]\r\n";
        // Stored as 1 for the board and 0 for the box.
        line("Parent", p->Parent() == board);
        line("Petal top", p->FPetalTop);
        line("Petal right", p->FPetalRight);
        line("Petal bottom", p->FPetalBottom);
        line("Petal left", p->FPetalLeft);
        line("Left", p->Left());
        line("Top", p->Top());
        line("Orientation", p->FOrientation);
    }
    ASSERT_EQ(PuzzleList->Count(), 2304);
    // Three out of four random orientations are not 0, so about 1728 turned pieces are to be
    // expected.
    ASSERT_GT(turned, 1500);
    // Places with a minus sign must occur too, as when a petal margin hangs over the left or top
    // edge.
    ASSERT_GT(negative, 0);

    const TGameHeader header {QStringLiteral("/home/игрок/big.bmp"), 0, true};
    SaveGame(path, header);
    ASSERT_EQ(ReadAll(path), expected);

    PuzzleList->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Load(path);
    ASSERT_EQ(PuzzleList->Count(), 2304);
    // Differences are counted and checked once, so that a fault common to all pieces does not
    // print thousands of messages.
    int wrong = 0;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const PieceState& before = saved[static_cast<std::size_t>(i)];
        const PieceState got = PieceState::Of(PuzzleList->Items(i));
        wrong += got.parent != before.parent || got.at != before.at || got.orientation != before.orientation
            || got.petals != before.petals || got.image != before.image;
    }
    EXPECT_EQ(wrong, 0);
    // Each panel stacks its pieces in the order of the file, the last on top.
    for (const TPanel* panel : {board, box}) {
        int last = -1, unordered = 0;
        for (const TGraphicControl* control : panel->GraphicControls()) {
            const auto* piece = dynamic_cast<const TPiece*>(control);
            // The piece's number in the file: rows of 64, counted from the top left. It must rise
            // through the panel's controls.
            const int index = piece->FRow * 64 + piece->FCol;
            unordered += index < last;
            last = index;
        }
        EXPECT_EQ(unordered, 0);
    }
    const QString again = dir.filePath(QStringLiteral("again.puz"));
    SaveGame(again, header);
    EXPECT_EQ(ReadAll(again), expected);
}

TEST_F(SavedGameTest, ACompleteGameLoadsWithoutReportingCompletion)
{
    // Cut leaves the pieces at home and unturned, so the saved game is already complete.
    Cut(0, 3, 3);
    SaveGame(path, {QStringLiteral("/p.bmp"), 0, true});
    int solved = 0;
    // Set before the load, so that a completion reported while the pieces are being placed would
    // be counted.
    PuzzleList->FOnSolved = [&](TObject*) { ++solved; };
    Load(path);
    EXPECT_EQ(solved, 0);
    EXPECT_FALSE(PuzzleList->FBusy);
    ASSERT_EQ(PuzzleList->Count(), 9);
    // It is complete indeed: the next check, as after the first press on a piece, reports it.
    EXPECT_THROW(PuzzleList->CheckSolved(), EAbort);
    EXPECT_EQ(solved, 1);
}

TEST_F(SavedGameTest, DamagedFilesLeaveAnEmptyPuzzle)
{
    // Needed for its picture, level and origin: each case first loads the example, which fits only
    // a 2 x 2 grid at level 0.
    BuildExample();
    QByteArray garbage;
    std::mt19937 random(7);
    // The bytes run from 1 to 255. NUL is left out here and has a case of its own. The fixed seed
    // gives the same bytes on every run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>(1 + random() % 255);
    const QByteArray nulFirst = QByteArray(1, '\0') + ExampleFile;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each case spoils one thing in an otherwise good file, or the file as a whole. Some values
    // lie where a careless check would let them through: orientation 256 becomes 0 when cut to
    // eight bits, 30000000000 does not fit in an int, and the smallest int has no positive
    // counterpart, so taking its absolute value overflows.
    const Case cases[] = {
        {"missing petal key", RemoveKey(ExampleFile, "3", "Petal left")},
        {"missing piece section", RemoveSection(ExampleFile, "2")},
        {"missing last section", RemoveSection(ExampleFile, "3")},
        {"Count too large", SetKey(ExampleFile, "Game", "Count", "6")},
        {"Count too small", SetKey(ExampleFile, "Game", "Count", "3")},
        {"Count of billions", SetKey(ExampleFile, "Game", "Count", "2000000000")},
        {"Count beyond int", SetKey(ExampleFile, "Game", "Count", "30000000000")},
        {"negative Count", SetKey(ExampleFile, "Game", "Count", "-4")},
        {"no Count", RemoveKey(ExampleFile, "Game", "Count")},
        {"petal id 6", SetKey(ExampleFile, "1", "Petal right", "6")},
        {"petal id -6", SetKey(ExampleFile, "1", "Petal right", "-6")},
        {"petal id of int max", SetKey(ExampleFile, "0", "Petal top", "2147483647")},
        {"petal id of int min", SetKey(ExampleFile, "0", "Petal top", "-2147483648")},
        {"petal id not a number", SetKey(ExampleFile, "2", "Petal bottom", "one")},
        {"petal id empty", SetKey(ExampleFile, "2", "Petal bottom", "")},
        {"Orientation 4", SetKey(ExampleFile, "2", "Orientation", "4")},
        {"Orientation -1", SetKey(ExampleFile, "2", "Orientation", "-1")},
        {"Orientation 256", SetKey(ExampleFile, "0", "Orientation", "256")},
        {"Parent 2", SetKey(ExampleFile, "1", "Parent", "2")},
        {"Parent -1", SetKey(ExampleFile, "3", "Parent", "-1")},
        {"huge Left in the box", SetKey(ExampleFile, "1", "Left", "1000001")},
        {"huge Top on the board", SetKey(ExampleFile, "2", "Top", "-1000001")},
        {"Left of int max", SetKey(ExampleFile, "0", "Left", "2147483647")},
        {"huge Left offset", SetKey(ExampleFile, "Game", "Left offset", "1000001")},
        {"Right offset of int min", SetKey(ExampleFile, "Game", "Right offset", "-2147483648")},
        {"empty file", QByteArray()},
        {"binary garbage", garbage},
        {"NUL before everything", nulFirst},
    };
    PuzzleList->Clear();
    for (const Case& c : cases)
        ExpectDamaged(c.bytes, c.what);
}

TEST_F(SavedGameTest, ValuesThatAreNotNumbersFallBackWhereTheFileStaysUsable)
{
    // Origin of the example: no shift, so the saved places can be compared directly.
    BuildExample();
    PuzzleList->Clear();
    struct Case {
        const char* what;
        QByteArray bytes;
        // Looks at the one value that fell back; what holds for all cases is checked in the loop.
        std::function<void()> check;
    };
    const auto piece = [](int i) { return PuzzleList->Items(i); };
    // Unlike a petal id, these values have a fallback when they are not numbers, so the file still
    // loads. "0x4" does count as a number and gives 4 pieces. The extra section [4] carries petal
    // id 99, which would be refused if it were read.
    const Case cases[] = {
        {"Orientation not a number: 0", SetKey(ExampleFile, "2", "Orientation", "two"),
         [&] { EXPECT_EQ(piece(2)->FOrientation, 0); }},
        {"Parent not a number: on the board", SetKey(ExampleFile, "1", "Parent", "box"),
         [&] { EXPECT_EQ(piece(1)->Parent(), board); }},
        {"Left not a number: the home place stays", SetKey(ExampleFile, "0", "Left", "far"),
         [&] { EXPECT_TRUE(piece(0)->IsInPlace()); }},
        {"Left of a box piece not a number: a random one in the box", SetKey(ExampleFile, "1", "Left", "far"),
         [&] {
             EXPECT_EQ(piece(1)->Parent(), box);
             // Only the unreadable coordinate is replaced; the readable Top of 140 is kept.
             EXPECT_EQ(piece(1)->Top(), 140);
             EXPECT_TRUE(box->ClientRect().intersects(piece(1)->BoundsRect()));
         }},
        {"hexadecimal Count", SetKey(ExampleFile, "Game", "Count", "0x4"), [] {}},
        {"no origin: no shift", RemoveKey(RemoveKey(ExampleFile, "Game", "Left offset"), "Game", "Right offset"),
         [&] { EXPECT_EQ(piece(2)->BoundsRect().topLeft(), QPoint(260, 180)); }},
        {"sections beyond Count are ignored", ExampleFile + "[4]\r\nPetal top=99\r\n", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path, c.bytes);
        ASSERT_NO_THROW(Load(path));
        ASSERT_EQ(PuzzleList->Count(), 4);
        EXPECT_FALSE(PuzzleList->FBusy);
        // Runs while the pieces of this case are still loaded; the next round clears them.
        c.check();
    }
}

TEST_F(SavedGameTest, FilesThatCannotBeReadLeaveTheCurrentGameAlone)
{
    BuildExample();
    WriteAll(path, ExampleFile);
    Load(path);
    ASSERT_EQ(PuzzleList->Count(), 4);

    const QString big = dir.filePath(QStringLiteral("big.puz"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(50LL * 1024 * 1024)); // sparse: no time spent writing it
    }
    const QString missing = dir.filePath(QStringLiteral("missing.puz"));
    const QString folder = dir.filePath(QStringLiteral("folder.puz"));
    // A folder with the name of a saved game: it exists, so the error must differ from that for a
    // missing file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.puz")));
    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {
        {big, DamagedMessage},
        {missing, QStringLiteral("Файл не найден")},
        {folder, QStringLiteral("Файл не удаётся прочитать")},
    };
    for (const Case& c : cases) {
        try {
            Load(c.file);
            ADD_FAILURE() << c.file.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // All three files fail while being opened, before Load clears the list, so the four pieces
        // loaded above are still there.
        EXPECT_EQ(PuzzleList->Count(), 4);
        EXPECT_FALSE(PuzzleList->FBusy);
    }
}

TEST_F(SavedGameTest, ReadsTheGameHeaderWithDefaultsAndRefusesUnknownLevels)
{
    struct Case {
        QByteArray game; // lines of [Game]
        std::optional<TGameHeader> expected; // nothing: damaged
    };
    // A level that is absent or not a number gives 2, while a number outside 0 to 2 is refused;
    // 256 would pass for 0 if cut to eight bits. Spilled is true for any number but 0 tried here,
    // such as 7, and false for "yes". For the fitted size, 16440 x 60 is under a million pixels
    // but has one very long side, whereas 16380 x 16380 has shorter sides and 268 million pixels.
    const Case cases[] = {
        {"", TGameHeader {}},
        {"Image=/a/b.bmp\r\nLevel=1\r\nSpilled=1\r\n", TGameHeader {"/a/b.bmp", 1, true}},
        {"Image=\r\nLevel=0\r\nSpilled=0\r\n", TGameHeader {"", 0, false}},
        {"Level=high\r\nSpilled=yes\r\n", TGameHeader {"", 2, false}},
        {"Level=0x1\r\nSpilled=7\r\n", TGameHeader {"", 1, true}},
        {"Level=3\r\n", std::nullopt},
        {"Level=-1\r\n", std::nullopt},
        {"Level=256\r\n", std::nullopt},
        // The size of a picture scaled down to fit the board: both keys or neither.
        {"Fitted width=840\r\nFitted height=600\r\n", TGameHeader {"", 2, false, {840, 600}}},
        {"Level=0\r\nFitted width=0x1E\r\nFitted height=30\r\n", TGameHeader {"", 0, false, {30, 30}}},
        {"Fitted width=840\r\n", std::nullopt},
        {"Fitted height=600\r\n", std::nullopt},
        {"Fitted width=0\r\nFitted height=600\r\n", std::nullopt},
        {"Fitted width=-60\r\nFitted height=600\r\n", std::nullopt},
        {"Fitted width=wide\r\nFitted height=600\r\n", std::nullopt},
        {"Fitted width=16440\r\nFitted height=60\r\n", std::nullopt},
        {"Fitted width=16380\r\nFitted height=16380\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.toStdString());
        // No piece sections are written: reading the header must work without them.
        WriteAll(path, "[Game]\r\n" + c.game);
        const TIniFile ini = OpenSavedGame(path);
        if (!c.expected) {
            try {
                ReadGameHeader(ini);
                ADD_FAILURE() << "read";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), DamagedMessage);
            }
            // A refused header has nothing further to compare.
            continue;
        }
        const TGameHeader header = ReadGameHeader(ini);
        EXPECT_EQ(header.Image, c.expected->Image);
        EXPECT_EQ(header.Level, c.expected->Level);
        EXPECT_EQ(header.Spilled, c.expected->Spilled);
        EXPECT_EQ(header.Fitted, c.expected->Fitted);
    }
}

TEST_F(SavedGameTest, AScaledPicturesFileGainsOnlyItsFitKeys)
{
    BuildExample();
    SaveGame(path, {QStringLiteral("C:\\Pictures\\Lake.bmp"), 0, true, QSize(60, 60)});
    QByteArray expected = ExampleFile;
    const QByteArray spilled = "Spilled=1\r\n";
    // The two keys belong directly after Spilled; all other bytes stay those of the example. The
    // size is that of the picture itself, 2 cells of 30 pixels each way.
    expected.insert(expected.indexOf(spilled) + spilled.size(), "Fitted width=60\r\nFitted height=60\r\n");
    EXPECT_EQ(ReadAll(path), expected);
    PuzzleList->Clear();
    EXPECT_EQ(Load(path).Fitted, QSize(60, 60));
    EXPECT_EQ(PuzzleList->Count(), 4);
}

TEST_F(SavedGameTest, SavingReplacesTheWholeOldFileOrNothingOfIt)
{
    Cut(0, 3, 3);
    SaveGame(path, {QStringLiteral("/big.bmp"), 0, false});
    // The old file has nine sections and is longer than the example, so writing over it in place
    // would leave its tail behind and show up in the comparison below.
    ASSERT_TRUE(ReadAll(path).contains("[8]\r\n"));

    BuildExample();
    const TGameHeader header {QStringLiteral("C:\\Pictures\\Lake.bmp"), 0, true};
    SaveGame(path, header);
    EXPECT_EQ(ReadAll(path), ExampleFile);

    // A header the file cannot hold stops the save before the old file is touched.
    const TGameHeader broken {QStringLiteral("C:\\Pictures\nLake.bmp"), 0, true};
    try {
        SaveGame(path, broken);
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Не удалось записать файл %1: в имени или значении есть знак, которого "
                                              "файл не может хранить")
                                   .arg(path));
    }
    EXPECT_EQ(ReadAll(path), ExampleFile);

    // The save must fail rather than create the folder.
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/game.puz"));
    EXPECT_THROW(SaveGame(nowhere, header), Exception);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(SavedGameTest, MutatedFilesEitherLoadWholeOrLeaveNothing)
{
    Cut(0, 3, 3);
    PuzzleList->Spill(true);
    for (int i : {0, 4, 5}) {
        TPiece* p = PuzzleList->Items(i);
        p->SetParent(board);
        p->MoveTo(Home(p));
    }
    SaveGame(path, {QStringLiteral("/lake.bmp"), 0, true});
    const QByteArray good = ReadAll(path);
    ASSERT_FALSE(good.isEmpty());
    // The ids in a file are bounded by the number of petal shapes, with the sign on top of it.
    const int shapes = Petals->ShapeCount();
    // The reader is under test, not painting: a hidden window skips the repaint of every load.
    window->hide();

    // A fixed seed: the round number in a failure message is enough to reach the same mutated
    // bytes again.
    std::mt19937 random(20240515);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = MutatedFile(good, random);
        WriteAll(path, bytes);
        try {
            Load(path);
            ++loaded;
            // The picture has 3 x 3 cells, so a file that loads at all must give exactly nine
            // pieces, whatever the mutation did to it.
            ASSERT_EQ(PuzzleList->Count(), 9) << round;
            for (int i = 0; i < 9; ++i) {
                const TPiece* p = PuzzleList->Items(i);
                ASSERT_TRUE(p->Parent() == board || p->Parent() == box) << round;
                ASSERT_LE(p->FOrientation, 3) << round;
                for (int id : {p->FPetalTop, p->FPetalRight, p->FPetalBottom, p->FPetalLeft})
                    ASSERT_LE(std::abs(id), shapes) << round;
                ASSERT_FALSE(p->FImage.Empty()) << round;
            }
        } catch (const Exception& e) {
            ++refused;
            // No other error may come out: the file is there and readable, so only its content can
            // be at fault.
            ASSERT_EQ(e.Message(), DamagedMessage) << round;
            ASSERT_EQ(PuzzleList->Count(), 0) << round;
        }
        ASSERT_FALSE(PuzzleList->FBusy) << round;
        // Each round starts from an empty list, and the deletions are sent at once; otherwise the
        // pieces of up to 3000 loads would pile up until the test ends.
        PuzzleList->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}

} // namespace
