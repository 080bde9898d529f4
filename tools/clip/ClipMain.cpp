// Draws the game's animation clip and writes it as an AVI file: clip <output.avi>

#include "tools/clip/AviWriter.h"
#include "tools/clip/ClipArt.h"

#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.avi>\n", argv[0]);
        // Exit code 2 marks wrong usage, 1 a failure while drawing or writing.
        return 2;
    }
    try {
        const TIndexedClip clip = DrawIndexedClip();
        const QByteArray bytes = WriteRle8Avi(clip.frames, clip.palette, ClipFramesPerSecond);
        QSaveFile file(QString::fromLocal8Bit(argv[1]));
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed open or a short write leaves an earlier file of that name as it was. commit()
        // must stay the last test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1],
                         qPrintable(file.errorString()));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
