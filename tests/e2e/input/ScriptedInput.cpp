#include "ScriptedInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

TScriptedInput::TScriptedInput(const QString& pipe, QObject* parent)
    : QObject(parent)
{
    // Opened for writing too, so that the pipe never reads as ended between two writers.
    fd_ = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        std::fprintf(stderr, "scripted input: cannot open %s\n", qPrintable(pipe));
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TScriptedInput::ReadCommands);
}

TScriptedInput::~TScriptedInput()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void TScriptedInput::ReadCommands()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, n);
    }
    RunNext();
}

void TScriptedInput::RunNext()
{
    // QTest runs the event loop between the key and mouse events of a command, and so this too:
    // the next command waits until the one being sent is through, unless that one has opened a
    // modal box, whose own loop runs until the command that closes it comes.
    if (running_ && QGuiApplication::modalWindow() == modalBefore_) {
        QTimer::singleShot(10, this, &TScriptedInput::RunNext);
        return;
    }
    const qsizetype end = pending_.indexOf('\n');
    if (end < 0)
        return;
    const QString command = QString::fromUtf8(pending_.left(end)).trimmed();
    pending_.remove(0, end + 1);
    if (pending_.contains('\n'))
        QTimer::singleShot(0, this, &TScriptedInput::RunNext);
    const bool outerRunning = running_;
    QWindow* const outerModal = modalBefore_;
    running_ = true;
    modalBefore_ = QGuiApplication::modalWindow();
    if (!command.isEmpty())
        Run(command);
    running_ = outerRunning;
    modalBefore_ = outerModal;
}

QWindow* TScriptedInput::Target()
{
    if (QWindow* modal = QGuiApplication::modalWindow())
        return modal;
    QWindow* biggest = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        const auto area = [](const QWindow* w) { return qint64(w->width()) * w->height(); };
        if (!biggest || area(window) > area(biggest))
            biggest = window;
    }
    return biggest;
}

void TScriptedInput::Run(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QWindow* window = Target();
    if (!window) {
        std::fprintf(stderr, "scripted input: no window for \"%s\"\n", qPrintable(command));
        return;
    }
    if (words.size() == 3 && words[0] == QLatin1String("click")) {
        const QPoint at(words[1].toInt(), words[2].toInt());
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    } else if (words.size() == 3 && words[0] == QLatin1String("move")) {
        QTest::mouseMove(window, QPoint(words[1].toInt(), words[2].toInt()));
    } else if (words.size() == 2 && words[0] == QLatin1String("key")) {
        const QKeySequence keys(words[1]);
        if (keys.isEmpty()) {
            std::fprintf(stderr, "scripted input: unknown key \"%s\"\n", qPrintable(words[1]));
            return;
        }
        const QKeyCombination key = keys[0];
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
    } else {
        std::fprintf(stderr, "scripted input: unknown command \"%s\"\n", qPrintable(command));
    }
}
