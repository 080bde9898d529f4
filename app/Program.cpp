#include "app/Program.h"

#include "app/CommandLine.h"
#include "app/FormMain.h"
#include "app/GameSession.h"
#include "app/Language.h"
#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "toolkit/Application.h"
#include "toolkit/Panel.h"
#include "windows/FormAbout.h"
#include "windows/FormThumbnail.h"

#include "toolkit/Errors.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// Set by the build from the project's version.
#ifndef QARVELO_VERSION
#define QARVELO_VERSION "0"
#endif

namespace {

// Prints what the command line asked for (help, version, an error) and gives the exit code.
int PrintCommandLineOutput(const TCommandLine& commandLine)
{
    std::FILE* stream = commandLine.ExitCode == 0 ? stdout : stderr;
    std::fputs(commandLine.Output.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return commandLine.ExitCode;
}

} // namespace

int RunProgram(int argc, char** argv)
{
    // --help and --version answer before any window system is needed (a terminal without a
    // display). Anything else is parsed again once Qt has taken its own options out.
    {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        const TCommandLine early = ParseCommandLine(raw, QStringLiteral(QARVELO_VERSION));
        // Without any window system Qt could not start at all: a wrong argument is the better news.
        const bool noWindowSystem = qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
        if (early.Exit && (early.ExitCode == 0 || noWindowSystem))
            return PrintCommandLineOutput(early);
    }
    // Qt's own texts and formats in Russian, whatever the system's locale.
    TRussianLanguage russian;
    QApplication app(argc, argv);
    russian.Install(app);
    QApplication::setApplicationVersion(QStringLiteral(QARVELO_VERSION));
    const TCommandLine commandLine = ParseCommandLine(QApplication::arguments(), QStringLiteral(QARVELO_VERSION));
    if (commandLine.Exit)
        return PrintCommandLineOutput(commandLine);
    PieceUnitStartup();
    QApplication::setApplicationName(QStringLiteral("qarvelo"));
    TApplication::Instance().Title = QStringLiteral(" Qarvelo");
    int result = 0;
    {
        TFormMain formMain;
        FormMain = &formMain;
        // The hint window starts on the top edge of the main window's hint bar, and belongs to
        // the main window: window managers keep it above it.
        TFormThumbnail formThumbnail(formMain.HintBar().PanelHints()->height(), &formMain);
        FormThumbnail = &formThumbnail;
        formThumbnail.OnHidden = [&](TObject*) { formMain.GraphButtonThumbnail->SetChecked(false); };
        TFormAbout formAbout(formMain.ClipFileName());
        FormAbout = &formAbout;
        formMain.show();
        // A file named on the command line opens once the window is up; without one, the game
        // held when the program last ended comes back.
        if (commandLine.File.isEmpty())
            QTimer::singleShot(0, &formMain, [&formMain] { Guarded([&] { formMain.Session().RestoreAutoSave(); }); });
        else
            OpenCommandLineFile(formMain, commandLine);
        result = app.exec();
        FormAbout = nullptr;
        FormThumbnail = nullptr;
        FormMain = nullptr;
    }
    PieceUnitShutdown();
    return result;
}
