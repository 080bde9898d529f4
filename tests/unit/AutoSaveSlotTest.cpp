#include "app/AutoSaveSlot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AutoSaveSlotTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString File(int number) const { return TAutoSaveSlot::FileNameIn(dir.path(), number); }

    // A game written into a file, `minutesAgo` minutes ago.
    void WriteGame(const QString& file, int minutesAgo)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Game]\r\n");
        ASSERT_TRUE(f.flush()); // a write after the time would set it anew
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                  QFileDevice::FileModificationTime));
    }

    std::unique_ptr<TAutoSaveSlot> Copy() const { return std::make_unique<TAutoSaveSlot>(dir.path()); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AutoSaveSlotTest, ACopyAloneKeepsItsGameInAutosavePuz)
{
    EXPECT_EQ(File(1), dir.path() + QStringLiteral("/autosave.puz"));
    EXPECT_EQ(File(3), dir.path() + QStringLiteral("/autosave-3.puz"));
    auto copy = Copy();
    EXPECT_EQ(copy->TakeLeftGame(), QString());
    EXPECT_EQ(copy->Take(), File(1));
    WriteGame(File(1), 0);
    copy.reset();
    // The next start takes it up and goes on writing it.
    auto next = Copy();
    EXPECT_EQ(next->TakeLeftGame(), File(1));
    EXPECT_EQ(next->Take(), File(1));
    // Only hidden lock files besides the game.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("autosave.puz")});
}

TEST_F(AutoSaveSlotTest, CopiesRunningAtOnceWriteFilesOfTheirOwnAndNeverTakeAHeldOne)
{
    auto first = Copy();
    auto second = Copy();
    EXPECT_EQ(first->Take(), File(1));
    EXPECT_EQ(second->Take(), File(2));
    WriteGame(File(1), 0);
    WriteGame(File(2), 0);
    // A third copy starts while both play: there is nothing for it to take up.
    auto third = Copy();
    EXPECT_EQ(third->TakeLeftGame(), QString());
    EXPECT_EQ(third->Take(), File(3));

    // The second ends: its game is left for the next start, the first's is still played.
    second.reset();
    auto fourth = Copy();
    EXPECT_EQ(fourth->TakeLeftGame(), File(2));
    auto fifth = Copy();
    EXPECT_EQ(fifth->TakeLeftGame(), QString());
}

TEST_F(AutoSaveSlotTest, LeftGamesComeBackTheMostRecentFirstOnePerStart)
{
    WriteGame(File(1), 30);
    WriteGame(File(2), 5);
    WriteGame(File(7), 60);
    // Not games: files set aside, other names.
    WriteGame(dir.filePath(QStringLiteral("autosave.puz.damaged-20240101-120000")), 0);
    WriteGame(dir.filePath(QStringLiteral("autosave-x.puz")), 0);
    auto a = Copy();
    auto b = Copy();
    auto c = Copy();
    auto d = Copy();
    EXPECT_EQ(a->TakeLeftGame(), File(2));
    EXPECT_EQ(b->TakeLeftGame(), File(1));
    EXPECT_EQ(c->TakeLeftGame(), File(7));
    EXPECT_EQ(d->TakeLeftGame(), QString());
    // A copy with nothing to take up writes where no game lies.
    EXPECT_EQ(d->Take(), File(3));
}

TEST_F(AutoSaveSlotTest, ACopyThatTakesUpNoGameLeavesTheLeftOnesAlone)
{
    // As a copy started on a file from the command line: it takes up nothing, and must not
    // write over the game left for a later start.
    WriteGame(File(1), 10);
    auto copy = Copy();
    EXPECT_EQ(copy->Take(), File(2));
    auto later = Copy();
    EXPECT_EQ(later->TakeLeftGame(), File(1));
}
