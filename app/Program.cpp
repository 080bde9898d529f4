#include "app/Program.h"

#include "app/FormMain.h"
#include "engine/PuzzleList.h"

#include <QApplication>

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    PieceUnitStartup();
    QApplication::setApplicationName(QStringLiteral("qarvelo"));
    TApplication::Instance().Title = QStringLiteral(" Qarvelo");
    int result = 0;
    {
        TFormMain formMain;
        FormMain = &formMain;
        formMain.show();
        result = app.exec();
    }
    PieceUnitShutdown();
    return result;
}
