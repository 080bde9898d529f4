#include "app/AutoSaveSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// More copies than this at once is no way to play: the search for a free file stops there.
constexpr int kMaxSlots = 1000;

// The slot number of an autosave file's name; 0 for any other name.
int SlotNumber(const QString& name)
{
    if (name == QStringLiteral("autosave.puz"))
        return 1;
    static const QRegularExpression numbered(QStringLiteral("^autosave-([1-9][0-9]{0,3})\\.puz$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    return number >= 2 && number <= kMaxSlots ? number : 0;
}

} // namespace

TAutoSaveSlot::TAutoSaveSlot(const QString& folder)
    : folder_(folder)
{
}

QString TAutoSaveSlot::FileNameIn(const QString& folder, int number)
{
    return number <= 1 ? folder + QStringLiteral("/autosave.puz")
                       : folder + QStringLiteral("/autosave-%1.puz").arg(number);
}

bool TAutoSaveSlot::TryTake(int number)
{
    const QFileInfo file(FileNameIn(folder_, number));
    auto lock = std::make_unique<TFileLock>(file.absolutePath() + QStringLiteral("/.") + file.fileName()
                                            + QStringLiteral(".lock"));
    if (!lock->TryLock())
        return false;
    number_ = number;
    lock_ = std::move(lock);
    return true;
}

QString TAutoSaveSlot::TakeLeftGame()
{
    if (number_ == 0) {
        // Newest first; a file another copy holds is passed over.
        const QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("autosave*.puz")}, QDir::Files,
                                                                QDir::Time);
        for (const QFileInfo& file : files) {
            const int number = SlotNumber(file.fileName());
            if (number > 0 && TryTake(number))
                break;
        }
    }
    const QString file = FileName();
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

QString TAutoSaveSlot::Take()
{
    for (int number = 1; number_ == 0 && number <= kMaxSlots; ++number) {
        // A file there is a game: either another copy's or one left for a later start.
        if (QFileInfo::exists(FileNameIn(folder_, number)) || !TryTake(number))
            continue;
        // Written by the copy that held it just before this one took it.
        if (QFileInfo::exists(FileNameIn(folder_, number))) {
            lock_.reset();
            number_ = 0;
        }
    }
    return FileName();
}
