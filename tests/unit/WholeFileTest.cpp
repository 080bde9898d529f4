#include "toolkit/WholeFile.h"

#include "WriteFault.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name = u"game.puz"_s) const { return dir.filePath(name); }
    // Every name in the folder, hidden ones too.
    QStringList Names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    const QByteArray oldBytes = QByteArray("[Game]\r\nImage=/old.bmp\r\n");
    const QByteArray newBytes = QByteArray(200'000, 'n');
};

} // namespace

TEST_F(WholeFileTest, WritesANewFileOrReplacesAnOldOneAndLeavesNothingElse)
{
    WriteWholeFile(Path(), oldBytes);
    EXPECT_EQ(ReadAll(Path()), oldBytes);
    WriteWholeFile(Path(), newBytes);
    EXPECT_EQ(ReadAll(Path()), newBytes);
    WriteWholeFile(Path(), QByteArray());
    EXPECT_EQ(ReadAll(Path()), QByteArray());
    EXPECT_EQ(Names(), QStringList {u"game.puz"_s});
}

TEST_F(WholeFileTest, KeepsTheOldFilesPermissionsAndWritesThroughALink)
{
    WriteAll(Path(u"real.puz"_s), oldBytes);
    ASSERT_EQ(::chmod(QFile::encodeName(Path(u"real.puz"_s)).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(Path(u"real.puz"_s), Path(u"link.puz"_s)));
    WriteWholeFile(Path(u"link.puz"_s), newBytes);
    EXPECT_TRUE(QFileInfo(Path(u"link.puz"_s)).isSymLink());
    EXPECT_EQ(ReadAll(Path(u"real.puz"_s)), newBytes);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(Path(u"real.puz"_s)).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The fault of a full disk at every step before the new file takes the old one's place: the old
// file stays byte for byte, the temporary one goes, and the player reads what failed, in Russian.
TEST_F(WholeFileTest, AFailureBeforeTheRenameLeavesTheOldFileWhole)
{
    struct Case {
        TWriteStep step;
        int error;
        QString says;
    };
    const Case cases[] = {
        {TWriteStep::Create, EACCES, u"в папке "_s + dir.path() + u" не создаётся временный файл (нет прав на запись)"_s},
        {TWriteStep::Write, ENOSPC, u"запись прервалась (на диске нет места)"_s},
        {TWriteStep::Sync, ENOSPC, u"данные не сохранились на диске (на диске нет места)"_s},
        {TWriteStep::Sync, EIO, u"данные не сохранились на диске (ошибка ввода-вывода)"_s},
        {TWriteStep::Rename, EDQUOT, u"старый файл не заменяется новым (исчерпана дисковая квота)"_s},
        {TWriteStep::Rename, 12345, u"старый файл не заменяется новым (ошибка системы 12345)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        WriteAll(Path(), oldBytes);
        const WriteFaultScope fault([&](TWriteStep step, const QString&) { return step == c.step ? c.error : 0; });
        try {
            WriteWholeFile(Path(), newBytes);
            ADD_FAILURE() << "written";
        } catch (const EWriteFailed& e) {
            EXPECT_EQ(e.Step(), c.step);
            EXPECT_EQ(e.Error(), c.error);
            EXPECT_EQ(e.Message(), u"Не удалось записать файл "_s + Path() + u": "_s + c.says);
        }
        EXPECT_EQ(ReadAll(Path()), oldBytes);
        EXPECT_EQ(Names(), QStringList {u"game.puz"_s});
    }
}

TEST_F(WholeFileTest, AFailedFolderSyncIsToldThoughTheNewFileIsInPlace)
{
    WriteAll(Path(), oldBytes);
    const WriteFaultScope fault([](TWriteStep step, const QString&) { return step == TWriteStep::SyncFolder ? EIO : 0; });
    try {
        WriteWholeFile(Path(), newBytes);
        ADD_FAILURE() << "no failure told";
    } catch (const EWriteFailed& e) {
        EXPECT_EQ(e.Message(), u"Файл "_s + Path() + u" записан, но папка "_s + dir.path()
                                   + u" не сохранилась на диске (ошибка ввода-вывода)"_s);
    }
    EXPECT_EQ(ReadAll(Path()), newBytes);
}

TEST_F(WholeFileTest, AnOldFileThatMayNotBeWrittenIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not stop root from writing";
    WriteAll(Path(), oldBytes);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    try {
        WriteWholeFile(Path(), newBytes);
        ADD_FAILURE() << "written";
    } catch (const EWriteFailed& e) {
        EXPECT_EQ(e.Step(), TWriteStep::Rename);
        EXPECT_EQ(e.Error(), EACCES);
    }
    EXPECT_EQ(ReadAll(Path()), oldBytes);
}

// A kill between the complete temporary file and its rename: the old file is still the one the
// target's name gives, whole; the next write goes through as usual.
TEST_F(WholeFileTest, AKillBeforeTheRenameLeavesTheOldFile)
{
    // The child is forked where the test stands, with the parent's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    WriteAll(Path(), oldBytes);
    EXPECT_EXIT(
        {
            SetWriteFault([](TWriteStep step, const QString&) {
                if (step == TWriteStep::Rename)
                    std::raise(SIGKILL);
                return 0;
            });
            WriteWholeFile(Path(), newBytes);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadAll(Path()), oldBytes);
    // The complete temporary file is left behind, under a name no game is looked for by.
    const QStringList left = QDir(dir.path()).entryList({u".game.puz.*.tmp"_s}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(ReadAll(dir.filePath(left[0])), newBytes);
    WriteWholeFile(Path(), newBytes);
    EXPECT_EQ(ReadAll(Path()), newBytes);
}
