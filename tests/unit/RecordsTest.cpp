/*
 * Checks the table of best times through the file it keeps in a folder. Each test gives TRecords a
 * temporary folder, then offers times, plants a file of its own making, or both, and looks at the
 * answers and at what a newly made TRecords reads back. A new object on the same folder stands for
 * a new start of the program, so whatever it knows must have come from the disk.
 */
#include "app/Records.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const TGameKind kLake {QStringLiteral("/pict/Озеро.bmp"), 1, 0, false};

} // namespace

TEST(Records, FirstBetterAndWorseTimesAndTheyOutliveTheProgram)
{
    QTemporaryDir dir;
    {
        // The inner block ends this object before the next is made on the same folder.
        TRecords records(dir.path());
        const TRecords::TOutcome first = records.Offer(kLake, 200);
        EXPECT_TRUE(first.Record);
        EXPECT_FALSE(first.Best.has_value());

        const TRecords::TOutcome better = records.Offer(kLake, 150);
        EXPECT_TRUE(better.Record);
        // With a better time the outcome carries the best that stood before the offer: 200, not
        // the 150 just accepted.
        EXPECT_EQ(better.Best, 200);

        // 150 equals the standing best and is no record: a time has to be strictly lower.
        for (int worse : {150, 151, 999}) {
            const TRecords::TOutcome outcome = records.Offer(kLake, worse);
            EXPECT_FALSE(outcome.Record) << worse;
            EXPECT_EQ(outcome.Best, 150);
        }
    }
    TRecords again(dir.path());
    EXPECT_EQ(again.Best(kLake), 150);
    // Each of the four parts of a kind keeps a record of its own.
    for (TGameKind other : {TGameKind {QStringLiteral("/pict/other.bmp"), 1, 0, false}, TGameKind {kLake.Image, 2, 0, false},
                            TGameKind {kLake.Image, 1, 3, false}, TGameKind {kLake.Image, 1, 0, true}}) {
        EXPECT_FALSE(again.Best(other).has_value()) << other.Image.toStdString() << " " << other.Level << " "
                                                    << other.Petals << " " << other.Turning;
    }
}

TEST(Records, ADamagedFileIsSetAsideWholeAndTheTableStartsAfresh)
{
    // Each of these makes the table give up the whole file, unlike a single bad entry. The first
    // needs its length (3 + 7 + 2 = 12), because it begins with a NUL, where a plain C string
    // would end.
    const QByteArray cases[] = {
        QByteArray("\x00\x01\x02garbage\xff\xfe", 12),
        "[Records]\r\nCount=many\r\n",
        "[Records]\r\nCount=-1\r\n",
        "[Records]\r\nCount=2000000000\r\n",
        "[0]\r\nImage=/a.bmp\r\nSeconds=5\r\n", // no index
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        QTemporaryDir dir;
        const QString file = TRecords::FileNameIn(dir.path());
        WriteAll(file, bytes);
        TRecords records(dir.path());
        // The constructor has already moved the file by now, before a time is offered.
        ASSERT_FALSE(records.SetAsidePath().isEmpty());
        EXPECT_EQ(ReadAll(records.SetAsidePath()), bytes);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(records.Offer(kLake, 60).Record);
        // A second object reads the folder, so the 60 must have been saved under the usual name,
        // not merely remembered.
        EXPECT_EQ(TRecords(dir.path()).Best(kLake), 60);
        // The two are the damaged file under its new name and the fresh table.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "the damaged file must stay";
    }
}

TEST(Records, EntriesNoGameCanMakeAreIgnoredAndTheOthersKept)
{
    QTemporaryDir dir;
    const QString file = TRecords::FileNameIn(dir.path());
    // Count promises seven entries and the loop below writes six, 0 to 5. A missing entry has to
    // be passed over like a bad one, without the file being set aside.
    QByteArray text = "[Records]\r\nCount=7\r\n";
    const char* entries[] = {
        "Image=/a.bmp\r\nLevel=1\r\nPetals=0\r\nTurning=0\r\nSeconds=-5",
        "Image=/b.bmp\r\nLevel=9\r\nPetals=0\r\nTurning=0\r\nSeconds=50",
        "Image=/c.bmp\r\nLevel=1\r\nPetals=0\r\nTurning=0\r\nSeconds=99999999",
        "Image=\r\nLevel=1\r\nPetals=0\r\nTurning=0\r\nSeconds=50",
        "Image=/d.bmp\r\nLevel=1\r\nPetals=0\r\nTurning=7\r\nSeconds=50",
        "Image=/pict/Озеро.bmp\r\nLevel=1\r\nPetals=0\r\nTurning=0\r\nSeconds=77",
        // entry 6 is missing altogether
    };
    for (int i = 0; i < 6; ++i)
        text += "[" + QByteArray::number(i) + "]\r\n" + entries[i] + "\r\n";
    WriteAll(file, text);

    TRecords records(dir.path());
    EXPECT_TRUE(records.SetAsidePath().isEmpty());
    // The good entry comes after five bad ones, so reading must go on past them.
    EXPECT_EQ(records.Best(kLake), 77);
    for (const char* image : {"/a.bmp", "/c.bmp", "/d.bmp"})
        EXPECT_FALSE(records.Best(TGameKind {QString::fromLatin1(image), 1, 0, false}).has_value()) << image;
    // Asked for with level 9, as the level is part of the kind; with level 1 nothing would be
    // found even if the entry had been taken in.
    EXPECT_FALSE(records.Best(TGameKind {QStringLiteral("/b.bmp"), 9, 0, false}).has_value());
}

TEST(Records, PlayTimeReadsAsMinutesAndSeconds)
{
    // 754 is 12 * 60 + 34, giving 12:34. Minutes run on past an hour: 6000 seconds read as 100:00.
    const std::pair<int, const char*> cases[] = {{0, "0:00"}, {9, "0:09"}, {60, "1:00"}, {754, "12:34"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatPlayTime(seconds), QString::fromLatin1(text));
}

// Two copies of the game, each with the table it read at its start: neither loses the other's
// best times, whichever writes last.
TEST(Records, TwoCopiesKeepEachOthersBestTimes)
{
    QTemporaryDir dir;
    const TGameKind kSea {QStringLiteral("/pict/Море.bmp"), 0, 2, true};
    // Both objects are made before a record is saved, so both start with an empty table.
    TRecords first(dir.path());
    TRecords second(dir.path());
    EXPECT_TRUE(first.Offer(kLake, 100).Record);
    EXPECT_TRUE(second.Offer(kSea, 300).Record);
    // The second knows nothing of the first's time when it starts, and still does not beat it.
    const TRecords::TOutcome slower = second.Offer(kLake, 120);
    EXPECT_FALSE(slower.Record);
    // The 100 was saved by the other object; going by its starting table, second would have called
    // 120 a record.
    EXPECT_EQ(slower.Best, 100);
    // 250 is measured against the 300 that second saved.
    EXPECT_TRUE(first.Offer(kSea, 250).Record);

    const TRecords after(dir.path());
    EXPECT_EQ(after.Best(kLake), 100);
    EXPECT_EQ(after.Best(kSea), 250);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("records.ini")});
}
