/*
 * Checks where the program finds its catalog and its clip, by planting empty files in a fresh
 * temporary prefix for each case and comparing the folder each search answers with. The files need
 * no content, since the searches are judged by the path they return.
 */
#include "app/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A prefix with bin/ and the installed data folder; each case puts the catalog and the clip in
// some of the two places.
TEST(ProgramFiles, BesideTheExecutableFirstThenTheInstalledDataFolder)
{
    struct Case {
        const char* name;
        bool catalogBeside, catalogInstalled, clipBeside, clipInstalled;
        bool expectCatalogInstalled, expectClipInstalled;
    };
    const Case cases[] = {
        {"a build folder", true, false, true, false, false, false},
        {"an installed copy", false, true, false, true, true, true},
        {"both: the build folder wins", true, true, true, true, false, false},
        {"nothing: the executable's folder, reported there", false, false, false, false, false, false},
        {"the clip alone installed", true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString bin = prefix.filePath("bin");
        // Worked out from the executable's folder alone: <prefix>/bin gives
        // <prefix>/share/qarvelo, so both places lie inside the temporary folder.
        const QString data = InstalledDataDir(bin);
        EXPECT_EQ(data, QDir::cleanPath(prefix.filePath("share/qarvelo")));
        // The parent folder is made first because QFile::open creates none. ASSERT_TRUE returns
        // from the lambda, not from the test.
        const auto put = [](const QString& path) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        };
        QDir().mkpath(bin);
        if (c.catalogBeside)
            put(bin + "/Data/list.dir");
        if (c.catalogInstalled)
            put(data + "/Data/list.dir");
        if (c.clipBeside)
            put(bin + "/qarvelo.avi");
        if (c.clipInstalled)
            put(data + "/qarvelo.avi");
        // The two searches do not depend on each other: in the last case the catalog is found in
        // bin and the clip in data.
        EXPECT_EQ(FindProgramDir(bin), c.expectCatalogInstalled ? data : bin) << c.name;
        EXPECT_EQ(FindClipFile(bin, "qarvelo"), (c.expectClipInstalled ? data : bin) + "/qarvelo.avi") << c.name;
    }
}

} // namespace
