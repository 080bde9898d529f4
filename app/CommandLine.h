#pragma once

#include <QString>
#include <QStringList>

class TFormMain;

// What the program is asked to do by its command line:
//   qarvelo                 the setup page, as always;
//   qarvelo GAME.puz        the saved game restored, on the game page;
//   qarvelo PICTURE         a new game on a picture (any format the game opens) at the checked level;
//   qarvelo --help | --version   a text printed, and nothing started.
struct TCommandLine {
    enum class TFileKind { None, SavedGame, Picture };

    bool Exit = false;   // print Output and end with ExitCode instead of starting
    int ExitCode = 0;
    QString Output;      // for standard output when ExitCode is 0, else for standard error
    TFileKind Kind = TFileKind::None;
    QString File;        // absolute path of the file to open
};

// Parses the arguments (the program name first, as QCoreApplication::arguments gives them).
// Touches no file: a file that cannot be opened is reported when it is opened.
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& version);

// Opens the command line's file in the shown main window by the window's own commands. A file
// that fails is reported in the standard error box, as from the dialogs, and the window stays on
// the setup page.
void OpenCommandLineFile(TFormMain& form, const TCommandLine& commandLine);
