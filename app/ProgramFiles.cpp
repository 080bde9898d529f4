/*
 * Looks for the shipped files on disk, trying the executable's folder before the installed one.
 * Nothing is remembered between calls, and both searches fall back to a path beside the
 * executable, so a returned path is no proof that the file exists.
 */
#include "app/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

// Set by the build from the install folders it is configured with.
#ifndef QARVELO_DATA_FROM_BIN
#define QARVELO_DATA_FROM_BIN "../share/qarvelo"
#endif

namespace {

QString ListFile(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("Data/list.dir"));
}

} // namespace

QString InstalledDataDir(const QString& exeDir)
{
    // With the default setting, "/opt/q/bin" gives "/opt/q/share/qarvelo"; cleanPath folds the
    // ".." as text, without asking the disk.
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(QARVELO_DATA_FROM_BIN)));
}

QString FindProgramDir(const QString& exeDir)
{
    if (QFileInfo(ListFile(exeDir)).isFile())
        return exeDir;
    const QString installed = InstalledDataDir(exeDir);
    if (QFileInfo(ListFile(installed)).isFile())
        return installed;
    return exeDir;
}

QString FindClipFile(const QString& exeDir, const QString& baseName)
{
    const QString clip = baseName + QStringLiteral(".avi");
    const QString beside = QDir(exeDir).absoluteFilePath(clip);
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = QDir(InstalledDataDir(exeDir)).absoluteFilePath(clip);
    if (QFileInfo(installed).isFile())
        return installed;
    return beside;
}
