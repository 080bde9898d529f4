// Renders the game's icon and the saved-game file icon as PNG files in the hicolor theme's layout:
// icons <output folder> <application icon name> <file type icon name>
//   <output>/hicolor/<n>x<n>/apps/<application icon name>.png
//   <output>/hicolor/<n>x<n>/mimetypes/<file type icon name>.png

#include "res/TitleArt.h"
#include "tools/icons/FileIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> <application icon name> <file type icon name>\n", argv[0]);
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    const QString appIcon = QString::fromLocal8Bit(argv[2]);
    const QString fileIcon = QString::fromLocal8Bit(argv[3]);
    for (const int size : IconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/").arg(root).arg(size);
        const struct {
            QString path;
            QImage image;
        } outputs[] = {
            {dir + QStringLiteral("apps/") + appIcon + QStringLiteral(".png"), ApplicationIconImage(size)},
            {dir + QStringLiteral("mimetypes/") + fileIcon + QStringLiteral(".png"), SavedGameIconImage(size)},
        };
        for (const auto& out : outputs) {
            if (!QDir().mkpath(QFileInfo(out.path).path()) || !out.image.save(out.path, "PNG")) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(out.path));
                return 1;
            }
        }
    }
    return 0;
}
