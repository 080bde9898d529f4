/*
 * Checks that the box width is kept per screen size, in memory and in the settings file. The tests
 * set widths through one TSettings or write the file by hand, then read through a new object or
 * look at the folder itself. They tell apart a bad entry, which is skipped, a bad file, which is
 * set aside, and a failed save, which throws but keeps the width.
 */
#include "app/Settings.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSize kWide(1920, 1080), kSmall(1024, 768);

} // namespace

TEST(Settings, EachScreenSizeKeepsItsOwnBoxWidthAcrossStarts)
{
    QTemporaryDir dir;
    {
        TSettings settings(dir.path());
        EXPECT_FALSE(settings.BoxWidth(kWide).has_value());
        settings.SetBoxWidth(kWide, 600);
        settings.SetBoxWidth(kSmall, 250);
        // Replaces the 600 instead of adding an entry, hence Count=2 in the file below. The
        // smaller screen is listed first there although it was set later.
        settings.SetBoxWidth(kWide, 640);
    }
    TSettings again(dir.path());
    EXPECT_EQ(again.BoxWidth(kWide), 640);
    EXPECT_EQ(again.BoxWidth(kSmall), 250);
    // Width and height are not interchangeable: a screen turned on its side is another size.
    EXPECT_FALSE(again.BoxWidth(QSize(1080, 1920)).has_value());
    EXPECT_TRUE(again.SetAsidePath().isEmpty());
    // The file is in the form every INI file of the game has, and holds nothing else.
    EXPECT_EQ(ReadAll(TSettings::FileNameIn(dir.path())),
              QByteArray("[Box width]\r\nCount=2\r\nScreen 0=1024x768\r\nWidth 0=250\r\nScreen 1=1920x1080\r\nWidth 1=640\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"settings.ini"});
}

TEST(Settings, WithoutAFolderTheWidthLivesInMemoryOnly)
{
    // Braces are needed: with round brackets this line would declare a function.
    TSettings settings {QString()};
    settings.SetBoxWidth(kWide, 500);
    EXPECT_EQ(settings.BoxWidth(kWide), 500);
    EXPECT_TRUE(settings.FileName().isEmpty());
}

TEST(Settings, EntriesNoWindowCanHaveAreSkippedAndAnUnreadableFileIsSetAside)
{
    QTemporaryDir dir;
    const QString file = TSettings::FileNameIn(dir.path());
    WriteAll(file, "[Box width]\r\nCount=5\r\n"
                   "Screen 0=1920x1080\r\nWidth 0=400\r\n"
                   "Screen 1=1920x1080x2\r\nWidth 1=300\r\n" // not a size
                   "Screen 2=800x600\r\nWidth 2=900\r\n"     // wider than its screen
                   "Screen 3=-5x600\r\nWidth 3=200\r\n"
                   "Screen 4=1024x768\r\nWidth 4=0\r\n");
    {
        // Reading leaves the file in place, as one good entry among five is enough to keep it.
        TSettings settings(dir.path());
        EXPECT_EQ(settings.BoxWidth(kWide), 400);
        EXPECT_FALSE(settings.BoxWidth(QSize(800, 600)).has_value());
        EXPECT_FALSE(settings.BoxWidth(kSmall).has_value());
        EXPECT_TRUE(settings.SetAsidePath().isEmpty());
    }
    // An absurd count condemns the file as a whole.
    const QByteArray damaged("[Box width]\r\nCount=99999999\r\n");
    WriteAll(file, damaged);
    TSettings settings(dir.path());
    EXPECT_FALSE(settings.BoxWidth(kWide).has_value());
    ASSERT_FALSE(settings.SetAsidePath().isEmpty());
    EXPECT_EQ(ReadAll(settings.SetAsidePath()), damaged);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Settings, AWidthThatCannotBeSavedIsKeptForTheSessionAndTheOldFileStays)
{
    QTemporaryDir dir;
    // The settings keep a width they could not save, and say so.
    TSettings settings(dir.path());
    // A folder in the file's place: the rename at the end fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings.ini"));
    // The width is taken into memory even though the save throws, so a caller that catches the
    // error can carry on with 300.
    EXPECT_THROW(settings.SetBoxWidth(kWide, 300), std::exception);
    EXPECT_EQ(settings.BoxWidth(kWide), 300);
    EXPECT_TRUE(QFileInfo(settings.FileName()).isDir());
    // Hidden files are listed too, so a temporary file left by the failed save would show. The
    // folder settings.ini is not a file and does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
