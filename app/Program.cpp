#include "app/Program.h"

#include "app/FormMain.h"
#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "toolkit/Panel.h"
#include "windows/FormAbout.h"
#include "windows/FormThumbnail.h"

#include "toolkit/Errors.h"

#include <QApplication>
#include <QTimer>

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
        // The hint window starts on the top edge of the main window's hint bar.
        TFormThumbnail formThumbnail(formMain.PanelHints->height());
        FormThumbnail = &formThumbnail;
        formThumbnail.OnHidden = [&](TObject*) { formMain.GraphButtonThumbnail->SetChecked(false); };
        TFormAbout formAbout(formMain.ClipFileName());
        FormAbout = &formAbout;
        formMain.show();
        // Once the window stands, the game held when the program last ended comes back.
        QTimer::singleShot(0, &formMain, [&formMain] { Guarded([&] { formMain.RestoreAutoSave(); }); });
        result = app.exec();
        FormAbout = nullptr;
        FormThumbnail = nullptr;
        FormMain = nullptr;
    }
    PieceUnitShutdown();
    return result;
}
