#pragma once

#include <QString>

// Where the game finds the files it ships with. A build keeps them beside the executable; an
// installed copy keeps them in its data folder, found relative to the executable, so that any
// prefix and any working folder work.

// The data folder of the installed layout, relative to the folder of the executable.
QString InstalledDataDir(const QString& exeDir);

// The folder that holds Data/ and Pict/: the executable's own folder when Data/list.dir is there,
// else the installed data folder when it holds Data/list.dir, else the executable's folder (whose
// missing catalog is then reported as before).
QString FindProgramDir(const QString& exeDir);

// The clip "<baseName>.avi": beside the executable first, then in the installed data folder; the
// path beside the executable when neither exists.
QString FindClipFile(const QString& exeDir, const QString& baseName);
