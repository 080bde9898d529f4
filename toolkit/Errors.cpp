/*
 * Turns exceptions into text and shows it, either through an installed reporter or in a modal
 * message box. Guarded in the header ends here with each error but the silent abort.
 */
#include "toolkit/Errors.h"

#include "toolkit/Application.h"

#include <QApplication>
#include <QMessageBox>

namespace {

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

} // namespace

void Abort()
{
    throw EAbort();
}

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        // Thrown again so that the catch clauses can sort it by type. The derived types come
        // before std::exception, which would otherwise take them all.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

void ShowException(std::exception_ptr error)
{
    const QString text = ExceptionMessage(error);
    if (Reporter()) {
        Reporter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, TApplication::Instance().Title.trimmed(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    // The caller can pass the old reporter back to restore it; an empty one brings back the
    // message box.
    ErrorReporter old = std::move(Reporter());
    Reporter() = std::move(reporter);
    return old;
}
