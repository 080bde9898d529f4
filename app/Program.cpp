#include "app/Program.h"

#include "app/FormMain.h"
#include "app/Language.h"
#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "toolkit/Panel.h"
#include "windows/FormAbout.h"
#include "windows/FormThumbnail.h"

#include <QApplication>

int RunProgram(int argc, char** argv)
{
    // Qt's own texts and formats in Russian, whatever the system's locale.
    TRussianLanguage russian;
    QApplication app(argc, argv);
    russian.Install(app);
    PieceUnitStartup();
    QApplication::setApplicationName(QStringLiteral("qarvelo"));
    TApplication::Instance().Title = QStringLiteral(" Qarvelo");
    int result = 0;
    {
        TFormMain formMain;
        FormMain = &formMain;
        // The hint window starts on the top edge of the main window's hint bar, and belongs to
        // the main window: window managers keep it above it.
        TFormThumbnail formThumbnail(formMain.PanelHints->height(), &formMain);
        FormThumbnail = &formThumbnail;
        formThumbnail.OnHidden = [&](TObject*) { formMain.GraphButtonThumbnail->SetChecked(false); };
        TFormAbout formAbout(formMain.ClipFileName());
        FormAbout = &formAbout;
        formMain.show();
        result = app.exec();
        FormAbout = nullptr;
        FormThumbnail = nullptr;
        FormMain = nullptr;
    }
    PieceUnitShutdown();
    return result;
}
