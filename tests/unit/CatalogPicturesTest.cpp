#include "tools/catalog/BmpWriter.h"
#include "tools/catalog/Themes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

// The catalog is drawn at build time on whatever machine builds the game. Its drawing code is
// built for no particular processor and without fused multiply-adds, so it gives the same bytes
// in every build: the test binary (also the sanitizer's, built another way) draws one picture of
// each theme twice and must match the file the build shipped, byte for byte.
TEST(CatalogPictures, DrawTheSameBytesAsTheShippedCatalog)
{
    for (const Theme& theme : AllThemes()) {
        SCOPED_TRACE(theme.folder.toStdString());
        ASSERT_FALSE(theme.pictures.empty());
        // The last picture of a theme: the first ones are the showpieces, and the costliest.
        const Picture& picture = theme.pictures.back();
        const QByteArray first = EncodeBmp(picture.render());
        const QByteArray second = EncodeBmp(picture.render());
        EXPECT_TRUE(first == second) << "two drawings of " << picture.name.toStdString() << " differ";

        QFile shipped(QStringLiteral(QARVELO_BUILD_DIR "/Pict/") + theme.folder + '/' + picture.name + ".bmp");
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
        const QByteArray file = shipped.readAll();
        ASSERT_EQ(file.size(), first.size()) << picture.name.toStdString();
        const auto differing = std::count_if(file.begin(), file.end(),
                                             [&, i = 0](char c) mutable { return c != first[i++]; });
        EXPECT_EQ(differing, 0) << "bytes of " << picture.name.toStdString() << " differ from the shipped file";
    }
}
