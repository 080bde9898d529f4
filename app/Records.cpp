#include "app/Records.h"

#include "app/AutoSave.h"
#include "engine/Petals.h"
#include "toolkit/Errors.h"
#include "toolkit/FileLock.h"
#include "toolkit/IniFile.h"

#include <QFileInfo>

namespace {

const QString kIndex = QStringLiteral("Records");
const QString kCount = QStringLiteral("Count");
const QString kImage = QStringLiteral("Image");
const QString kLevel = QStringLiteral("Level");
const QString kPetals = QStringLiteral("Petals");
const QString kTurning = QStringLiteral("Turning");
const QString kSeconds = QStringLiteral("Seconds");

// No records file holds more: a bigger count is damage, not a history of play.
constexpr int kMaxEntries = 100000;

// How long a record waits for another copy writing its own: far longer than a write takes.
constexpr int kLockWaitMs = 5000;

} // namespace

QString FormatPlayTime(int seconds)
{
    seconds = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TRecords::TRecords(const QString& folder)
    : folder_(folder)
{
    if (!folder_.isEmpty())
        Load();
}

void TRecords::Load()
{
    const QString file = FileName();
    if (!QFileInfo::exists(file))
        return;
    std::vector<TEntry> read;
    try {
        const TIniFile ini(file);
        const int count = ini.ReadInteger(kIndex, kCount, -1);
        if (count < 0 || count > kMaxEntries)
            throw Exception(QStringLiteral("damaged"));
        for (int i = 0; i < count; ++i) {
            const QString s = QString::number(i);
            TEntry entry;
            entry.Kind.Image = ini.ReadString(s, kImage, QString());
            entry.Kind.Level = ini.ReadInteger(s, kLevel, -1);
            entry.Kind.Petals = ini.ReadInteger(s, kPetals, -1);
            const int turning = ini.ReadInteger(s, kTurning, -1);
            entry.Kind.Turning = turning == 1;
            entry.Seconds = ini.ReadInteger(s, kSeconds, -1);
            // An entry no game can make is skipped; the others still count.
            if (entry.Kind.Image.isEmpty() || entry.Kind.Level < 0 || entry.Kind.Level > lvLow || entry.Kind.Petals < 0
                || (turning != 0 && turning != 1) || entry.Seconds < 0 || entry.Seconds > MaxSeconds)
                continue;
            read.push_back(entry);
        }
    } catch (const std::exception&) {
        // What this copy holds stays; the file is kept, out of the way.
        setAside_ = SetFileAside(file);
        return;
    }
    // Merged with what is known: the better time of a kind wins, wherever it comes from.
    for (const TEntry& entry : read) {
        bool known = false;
        for (TEntry& mine : entries_) {
            if (mine.Kind == entry.Kind) {
                mine.Seconds = std::min(mine.Seconds, entry.Seconds);
                known = true;
            }
        }
        if (!known)
            entries_.push_back(entry);
    }
}

void TRecords::Save() const
{
    if (folder_.isEmpty())
        return;
    TIniFile ini = TIniFile::Create(FileName());
    ini.WriteInteger(kIndex, kCount, static_cast<int>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const QString s = QString::number(i);
        const TEntry& entry = entries_[i];
        ini.WriteString(s, kImage, entry.Kind.Image);
        ini.WriteInteger(s, kLevel, entry.Kind.Level);
        ini.WriteInteger(s, kPetals, entry.Kind.Petals);
        ini.WriteBool(s, kTurning, entry.Kind.Turning);
        ini.WriteInteger(s, kSeconds, entry.Seconds);
    }
    ini.UpdateFile();
}

std::optional<int> TRecords::Best(const TGameKind& kind) const
{
    for (const TEntry& entry : entries_)
        if (entry.Kind == kind)
            return entry.Seconds;
    return std::nullopt;
}

TRecords::TOutcome TRecords::Offer(const TGameKind& kind, int seconds)
{
    // Another running copy may have written records since this one read them: they are read
    // again, under a lock that keeps its writes out until this one is written.
    TFileLock lock(folder_ + QStringLiteral("/.records.ini.lock"));
    if (!folder_.isEmpty()) {
        // A folder that takes no lock file takes no records file either: the write says why.
        if (!lock.Lock(kLockWaitMs) && lock.Opened())
            throw Exception(QStringLiteral("Не удалось записать рекорд в файл %1: его держит другая копия игры")
                                .arg(FileName()));
        Load();
    }
    TOutcome outcome;
    outcome.Best = Best(kind);
    seconds = std::clamp(seconds, 0, MaxSeconds);
    if (outcome.Best && *outcome.Best <= seconds)
        return outcome;
    outcome.Record = true;
    bool found = false;
    for (TEntry& entry : entries_) {
        if (entry.Kind == kind) {
            entry.Seconds = seconds;
            found = true;
        }
    }
    if (!found)
        entries_.push_back(TEntry {kind, seconds});
    Save();
    return outcome;
}
