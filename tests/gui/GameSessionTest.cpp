/*
 * Plays the main window by key presses, clicks and real timers, and checks what a game keeps
 * across page changes, restarts and failed writes: pieces, play time, autosave file, records and
 * turning switch. The usual path is OpenPicture to cut, F3 to spill, changes through the global
 * PuzzleList, then Quit or Restart and a comparison with a snapshot taken before. Pieces() goes by
 * list index and says nothing of stacking order, so tests that care about the stack read
 * GraphicControls() too. Tests that wait for an autosave shorten DelayMs before the change they
 * wait on, then poll for the file while the event loop runs.
 */
#include "GameSessionFixture.h"

TEST_F(GameSessionTest, EdgesGathersTheBorderPiecesOnTheGamePageOnlyAndF5IsDeadOnTheSetupPage)
{
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    // The arithmetic below relies on this count: 16 pieces are a 4 by 4 grid, listed row by row.
    ASSERT_EQ(PuzzleList->Count(), 16);
    EXPECT_TRUE(form->ItemEdges->isEnabled());
    EXPECT_TRUE(form->PanelButtonEdges->Visible());
    EXPECT_TRUE(form->GraphButtonEdges->Enabled());
    // On the command bar, clear of the other buttons.
    const QRect edges(form->GraphButtonEdges->ClientToScreen(QPoint(0, 0)), form->GraphButtonEdges->BoundsRect().size());
    for (TGraphButton* other : {form->GraphButtonRotate, form->GraphButtonQuit})
        EXPECT_FALSE(edges.intersects(QRect(other->ClientToScreen(QPoint(0, 0)), other->BoundsRect().size())))
            << other->Name.toStdString();

    const std::vector<PieceState> spilled = Pieces();
    Key(Qt::Key_F5);
    const std::vector<PieceState> gathered = Pieces();
    // A border piece may be gathered to the very spot where it already lay, so only one of them
    // has to move. An inner piece must keep its place, its facing and its petals.
    int borderMoved = 0;
    for (int i = 0; i < 16; ++i) {
        // Piece 7 is row 1, column 3 and so on the border; piece 5 is row 1, column 1 and so
        // inside.
        const int row = i / 4, col = i % 4;
        const bool border = row == 0 || col == 0 || row == 3 || col == 3;
        EXPECT_FALSE(gathered[i].onBoard);
        if (border)
            borderMoved += gathered[i].pos != spilled[i].pos;
        else
            EXPECT_EQ(gathered[i], spilled[i]) << i;
    }
    EXPECT_GT(borderMoved, 0);
    // The topmost twelve of the box are the border pieces.
    const auto& stack = form->PanelBox->GraphicControls();
    ASSERT_EQ(stack.size(), 16u);
    // A 4 by 4 grid has 4 inner pieces and 12 on the border. The stack runs from the bottom up, so
    // the border pieces must fill places 4 to 15 and leave 0 to 3 to the inner ones.
    for (std::size_t k = 4; k < 16; ++k) {
        const auto* p = dynamic_cast<const TPiece*>(stack[k]);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->FRow == 0 || p->FCol == 0 || p->FRow == 3 || p->FCol == 3) << k;
    }

    Key(Qt::Key_F10);
    EXPECT_FALSE(form->ItemEdges->isEnabled());
    EXPECT_FALSE(form->PanelButtonEdges->Visible());
    // Taken after the page change, so that a difference can only come from F5.
    const std::vector<PieceState> onSetup = Pieces();
    Key(Qt::Key_F5);
    EXPECT_EQ(Pieces(), onSetup);
}

