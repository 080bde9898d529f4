/*
 * Keeps a table of box widths by screen size in memory and mirrors it in an INI file. The
 * constructor fills the table through Load, lookups are answered from memory alone, and a changed
 * width goes into the table first and then out through Save. Load and Save build their keys from
 * the same patterns, so these must change together.
 */
#include "app/Settings.h"

#include "app/AutoSave.h"
#include "toolkit/Errors.h"
#include "toolkit/IniFile.h"
#include "toolkit/WholeFile.h"

#include <QFileInfo>

namespace {

const QString kBoxWidth = QStringLiteral("Box width");
const QString kBoxWidthCount = QStringLiteral("Count");
// The number is the entry's index, which ties a pair of keys together: "Screen 0=1920x1080" goes
// with "Width 0=168".
const QString kScreen = QStringLiteral("Screen %1");
const QString kWidth = QStringLiteral("Width %1");

// No screen is larger, and no file of ours holds more sizes: anything beyond is damage.
constexpr int kLargestScreen = 100000;
constexpr int kMaxBoxWidths = 1000;

// "1920x1080" gives {1920, 1080}; "1920", "1920x" and "0x1080" give nothing.
std::optional<std::pair<int, int>> ParseScreen(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH || w <= 0 || h <= 0 || w > kLargestScreen || h > kLargestScreen)
        return std::nullopt;
    return std::pair {w, h};
}

} // namespace

TSettings::TSettings(const QString& folder)
    : folder_(folder)
{
    if (!folder_.isEmpty())
        Load();
}

void TSettings::Load()
{
    const QString file = FileName();
    if (!QFileInfo::exists(file))
        return;
    try {
        const TIniFile ini(file);
        // A missing count reads as 0, an empty table rather than damage.
        const int count = ini.ReadInteger(kBoxWidth, kBoxWidthCount, 0);
        if (count < 0 || count > kMaxBoxWidths)
            throw Exception(QStringLiteral("damaged"));
        for (int i = 0; i < count; ++i) {
            const auto screen = ParseScreen(ini.ReadString(kBoxWidth, kScreen.arg(i), QString()));
            const int width = ini.ReadInteger(kBoxWidth, kWidth.arg(i), 0);
            // An entry no window can have is skipped; the others still count.
            if (screen && width > 0 && width <= screen->first)
                boxWidths_[*screen] = width;
        }
    } catch (const std::exception&) {
        // Drops whatever was read before the failure, so that no partly read table is used.
        boxWidths_.clear();
        setAside_ = SetFileAside(file);
    }
}

void TSettings::Save() const
{
    if (folder_.isEmpty())
        return;
    // The form TIniFile writes and reads: CR LF line ends, "key=value".
    QByteArray text = "[" + kBoxWidth.toUtf8() + "]\r\n";
    text += kBoxWidthCount.toUtf8() + "=" + QByteArray::number(static_cast<int>(boxWidths_.size())) + "\r\n";
    int i = 0;
    // Entries are numbered afresh in map order, by width and then height, so those skipped on
    // loading leave no gaps.
    for (const auto& [screen, width] : boxWidths_) {
        text += kScreen.arg(i).toUtf8() + "=" + QByteArray::number(screen.first) + "x"
            + QByteArray::number(screen.second) + "\r\n";
        text += kWidth.arg(i).toUtf8() + "=" + QByteArray::number(width) + "\r\n";
        ++i;
    }
    WriteWholeFile(FileName(), text);
}

std::optional<int> TSettings::BoxWidth(QSize screen) const
{
    // Only the exact size matches; no nearby screen's width is offered instead.
    const auto it = boxWidths_.find({screen.width(), screen.height()});
    if (it == boxWidths_.end())
        return std::nullopt;
    return it->second;
}

void TSettings::SetBoxWidth(QSize screen, int width)
{
    const std::pair key {screen.width(), screen.height()};
    const auto it = boxWidths_.find(key);
    // An unchanged width costs no write to disk.
    if (it != boxWidths_.end() && it->second == width)
        return;
    boxWidths_[key] = width;
    Save();
}
