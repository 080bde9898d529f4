#include "app/Program.h"

#include "engine/PuzzleList.h"
#include "toolkit/Errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace {

class ShellWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier)
            QApplication::quit();
        else
            QWidget::keyPressEvent(event);
    }
};

} // namespace

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    PieceUnitStartup();
    QApplication::setApplicationDisplayName(QStringLiteral(" Qarvelo"));

    ShellWindow window;
    window.setWindowTitle(QStringLiteral(" Qarvelo"));
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setPalette(QPalette(QColor(0, 128, 128)));
    window.setAutoFillBackground(true);
    // Without a window manager a full-screen request alone leaves a tiny window.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    const int result = app.exec();
    PieceUnitShutdown();
    return result;
}
