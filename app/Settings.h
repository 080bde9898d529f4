#pragma once

#include <QSize>
#include <QString>

#include <map>
#include <optional>
#include <utility>

// The player's own choices that outlive a game, in a small INI file in the data folder beside the
// autosave: for now the width of the box, one for each screen size the game has run on (a width
// chosen on a large screen means nothing on a small one). The file is read once and written whole
// after every change, through a temporary file renamed over it. A file that cannot be read is set
// aside and the choices start afresh; values no window can have are skipped.
class TSettings {
public:
    // `folder` as UserDataFolder gives it; "" keeps the choices in memory only.
    explicit TSettings(const QString& folder);

    static QString FileNameIn(const QString& folder) { return folder + QStringLiteral("/settings.ini"); }
    QString FileName() const { return folder_.isEmpty() ? QString() : FileNameIn(folder_); }

    // Where a damaged file was put when it was read; "" when it was not damaged.
    QString SetAsidePath() const { return setAside_; }

    std::optional<int> BoxWidth(QSize screen) const;
    // Keeps the width for that screen and saves the file at once; throws Exception when it cannot
    // be written, the width being kept in memory all the same.
    void SetBoxWidth(QSize screen, int width);

private:
    void Load();
    void Save() const;

    QString folder_;
    QString setAside_;
    // By screen width and height.
    std::map<std::pair<int, int>, int> boxWidths_;
};
