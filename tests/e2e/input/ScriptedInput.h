#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

class QWindow;

// Input for end-to-end tests where no input device reaches the program (a headless Wayland
// compositor): reads commands, one a line, from a named pipe and hands them to the program as
// the window system would, through Qt's own event path.
//   click X Y     a left click at X, Y of the target window
//   move X Y      the pointer to X, Y of the target window, no button held
//   key KEYS      a key with its modifiers, as QKeySequence spells it ("Alt+X", "Return")
// The target window is the modal one when there is one, else the biggest visible window. Each
// command is sent whole before the next begins, however fast they come.
class TScriptedInput : public QObject {
    Q_OBJECT
public:
    explicit TScriptedInput(const QString& pipe, QObject* parent = nullptr);
    ~TScriptedInput() override;

private:
    void ReadCommands();
    // Runs the first whole command read and leaves the rest to later turns of the event loop.
    void RunNext();
    void Run(const QString& command);
    static QWindow* Target();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    bool running_ = false;            // a command is being sent
    QWindow* modalBefore_ = nullptr;  // the modal window when it began
};
