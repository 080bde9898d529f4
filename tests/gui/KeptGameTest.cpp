// No game is lost: a write that fails, a file that cannot be restored, a command that throws a
// game in progress away.
#include "GameSessionFixture.h"

#include "unit/WriteFault.h"

#include "toolkit/Image.h"

#include <cerrno>

namespace {

// The pieces of a panel from the bottom of its pile to the top, by their index in the puzzle.
std::vector<int> Stack(const TWinControl* panel)
{
    std::vector<int> stack;
    for (const TGraphicControl* control : panel->GraphicControls())
        if (const auto* piece = dynamic_cast<const TPiece*>(control))
            stack.push_back(piece->FRow * PuzzleList->FColCount + piece->FCol);
    return stack;
}

// Temporary files a write left behind.
QStringList TemporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

const QString kUndoHint = QStringLiteral("Ctrl+Z — вернуть прежнюю игру");

class KeptGameTest : public GameSessionTest {
protected:
    // Every piece of a game in play: where it lies, how it faces, what lies above it, the clock.
    struct Game {
        std::vector<PieceState> pieces;
        std::vector<int> board, box;
        QString image;
        int level;
        bool operator==(const Game&) const = default;
    };
    Game Now() const
    {
        return Game {Pieces(), Stack(form->PanelImage), Stack(form->PanelBox), form->Session().ImageFile(), Petals->FLevel};
    }

    // A game of 16 pieces in play: spilled, three on the board, two turned, the border on top of
    // the box, a minute and a half on the clock.
    void PlayAWhile()
    {
        OpenPicture("sea/c.bmp");
        Key(Qt::Key_F3);
        ASSERT_EQ(PuzzleList->Count(), 16);
        DropOnBoard(PuzzleList->Items(5), QPoint(300, 200));
        DropOnBoard(PuzzleList->Items(9), QPoint(40, 40));
        DropOnBoard(PuzzleList->Items(2), QPoint(420, 90));
        Guarded([] { PuzzleList->Items(6)->Turn(true); });
        Guarded([] { PuzzleList->Items(12)->Turn(false); });
        Key(Qt::Key_F5);
        form->Session().PlayClock().SetElapsedMs(91'000);
    }

    // A move of the player's: a piece dropped on the board somewhere it does not belong.
    void Move(int n)
    {
        DropOnBoard(PuzzleList->Items(n % PuzzleList->Count()), QPoint(30 + 40 * (n % 8), 30));
    }

    void WaitForTheAutosave()
    {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(AutoSaveFile()) && !form->Session().AutoSave()->Pending(), 10000);
    }

    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
};

} // namespace