TEST_F(GameSessionTest, TheAutosaveIsWrittenAfterAChangeAndHoldsWhatSaveWritesPlusItsOwnKeys)
{
    // Set before the game begins, so that the first write already falls due after 30 ms. The polls
    // below allow far longer, for a slow machine.
    form->Session().AutoSave()->DelayMs = 30;
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    EXPECT_TRUE(form->Session().AutoSave()->Pending());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()), 10000);
    EXPECT_FALSE(form->Session().AutoSave()->Pending());

    // What "Сохранить игру" writes stays as it was: the autosave is that file with a section more.
    const QString explicitSave = QDir(dir.path()).filePath("game.puz");
    // This name answers the file dialog that the save button brings up.
    dialogs->files = {explicitSave};
    form->GraphButtonSave->Click();
    const QByteArray saved = ReadAll(explicitSave);
    const QByteArray autosaved = ReadAll(AutoSaveFile());
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains("[Autosave]"));
    // Nothing in the game changes between the two writes, so the files can be compared byte by
    // byte. What follows the first saved.size() bytes is then exactly the part the autosave adds.
    EXPECT_TRUE(autosaved.startsWith(saved));
    EXPECT_TRUE(autosaved.mid(saved.size()).startsWith("[Autosave]\r\nPlay time="));

    // A turn is a change too.
    QFile::remove(AutoSaveFile());
    // The old file was removed first; otherwise the wait would be over at once without any new
    // write.
    Guarded([] { PuzzleList->Items(0)->Turn(true); });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()), 10000);
}

TEST_F(GameSessionTest, NoAutosaveIsWrittenWhileAPieceIsHeld)
{
    form->Session().AutoSave()->DelayMs = 30;
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3); // a write is due in 30 ms: the piece is taken up before the loop runs
    // Without a write due, finding no file later would prove nothing.
    ASSERT_TRUE(form->Session().AutoSave()->Pending());

    TPiece* piece = PuzzleList->Items(0);
    const int ps = PuzzleList->PetalSize(), cs = PuzzleList->CellSize();
    // The middle of the piece's cell, past the petal margin: with petals of 10 and a cell of 40 it
    // would be (30, 30) within the piece. The mouse events go to the panel, so the point is
    // carried through screen coordinates into the panel's own.
    const QPoint grab = form->PanelBox->mapFromGlobal(piece->ClientToScreen(QPoint(ps + cs / 2, ps + cs / 2)));
    // Another spilled piece may cover this point and would take the press instead.
    piece->BringToFront();
    QTest::mousePress(form->PanelBox, Qt::LeftButton, Qt::NoModifier, grab);
    ASSERT_TRUE(piece->FDragging);
    // Ten times the delay, with the event loop running, so a timer that ignored the held piece
    // would have fired by now.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(AutoSaveFile())) << "written in the middle of a drag";
    // Letting go must be followed by a write: holding a piece only puts the saving off.
    QTest::mouseRelease(form->PanelBox, Qt::LeftButton, Qt::NoModifier, grab + QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()), 10000);
}

