#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

class QWindow;

// Input for end-to-end tests where no input device reaches the program (a headless Wayland
// compositor): reads commands, one a line, from a named pipe and hands them to the program as
// the window system would, through Qt's own event path.
//   click X Y     a left click at X, Y of the target window
//   key KEYS      a key with its modifiers, as QKeySequence spells it ("Alt+X", "Return")
// The target window is the modal one when there is one, else the biggest visible window.
class TScriptedInput : public QObject {
    Q_OBJECT
public:
    explicit TScriptedInput(const QString& pipe, QObject* parent = nullptr);
    ~TScriptedInput() override;

private:
    void ReadCommands();
    void Run(const QString& command);
    static QWindow* Target();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
};
