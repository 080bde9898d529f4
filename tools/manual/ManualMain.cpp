// Writes the manual page in both languages:
//   qarvelo_manual SOURCE CHANGELOG VERSION OUTPUT_DIR
// gives OUTPUT_DIR/man6/qarvelo.6 (English) and OUTPUT_DIR/ru/man6/qarvelo.6 (Russian).
#include "tools/manual/ManualPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QString ReadText(const QString& path)
{
    QFile file(path);
    // An unreadable file throws, so it cannot pass for an empty source or changelog; main turns
    // the error into exit code 1.
    if (!file.open(QIODevice::ReadOnly))
        throw TManualPage::TError(("cannot read " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QFile buffers what it is given, so write() can accept all the bytes before the system has
    // taken them. flush() brings out a late error, such as a full disk, while it can still be
    // reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw TManualPage::TError(("cannot write " + path).toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: qarvelo_manual SOURCE CHANGELOG VERSION OUTPUT_DIR\n");
        return 2;
    }
    try {
        const QString source = ReadText(QString::fromLocal8Bit(argv[1]));
        // The pages carry the changelog's date and not the clock's, so equal inputs give equal
        // pages.
        const QDate date = TManualPage::ChangelogDate(ReadText(QString::fromLocal8Bit(argv[2])));
        const QString version = QString::fromLocal8Bit(argv[3]);
        const QString out = QString::fromLocal8Bit(argv[4]);
        // Render checks both languages whichever one it is asked for, so a mistake in the source
        // throws here, before either page is written.
        WriteText(out + "/man6/qarvelo.6", TManualPage::Render(source, TManualPage::TLanguage::English, version, date));
        WriteText(out + "/ru/man6/qarvelo.6", TManualPage::Render(source, TManualPage::TLanguage::Russian, version, date));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qarvelo_manual: %s\n", e.what());
        return 1;
    }
    return 0;
}