TEST_F(GameSessionTest, TheGameComesBackAfterQuittingInStateBWithEveryPieceAndItsPlayTime)
{
    form->Session().AutoSave()->DelayMs = 60'000; // only the quit writes
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    // Three different changes have to survive: one piece on the board, and two turned in opposite
    // directions.
    DropOnBoard(PuzzleList->Items(5), QPoint(300, 200));
    Guarded([] { PuzzleList->Items(6)->Turn(true); });
    Guarded([] { PuzzleList->Items(7)->Turn(false); });
    Key(Qt::Key_F5); // the border pieces on top: an order the next start must keep
    // 83,400 ms is 1 minute 23.4 seconds, which the clock panel must show as 1:23 after the
    // restart.
    form->Session().PlayClock().SetElapsedMs(83'400);
    const std::vector<PieceState> before = Pieces();
    const std::vector<TGraphicControl*> boxStack = form->PanelBox->GraphicControls();
    // Pieces are named by row and column, because pointers taken before the restart cannot be
    // compared with the controls made after it. The cast passes over anything in the box that is
    // not a piece.
    auto indices = [](const std::vector<TGraphicControl*>& stack) {
        std::vector<std::pair<int, int>> cells;
        for (const TGraphicControl* c : stack)
            if (const auto* p = dynamic_cast<const TPiece*>(c))
                cells.emplace_back(p->FRow, p->FCol);
        return cells;
    };
    const auto boxOrder = indices(boxStack);
    ASSERT_TRUE(before[5].onBoard);
    // No file yet, so the one found after Quit() was written by quitting.
    EXPECT_FALSE(QFile::exists(AutoSaveFile()));
    Quit();
    ASSERT_TRUE(QFile::exists(AutoSaveFile()));

    Restart();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
    EXPECT_EQ(form->NotebookButtons->PageIndex(), 0);
    EXPECT_TRUE(form->GraphButtonContinue->Enabled());
    EXPECT_TRUE(form->GraphButtonSave->Enabled());
    EXPECT_TRUE(form->PanelImage->isEnabled()); // spilled
    EXPECT_EQ(Pieces(), before);
    EXPECT_EQ(indices(form->PanelBox->GraphicControls()), boxOrder);
    // The game comes back on the setup page, where the clock must stand still until the player
    // continues.
    EXPECT_FALSE(form->Session().PlayClock().Running());
    // The clock ran on between being set and the quit, so up to a second more is accepted.
    EXPECT_GE(form->Session().PlayClock().ElapsedMs(), 83'400);
    EXPECT_LT(form->Session().PlayClock().ElapsedMs(), 84'400);
    EXPECT_EQ(form->PanelClock->Caption(), QStringLiteral("1:23"));

    form->GraphButtonContinue->Click();
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
    EXPECT_TRUE(form->Session().PlayClock().Running());
}

TEST_F(GameSessionTest, AnUnspilledGameComesBackUnspilled)
{
    // There is no F3 here: the picture is cut but its pieces are not spilled, and quitting must
    // keep that state as well.
    OpenPicture("sea/a.bmp");
    Quit();
    Restart();
    EXPECT_TRUE(form->GraphButtonContinue->Enabled());
    // The image panel is enabled only once the pieces are spilled, which tells the two kinds of
    // held game apart.
    EXPECT_FALSE(form->PanelImage->isEnabled());
    EXPECT_EQ(PuzzleList->Count(), 4);
}

TEST_F(GameSessionTest, TheAutosaveGoesWhenThePuzzleIsSolvedAndTheHintBarGivesTheTime)
{
    form->Session().AutoSave()->DelayMs = 30;
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()), 10000);
    // 125,000 ms is 2:05. With no earlier result for this picture, it has to be announced as a
    // record.
    form->Session().PlayClock().SetElapsedMs(125'000);
    Solve();
    EXPECT_FALSE(QFile::exists(AutoSaveFile()));
    EXPECT_FALSE(form->Session().PlayClock().Running());
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("Картинка собрана за 2:05 — это рекорд!"));
    // More than three times the delay, so a write still due from the last changes would show up
    // here.
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(AutoSaveFile())) << "written again after the end";
    Quit();
    EXPECT_FALSE(QFile::exists(AutoSaveFile()));

    // The same picture, level, petals and switch again, slower: the record is named instead.
    Restart();
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    // 190 seconds is 3:10, slower than 2:05. The message can name the old time only if the record
    // outlived the restart.
    form->Session().PlayClock().SetElapsedMs(190'000);
    Solve();
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("Картинка собрана за 3:10. Рекорд: 2:05"));
    // Faster.
    Key(Qt::Key_F2);
    // F2 cut the same picture anew and this spills it, so the 61 seconds set next compete with the
    // same record of 2:05.
    Key(Qt::Key_F3);
    form->Session().PlayClock().SetElapsedMs(61'000);
    Solve();
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("Картинка собрана за 1:01 — это рекорд!"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(GameSessionTest, AnAutosaveThatDoesNotLoadIsSetAsideAndThePlayerIsToldOnce)
{
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray& good)> make;
    };
    // The damage ranges from bytes that are no game at all to a file that differs from a good one
    // in a single respect. The last three build on text found in a real autosave, so a change in
    // the file format can leave them without effect.
    const Case cases[] = {
        {"garbage", [](const QByteArray&) { return QByteArray("\x01\x02 not a game \xff", 16); }},
        {"picture gone", [this](const QByteArray& good) {
             QByteArray bad = good;
             return bad.replace(QDir(dir.path()).filePath("Pict/sea/a.bmp").toUtf8(), "/nowhere/lost.bmp");
         }},
        {"count wrong", [](const QByteArray& good) { return QByteArray(good).replace("Count=4", "Count=6"); }},
        {"piece missing", [](const QByteArray& good) { return QByteArray(good).replace("Petal left", "Petal lost"); }},
    };
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    Quit();
    const QByteArray good = ReadAll(AutoSaveFile());
    ASSERT_TRUE(good.contains("Count=4"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bad = c.make(good);
        // A replacement that finds nothing returns the good file, which would load and make the
        // case meaningless.
        ASSERT_NE(bad, good);
        {
            // The block ends the file's life here, so the bytes are flushed and the file closed
            // before the restart reads it.
            QFile f(AutoSaveFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bad);
        }
        // Listed after the damage and before the restart. Files set aside in earlier rounds are
        // already in it, so the only new name afterwards is this round's: the autosave leaves the
        // list, its renamed copy joins it, and the count stays the same.
        const QStringList before = QDir(data.path()).entryList(QDir::Files);
        errors.clear();
        Restart();
        // State A.
        EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
        EXPECT_FALSE(form->GraphButtonContinue->Enabled());
        EXPECT_EQ(PuzzleList->Count(), 0);
        EXPECT_FALSE(QFile::exists(AutoSaveFile()));
        const QStringList after = QDir(data.path()).entryList(QDir::Files);
        ASSERT_EQ(after.size(), before.size()) << "the damaged file must be kept";
        QString aside;
        for (const QString& name : after)
            if (!before.contains(name))
                aside = QDir(data.path()).filePath(name);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(ReadAll(aside), bad);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Прерванную игру не удалось восстановить"))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(aside)) << errors[0].toStdString();
        // Nothing of it comes back on the next start.
        errors.clear();
        // A second start finds no autosave, so it must neither complain again nor offer a game.
        Restart();
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_FALSE(form->GraphButtonContinue->Enabled());
    }
}

TEST_F(GameSessionTest, WithoutAWritableDataFolderTheGameGoesOnAndSaysSoOnce)
{
    // A folder that cannot be made: its parent is a file.
    const QString blocker = QDir(data.path()).filePath("file");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A path below a plain file cannot be created, whatever rights the user has.
    form->Session().UseDataFolder(blocker + "/qarvelo");
    EXPECT_FALSE(form->Session().AutoSave()->Enabled());
    form->Session().RestoreAutoSave();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("без автосохранения и рекордов"))) << errors[0].toStdString();

    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    // With the autosave disabled, a change must not leave a write waiting that could never be
    // made.
    EXPECT_FALSE(form->Session().AutoSave()->Pending());
    form->Session().PlayClock().SetElapsedMs(70'000);
    const std::vector<PieceState> pieces = Pieces();
    Key(Qt::Key_F10);
    form->GraphButtonContinue->Click();
    EXPECT_EQ(Pieces(), pieces);
    Solve();
    // No stored record can be read here, so 70 seconds, or 1:10, counts as the best time.
    EXPECT_EQ(form->HintBar().LabelHint()->Caption(), QStringLiteral("Картинка собрана за 1:10 — это рекорд!"));
    // Still the one message from the start: spilling, changing pages and solving have added none.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(GameSessionTest, ACrashLosesNoMoreThanTheChangesOfTheLastFewSeconds)
{
    // What a kill leaves on disk is the last write: a change is there once its delay has passed.
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    // The normal delay bounds how much play a crash can cost, so it is checked before the test
    // shortens it.
    EXPECT_LE(form->Session().AutoSave()->DelayMs, 5000);
    form->Session().AutoSave()->DelayMs = 40;
    DropOnBoard(PuzzleList->Items(2), QPoint(250, 150));
    const std::vector<PieceState> moved = Pieces();
    // The file alone is not enough, as it may date from before the drop. Only when nothing is
    // pending either does it hold the moved piece.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()) && !form->Session().AutoSave()->Pending(), 5000);
    // No quit: the window goes without asking, as in a crash, and leaves the file as it was.
    const QByteArray onDisk = ReadAll(AutoSaveFile());
    form->Session().AutoSave()->Cancel();
    Restart();
    // Neither closing the window nor bringing the game back may have rewritten the file.
    EXPECT_EQ(ReadAll(TAutoSave::FileNameIn(data.path())), onDisk);
    EXPECT_EQ(Pieces(), moved);
}

// A window that never becomes active would leave the clock's rule untried.
static void Activate(QWidget* window)
{
    window->activateWindow();
    // The window system activates a window in its own time, so the clock may be looked at only
    // after this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << qPrintable(window->objectName());
}

TEST_F(GameSessionTest, TheClockRunsOnlyWhileASpilledGameShowsInTheActiveWindow)
{
    QWidget other;
    other.setGeometry(10, 10, 50, 50);
    // Each step goes on from the state the one before it left, so the order matters and a step
    // cannot be tried alone.
    struct Step {
        const char* event;
        std::function<void()> act;
        bool running;
    };
    // The hint window counts as part of the game and keeps the clock going, while a foreign window
    // stops it. The setup step activates the main window after F10, so that the clock stands
    // because of the page and not for want of an active window.
    const Step steps[] = {
        {"start (A)", [] {}, false},
        {"cut (C)", [this] { OpenPicture("sea/a.bmp"); }, false},
        {"spill (D)", [this] { Key(Qt::Key_F3); }, true},
        {"another window active", [&] { other.show(); Activate(&other); }, false},
        {"back", [this] { Activate(form.get()); }, true},
        {"hint window active", [this] { form->GraphButtonThumbnail->Click(); Activate(thumbnail.get()); }, true},
        {"setup page (B)", [this] { Key(Qt::Key_F10); Activate(form.get()); }, false},
        {"continue (D)", [this] { form->GraphButtonContinue->Click(); }, true},
        {"edges", [this] { Key(Qt::Key_F5); }, true},
        {"cut again (C)", [this] { Key(Qt::Key_F2); }, false},
        {"spill again (D)", [this] { Key(Qt::Key_F3); }, true},
        {"solved (E)", [this] { Solve(); }, false},
        {"setup after the end (A)", [this] { Key(Qt::Key_F10); }, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(form->Session().PlayClock().Running(), s.running) << s.event;
    }
}

TEST_F(GameSessionTest, TheClockAddsUpOnlyRunningTimeAndACutStartsItAfresh)
{
    OpenPicture("sea/a.bmp");
    QTest::qWait(150);
    EXPECT_EQ(form->Session().PlayClock().ElapsedMs(), 0); // cut, not spilled
    Key(Qt::Key_F3);
    QTest::qWait(150);
    Key(Qt::Key_F10);
    // The clock ran for a wait of 150 ms; 10 ms are allowed for coarse timers. There is no upper
    // limit, since a busy machine may take longer.
    const qint64 played = form->Session().PlayClock().ElapsedMs();
    EXPECT_GE(played, 140);
    QTest::qWait(150);
    EXPECT_EQ(form->Session().PlayClock().ElapsedMs(), played);
    form->GraphButtonContinue->Click();
    // Done after continuing, with time already on the clock, so the zero below can only come from
    // the cut.
    Key(Qt::Key_F2);
    EXPECT_EQ(form->Session().PlayClock().ElapsedMs(), 0);
}

TEST_F(GameSessionTest, AFolderThatStopsTakingFilesIsReportedOnceAndTheGameGoesOn)
{
    form->Session().AutoSave()->DelayMs = 20;
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()), 10000);
    // The folder goes, and a file takes its name: every write fails from now on.
    ASSERT_TRUE(QDir(data.path()).removeRecursively());
    {
        // Opening for writing creates the file, and with a file in the folder's place no path
        // below it can be opened.
        QFile f(data.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Three changes make three failed writes, yet only one message may come of them. The fourth
    // piece stays in the box, so the puzzle is not solved on the way.
    for (int move = 0; move < 3; ++move) {
        // The pieces land at x = 200, 270 and 340.
        DropOnBoard(PuzzleList->Items(move), QPoint(200 + 70 * move, 150));
        // Each write is tried (the pause after one may grow with its cost).
        QTRY_VERIFY_WITH_TIMEOUT(!form->Session().AutoSave()->Pending(), 10000);
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Игра не сохранилась на случай сбоя.\n"))) << errors[0].toStdString();
    EXPECT_EQ(PuzzleList->Count(), 4);
    for (int move = 0; move < 3; ++move)
        EXPECT_EQ(PuzzleList->Items(move)->Parent(), form->PanelImage);
    // Quitting asks whether to go without the game, which cannot be kept.
    Quit();
    EXPECT_EQ(errors.size(), 1);
    // The usual question about quitting, and then the one about leaving without the game.
    EXPECT_EQ(dialogs->questions.size(), 2);
    QFile::remove(data.path());
}

// "Переворачивать" says how the held game's pieces were spilled, whatever it showed before: after
// "Продолжить игру", after "Восстановить игру" and after the autosave comes back at the next start.
TEST_F(GameSessionTest, TheTurningSwitchShowsTheHeldGameAfterContinueRestoreAndAutosave)
{
    const QString file = QDir(dir.path()).filePath("held.puz");
    // Both values are tried, since a switch that always came back on, or always off, would pass
    // one of the rounds.
    for (const bool turning : {true, false}) {
        SCOPED_TRACE(turning ? "spilled turning" : "spilled without turning");
        form->GraphButtonRotate->SetChecked(turning);
        OpenPicture("sea/c.bmp"); // 16 pieces: with turning, some surely turned
        Key(Qt::Key_F3);
        dialogs->files = {file};
        Key(Qt::Key_F10);
        form->GraphButtonSave->Click();

        // Set to the opposite before the way back, so a match can only come from the held game.
        form->GraphButtonRotate->SetChecked(!turning);
        form->GraphButtonContinue->Click();
        EXPECT_EQ(form->GraphButtonRotate->Checked(), turning) << "continued";

        Key(Qt::Key_F10);
        form->GraphButtonRotate->SetChecked(!turning);
        dialogs->files = {file};
        form->GraphButtonLoad->Click();
        EXPECT_EQ(form->GraphButtonRotate->Checked(), turning) << "restored";

        Quit();
        Restart(); // the switch starts off
        ASSERT_TRUE(form->GraphButtonContinue->Enabled());
        // As the switch starts off, it is the round spilled with turning that shows the autosave
        // setting it.
        EXPECT_EQ(form->GraphButtonRotate->Checked(), turning) << "brought back";
        form->GraphButtonContinue->Click();
        EXPECT_EQ(form->GraphButtonRotate->Checked(), turning) << "brought back and continued";
    }
    // Before the spill the switch is the player's choice for it, and stays.
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F10);
    // The last round left the switch off, so turning it on is a real change that continuing must
    // not undo.
    form->GraphButtonRotate->SetChecked(true);
    form->GraphButtonContinue->Click();
    EXPECT_TRUE(form->GraphButtonRotate->Checked());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
