#pragma once

#include <QString>

#include <optional>
#include <vector>

// What makes two games comparable: the same picture at the same level, with the same petal choice
// and the same turning switch.
struct TGameKind {
    QString Image;
    int Level = 2;
    int Petals = 0;      // 0 for "Все", else the shape's number
    bool Turning = false;
    bool operator==(const TGameKind&) const = default;
};

// The best times, kept in a small INI file in the player's data folder and written whole, through
// a temporary file, after every new record. A file that cannot be read as a records file is set
// aside and the table starts empty; entries with values no game can have are skipped. Copies of
// the game running at once share the file: each new record is merged with the file as it stands,
// read again under a lock (".records.ini.lock"), so that no copy's best time is lost.
class TRecords {
public:
    // The longest time kept: anything beyond is taken for damage.
    static constexpr int MaxSeconds = 100 * 3600;

    // `folder` as UserDataFolder gives it; "" keeps the records in memory only.
    explicit TRecords(const QString& folder);

    static QString FileNameIn(const QString& folder) { return folder + QStringLiteral("/records.ini"); }
    QString FileName() const { return folder_.isEmpty() ? QString() : FileNameIn(folder_); }

    // Where a damaged file was put when it was loaded; "" when it was not damaged.
    QString SetAsidePath() const { return setAside_; }

    std::optional<int> Best(const TGameKind& kind) const;

    struct TOutcome {
        bool Record = false;            // the time is the best for its kind (also the first one)
        std::optional<int> Best;        // the best time before this one
    };
    // Counts a finished game against the best times of every copy. A record is saved at once;
    // throws Exception when it cannot be written, the table in memory holding it all the same.
    TOutcome Offer(const TGameKind& kind, int seconds);

private:
    struct TEntry {
        TGameKind Kind;
        int Seconds = 0;
    };
    void Load();
    void Save() const;

    QString folder_;
    QString setAside_;
    std::vector<TEntry> entries_;
};

// "M:SS", minutes without limit.
QString FormatPlayTime(int seconds);
