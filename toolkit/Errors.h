#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// The silent abort: ends the current operation; the guard discards it without a message.
struct EAbort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();

// An error whose text is shown to the player by the standard error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// The text the standard error box shows for any exception.
QString ExceptionMessage(std::exception_ptr error);

// Shows an error in the standard error box (or hands it to the installed reporter).
void ShowException(std::exception_ptr error);

// Tests replace the message box with a reporter that records the text; returns the old one.
using ErrorReporter = std::function<void(const QString&)>;
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Every call from Qt into our code (event, paint, timer, slot) runs through here:
// the silent abort is swallowed, any other error is shown, nothing is thrown into Qt.
template <class F>
void Guarded(F&& body) noexcept
{
    try {
        body();
    } catch (const EAbort&) {
    } catch (...) {
        ShowException(std::current_exception());
    }
}
