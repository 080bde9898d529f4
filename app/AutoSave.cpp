/*
 * Times and carries out the autosave of the held game, and prepares the folder it goes to.
 * Schedule arms a single-shot timer; its Tick puts itself off while the owner is busy and
 * otherwise calls SaveNow, which does not ask about busy when called directly. SaveNow gets its
 * path from the slot, lets the owner's callback write there and measures the time taken, from
 * which the next Schedule works out its delay.
 */
#include "app/AutoSave.h"

#include "toolkit/Errors.h"
#include "toolkit/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <exception>

namespace {

// A write may take at most this share of the time between two writes.
constexpr qint64 kCostFactor = 20;

} // namespace

QString UserDataFolder(const QString& folder)
{
    const QString path = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    // A folder can exist and still refuse files (read-only home, full disk): try one.
    QTemporaryFile probe(path + QStringLiteral("/probe-XXXXXX"));
    // Without the flush the byte could stay in Qt's buffer and a full disk would go unnoticed. The
    // probe file is removed when it goes out of scope.
    if (!probe.open() || probe.write("x", 1) != 1 || !probe.flush())
        return QString();
    return QDir(path).absolutePath();
}

QString SetFileAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

TAutoSave::TAutoSave(const QString& folder, TCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , folder_(folder)
    , slot_(folder)
    , callbacks_(std::move(callbacks))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarded([this] { Tick(); }); });
}

bool TAutoSave::Exists() const
{
    return Enabled() && !FileName().isEmpty() && QFileInfo::exists(FileName());
}

void TAutoSave::Schedule()
{
    if (!Enabled())
        return;
    qint64 delay = DelayMs;
    // After a write that cost 400 ms, 8000 ms must pass: a change 1000 ms later waits 7000 ms, one
    // 6000 ms later the usual DelayMs of 3000.
    if (sinceWrite_.isValid())
        delay = std::max(delay, kCostFactor * lastCostMs_ - sinceWrite_.elapsed());
    timer_.start(static_cast<int>(delay));
}

void TAutoSave::Tick()
{
    // Never in the middle of a drag: the write waits until the piece is let go.
    if (callbacks_.busy && callbacks_.busy()) {
        // The added 1 keeps the interval above zero even when DelayMs is 0.
        timer_.start(DelayMs / 3 + 1);
        return;
    }
    SaveNow();
}

void TAutoSave::Failed(const QString& kind, const QString& error, bool tell)
{
    lastError_ = error;
    // An untold failure is not put in told_, so the same kind can still be told later.
    if (!tell || told_.contains(kind))
        return;
    told_.insert(kind);
    if (callbacks_.failed)
        callbacks_.failed(error);
}

bool TAutoSave::SaveNow(bool tell)
{
    timer_.stop();
    if (!Enabled())
        return true;
    if (!callbacks_.held || !callbacks_.held()) {
        Remove();
        return true;
    }
    const QString file = slot_.Take();
    if (file.isEmpty()) {
        Failed(QStringLiteral("slot"),
               QStringLiteral("В папке %1 не удалось занять файл автосохранения").arg(QDir::toNativeSeparators(folder_)),
               tell);
        return false;
    }
    QElapsedTimer cost;
    cost.start();
    bool written = false;
    try {
        callbacks_.write(file);
        written = true;
        told_.clear();
        lastError_.clear();
    } catch (const EWriteFailed& e) {
        // A kind is what failed and why, wherever: a full disk is one kind however often it fills.
        Failed(QStringLiteral("%1:%2").arg(static_cast<int>(e.Step())).arg(e.Error()), e.Message(), tell);
    } catch (...) {
        const QString error = ExceptionMessage(std::current_exception());
        Failed(error, error, tell);
    }
    // Failed writes count too, so slow failures are also spaced out.
    lastCostMs_ = cost.elapsed();
    sinceWrite_.start();
    return written;
}

void TAutoSave::Remove()
{
    timer_.stop();
    // False until a slot is taken, so another copy's file is never deleted here.
    if (!Exists())
        return;
    if (!QFile::remove(FileName()) && callbacks_.failed)
        callbacks_.failed(QStringLiteral("Не удалось удалить файл %1").arg(FileName()));
}