// A full disk at each step of the autosave's write: the file before it stays byte for byte, the
// player is told once for each kind of failure, and the write is tried again at the next move.
TEST_F(KeptGameTest, AFailedAutosaveLeavesTheFileBeforeItWholeAndIsToldOncePerKind)
{
    form->Session().AutoSave()->DelayMs = 20;
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    WaitForTheAutosave();
    const QByteArray before = ReadAll(AutoSaveFile());
    struct Case {
        TWriteStep step;
        int error;
        QString says;
    };
    const Case cases[] = {
        {TWriteStep::Create, EACCES, QStringLiteral("не создаётся временный файл (нет прав на запись)")},
        {TWriteStep::Write, ENOSPC, QStringLiteral("запись прервалась (на диске нет места)")},
        // Where the buffered writer lost its last data and called the empty file saved.
        {TWriteStep::Sync, ENOSPC, QStringLiteral("данные не сохранились на диске (на диске нет места)")},
        {TWriteStep::Rename, EIO, QStringLiteral("старый файл не заменяется новым (ошибка ввода-вывода)")},
    };
    int move = 0;
    {
        const TWriteStep* failing = nullptr;
        int error = 0;
        const WriteFaultScope fault([&](TWriteStep step, const QString&) {
            return failing && step == *failing ? error : 0;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.says.toStdString());
            failing = &c.step;
            error = c.error;
            errors.clear();
            for (int again = 0; again < 2; ++again) {
                Move(move++);
                QTRY_VERIFY_WITH_TIMEOUT(!form->Session().AutoSave()->Pending(), 10000);
                EXPECT_EQ(ReadAll(AutoSaveFile()), before);
                EXPECT_EQ(TemporaryFiles(data.path()), QStringList());
            }
            ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
            EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Игра не сохранилась на случай сбоя.\nНе удалось записать файл ")
                                             + AutoSaveFile()))
                << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(c.says)) << errors[0].toStdString();
        }
    }
    // The disk has room again: the next move is written, and a later failure is told anew.
    errors.clear();
    Move(move++);
    WaitForTheAutosave();
    EXPECT_NE(ReadAll(AutoSaveFile()), before);
    const WriteFaultScope full([](TWriteStep step, const QString&) { return step == TWriteStep::Write ? ENOSPC : 0; });
    Move(move++);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Session().AutoSave()->Pending(), 10000);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(KeptGameTest, QuittingWhenTheGameCannotBeKeptAsksFirst)
{
    form->Session().AutoSave()->DelayMs = 20;
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    WaitForTheAutosave();
    const QByteArray before = ReadAll(AutoSaveFile());
    Move(1);
    form->Session().AutoSave()->Cancel();
    const WriteFaultScope full([](TWriteStep step, const QString&) { return step == TWriteStep::Sync ? ENOSPC : 0; });
    // "Да" to quitting, "Нет" to quitting without the game: the window stays, the game in it.
    dialogs->answers = {true, false};
    Key(Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(dialogs->questions.size(), 2);
    EXPECT_TRUE(dialogs->questions[1].startsWith(QStringLiteral("Игра не сохранилась для следующего запуска.\n"
                                                                "Не удалось записать файл ")))
        << dialogs->questions[1].toStdString();
    EXPECT_TRUE(dialogs->questions[1].endsWith(QStringLiteral("(на диске нет места).\nВыйти всё равно?")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(PuzzleList->Count(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // "Да" twice: the program ends, with the file of the last write that worked.
    dialogs->answers = {true, true};
    Key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(dialogs->questions.size(), 4);
    EXPECT_FALSE(form->isVisible() && !form->isMinimized());
    EXPECT_EQ(ReadAll(AutoSaveFile()), before);
}

TEST_F(KeptGameTest, AFailedSaveOverAnOldSaveLeavesItByteForByte)
{
    OpenPicture("sea/a.bmp");
    Key(Qt::Key_F3);
    const QString file = QDir(dir.path()).filePath("mine.puz");
    dialogs->files = {file};
    form->GraphButtonSave->Click();
    const QByteArray old = ReadAll(file);
    ASSERT_TRUE(old.startsWith("[Game]\r\n"));
    Move(2);
    for (const TWriteStep failing : {TWriteStep::Write, TWriteStep::Sync, TWriteStep::Rename}) {
        errors.clear();
        const WriteFaultScope full([&](TWriteStep step, const QString& path) {
            return step == failing && path == file ? ENOSPC : 0;
        });
        dialogs->files = {file};
        Guarded([&] { form->GraphButtonSave->Click(); });
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_EQ(TemporaryFiles(dir.path()), QStringList());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Не удалось записать файл ") + file + QStringLiteral(": ")))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith(QStringLiteral("(на диске нет места)"))) << errors[0].toStdString();
    }
    // The game is still held and saves once there is room.
    dialogs->files = {file};
    form->GraphButtonSave->Click();
    EXPECT_NE(ReadAll(file), old);
}

// What a kill leaves when it comes after the new game is complete in its temporary file and
// before the rename: the disk as it stands at that moment, copied aside. The next start on it
// brings back the game of the write before.
TEST_F(KeptGameTest, AKillBeforeTheRenameLeavesTheGameBeforeIt)
{
    form->Session().AutoSave()->DelayMs = 60'000;
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    Move(3);
    const std::vector<PieceState> before = Pieces();
    ASSERT_TRUE(form->Session().AutoSave()->SaveNow());
    Move(4);
    ASSERT_NE(Pieces(), before);

    QTemporaryDir killed;
    const WriteFaultScope kill([&](TWriteStep step, const QString&) {
        if (step == TWriteStep::Rename)
            for (const QString& name : QDir(data.path()).entryList(QDir::Files | QDir::Hidden))
                QFile::copy(data.filePath(name), killed.filePath(name));
        return 0;
    });
    ASSERT_TRUE(form->Session().AutoSave()->SaveNow());
    ASSERT_EQ(TemporaryFiles(killed.path()).size(), 1) << "the moment before the rename";
    form->Session().AutoSave()->Cancel();
    Restart(killed.path());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(form->GraphButtonContinue->Enabled());
    EXPECT_EQ(Pieces(), before);
}

// A saved game that cannot be restored, chosen while a game is held: refused with the file's
// name and the reason, and nothing of the held game changes, its autosave included.
TEST_F(KeptGameTest, ASavedGameThatCannotBeRestoredChangesNothing)
{
    const QDir folder(dir.path());
    // A good saved game of another picture, the source of the damaged ones.
    OpenPicture("sea/a.bmp");
    const QString good = folder.filePath("good.puz");
    dialogs->files = {good};
    form->GraphButtonSave->Click();
    const QByteArray saved = ReadAll(good);
    const QByteArray image = folder.filePath("Pict/sea/a.bmp").toUtf8();
    ASSERT_TRUE(saved.contains(image));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return folder.filePath(name);
    };
    write("text.bmp", "this is no picture");
    ASSERT_TRUE(folder.mkdir("folder.puz"));
    struct Case {
        QString file;
        QString reason;
    };
    const Case cases[] = {
        {write("empty.puz", ""), QStringLiteral("Файл пуст")},
        {write("random.puz", QByteArray("\x93\x07\xfe random \x00\x01 bytes \xc3", 22)),
         QStringLiteral("Файл не является сохранённой игрой")},
        {write("bare.puz", "[Game]\r\n"), QStringLiteral("Файл не является сохранённой игрой")},
        {write("count.puz", QByteArray(saved).replace("Count=4", "Count=5")), QStringLiteral("Файл головоломки испорчен")},
        {write("petal.puz", QByteArray(saved).replace("Petal top=0\r\n", "Petal top=9\r\n")),
         QStringLiteral("Файл головоломки испорчен")},
        {write("gone.puz", QByteArray(saved).replace(image, folder.filePath("gone.bmp").toUtf8())),
         QStringLiteral("Не удается прочитать картинку %1").arg(folder.filePath("gone.bmp"))},
        {write("notpicture.puz", QByteArray(saved).replace(image, folder.filePath("text.bmp").toUtf8())),
         QStringLiteral("Файл %1 не является картинкой").arg(folder.filePath("text.bmp"))},
        {folder.filePath("missing.puz"), QStringLiteral("Файл не найден")},
        {folder.filePath("folder.puz"), QStringLiteral("Файл не удаётся прочитать")},
    };

    form->Session().AutoSave()->DelayMs = 20;
    PlayAWhile();
    WaitForTheAutosave();
    Key(Qt::Key_F10); // state B: the game waits behind "Продолжить игру"
    form->Session().AutoSave()->Cancel(); // from here a change would schedule a write
    const Game held = Now();
    const QByteArray autosave = ReadAll(AutoSaveFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        errors.clear();
        dialogs->files = {c.file};
        Guarded([&] { form->GraphButtonLoad->Click(); });
        EXPECT_EQ(errors, QStringList {QStringLiteral("Не удалось восстановить игру из файла %1.\n%2").arg(c.file, c.reason)});
        EXPECT_EQ(Now(), held);
        EXPECT_EQ(form->NotebookGame->PageIndex(), 0);
        EXPECT_EQ(form->NotebookButtons->PageIndex(), 0);
        EXPECT_TRUE(form->GraphButtonContinue->Enabled());
        EXPECT_TRUE(form->GraphButtonSave->Enabled());
        EXPECT_TRUE(form->PanelImage->isEnabled());
        EXPECT_FALSE(form->ImageGame->Visible());
        EXPECT_GE(form->Session().PlayClock().ElapsedMs(), 91'000);
        EXPECT_FALSE(form->Session().AutoSave()->Pending());
        EXPECT_EQ(ReadAll(AutoSaveFile()), autosave);
        EXPECT_FALSE(form->Session().CanUndo());
    }
    // The game goes on from there.
    form->GraphButtonContinue->Click();
    EXPECT_EQ(Now(), held);
    EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
}

// Each command that throws a game in progress away: Ctrl+Z brings back that game, piece by piece,
// with its pile and its clock, once.
TEST_F(KeptGameTest, CtrlZBringsBackTheGameACommandThrewAway)
{
    const QString other = QDir(dir.path()).filePath("other.puz");
    OpenPicture("sea/b.bmp");
    dialogs->files = {other};
    form->GraphButtonSave->Click();

    struct Case {
        const char* command;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"cut again (F2)", [this] { Key(Qt::Key_F2); }},
        {"spill again (F3)", [this] { Key(Qt::Key_F3); }},
        {"another picture (Ctrl+Alt+L)", [this] { OpenPicture("sea/a.bmp"); }},
        {"a catalog picture", [this] {
             Key(Qt::Key_F10);
             form->Catalog().DrawGridFiles()->SetRow(0);
             form->GraphButtonGame->Click();
         }},
        {"a saved game restored", [&] {
             Key(Qt::Key_F10);
             dialogs->files = {other};
             form->GraphButtonLoad->Click();
         }},
        {"another level", [this] {
             Key(Qt::Key_F10);
             form->GraphButtonLevelHigh->Click();
         }},
        {"the same level", [this] {
             Key(Qt::Key_F10);
             form->GraphButtonLevelLow->Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Key(Qt::Key_F10);
        form->GraphButtonLevelLow->Click();
        PlayAWhile();
        const Game before = Now();
        ASSERT_FALSE(form->Session().CanUndo());

        errors.clear();
        c.run();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // Gone, or given up (the same level keeps the pieces, but no longer as a game to continue).
        ASSERT_TRUE(Now() != before || !form->GraphButtonContinue->Enabled());
        EXPECT_TRUE(form->Session().CanUndo());
        EXPECT_EQ(form->HintBar().LabelHint()->Caption(), kUndoHint);

        Undo();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(Now(), before);
        EXPECT_GE(form->Session().PlayClock().ElapsedMs(), 91'000);
        EXPECT_LT(form->Session().PlayClock().ElapsedMs(), 95'000);
        EXPECT_EQ(form->NotebookGame->PageIndex(), 1);
        EXPECT_TRUE(form->GraphButtonContinue->Enabled());
        EXPECT_TRUE(form->PanelImage->isEnabled());
        EXPECT_FALSE(form->ImageGame->Visible());

        // Once: the next Ctrl+Z has nothing to bring back.
        EXPECT_FALSE(form->Session().CanUndo());
        Undo();
        EXPECT_EQ(Now(), before);
    }
}

TEST_F(KeptGameTest, CtrlZOffersNothingForAGameNotInProgressAndGoesOnceTheNewGameMoves)
{
    // A first game, a fresh cut spilled, a command that fails: nothing was thrown away.
    OpenPicture("sea/a.bmp");
    EXPECT_FALSE(form->Session().CanUndo());
    Key(Qt::Key_F3);
    EXPECT_FALSE(form->Session().CanUndo());
    dialogs->files = {QDir(dir.path()).filePath("Pict/sea/missing.bmp")};
    Guarded([this] { Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier); });
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(form->Session().CanUndo());
    EXPECT_NE(form->HintBar().LabelHint()->Caption(), kUndoHint);
    Solve();
    Key(Qt::Key_F2); // a solved picture cut again
    EXPECT_FALSE(form->Session().CanUndo());

    // A game in play thrown away, then a move in the new one: that move is not thrown away for it.
    OpenPicture("sea/c.bmp");
    Key(Qt::Key_F3);
    EXPECT_FALSE(form->Session().CanUndo());
    Move(0);
    const std::vector<PieceState> thrownAway = Pieces();
    Key(Qt::Key_F3);
    ASSERT_TRUE(form->Session().CanUndo());
    Move(1);
    EXPECT_FALSE(form->Session().CanUndo());
    const std::vector<PieceState> played = Pieces();
    Undo();
    EXPECT_EQ(Pieces(), played);
    EXPECT_NE(Pieces(), thrownAway);
}
