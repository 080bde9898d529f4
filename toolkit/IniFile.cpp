#include "toolkit/IniFile.h"

#include "toolkit/Errors.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView TrimBlanks(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// Lookup form of a section or key name: letter case and surrounding blanks do not count.
QString Fold(QStringView name)
{
    const QStringView trimmed = TrimBlanks(name);
    // Names are nearly always ASCII, where folding is lowering A..Z: done in one pass and one
    // allocation, as a saved game looks up thousands of them.
    QString folded(trimmed.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c >= 0x80)
            return trimmed.toString().toCaseFolded();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
    return folded;
}

bool IsQuoted(QStringView s)
{
    return s.size() >= 2 && s.front() == u'"' && s.back() == u'"';
}

// The file form of a value: wrapped in quotes when reading would otherwise strip something.
QString Quote(const QString& value)
{
    if (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value)))
        return u'"' + value + u'"';
    return value;
}

QString Unquote(QStringView raw)
{
    QStringView s = TrimBlanks(raw);
    if (IsQuoted(s))
        s = s.sliced(1, s.size() - 2);
    if (s.size() > TIniFile::MaxValueLength) {
        qsizetype cut = TIniFile::MaxValueLength;
        if (s[cut - 1].isHighSurrogate())
            --cut; // never leave half a character
        s = s.first(cut);
    }
    return s.toString();
}

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Digits only, at least one, and the value within `limit`.
bool ParseDigits(QStringView s, int base, std::int64_t limit, std::int64_t& value)
{
    if (s.isEmpty())
        return false;
    value = 0;
    for (const QChar c : s) {
        const int d = HexDigit(c);
        if (d < 0 || d >= base)
            return false;
        value = value * base + d;
        if (value > limit)
            return false;
    }
    return true;
}

bool ParseInteger(QStringView s, int& result)
{
    constexpr std::int64_t MaxInt = INT32_MAX;
    std::int64_t value = 0;
    if (s.startsWith(u'$') || s.startsWith(u"0x") || s.startsWith(u"0X")) {
        if (!ParseDigits(s.sliced(s.front() == u'$' ? 1 : 2), 16, MaxInt, value))
            return false;
        result = static_cast<int>(value);
        return true;
    }
    const bool negative = s.startsWith(u'-');
    if (negative || s.startsWith(u'+'))
        s = s.sliced(1);
    if (!ParseDigits(s, 10, negative ? MaxInt + 1 : MaxInt, value))
        return false;
    result = static_cast<int>(negative ? -value : value);
    return true;
}

bool HoldsLineBreakOrNul(const QString& s)
{
    for (const QChar c : s)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    return false;
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName)
{
    if (QFileInfo::exists(fileName))
        Parse(ReadTextFile(fileName));
}

TIniFile TIniFile::Create(const QString& fileName)
{
    TIniFile ini;
    ini.fileName_ = fileName;
    return ini;
}

void TIniFile::Parse(const QString& text)
{
    int current = -1;
    for (const QString& line : SplitTextLines(text)) {
        const QStringView s = TrimBlanks(line);
        if (s.isEmpty() || s.front() == u';')
            continue;
        if (s.front() == u'[') {
            const qsizetype close = s.indexOf(u']');
            const QStringView name = close < 0 ? s.sliced(1) : s.sliced(1, close - 1);
            current = SectionFor(name.toString());
            continue;
        }
        const qsizetype eq = s.indexOf(u'=');
        if (current < 0 || eq < 0)
            continue;
        const QStringView key = TrimBlanks(s.first(eq));
        if (key.isEmpty())
            continue;
        TSection& section = sections_[current];
        const QString folded = Fold(key);
        if (section.Index.contains(folded))
            continue; // the first of duplicate keys wins
        section.Index.insert(folded, static_cast<int>(section.Entries.size()));
        section.Entries.push_back({key.toString(), s.sliced(eq + 1).toString()});
    }
}

const TIniFile::TEntry* TIniFile::Find(const QString& section, const QString& key) const
{
    const auto s = sectionIndex_.constFind(Fold(section));
    if (s == sectionIndex_.constEnd())
        return nullptr;
    const TSection& sec = sections_[*s];
    const auto k = sec.Index.constFind(Fold(key));
    return k == sec.Index.constEnd() ? nullptr : &sec.Entries[*k];
}

int TIniFile::SectionFor(const QString& name)
{
    const QString folded = Fold(name);
    const auto it = sectionIndex_.constFind(folded);
    if (it != sectionIndex_.constEnd())
        return *it;
    sectionIndex_.insert(folded, static_cast<int>(sections_.size()));
    sections_.push_back({TrimBlanks(name).toString(), {}, {}});
    return static_cast<int>(sections_.size()) - 1;
}

void TIniFile::SetRawValue(TSection& section, const QString& key, const QString& raw)
{
    const QString folded = Fold(key);
    const auto it = section.Index.constFind(folded);
    if (it != section.Index.constEnd()) {
        section.Entries[*it].Value = raw;
        return;
    }
    section.Index.insert(folded, static_cast<int>(section.Entries.size()));
    section.Entries.push_back({TrimBlanks(key).toString(), raw});
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* entry = Find(section, key);
    return entry ? Unquote(entry->Value) : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const TEntry* entry = Find(section, key);
    int value;
    if (entry && ParseInteger(Unquote(entry->Value), value))
        return value;
    return def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QStringView sectionName = TrimBlanks(section);
    const QStringView keyName = TrimBlanks(key);
    if (sectionName.isEmpty() || sectionName.contains(u']') || HoldsLineBreakOrNul(section)
        || keyName.isEmpty() || keyName.contains(u'=') || keyName.front() == u';'
        || keyName.front() == u'[' || HoldsLineBreakOrNul(key) || HoldsLineBreakOrNul(value))
        FailWrite();
    SetRawValue(sections_[SectionFor(section)], key, Quote(value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it != sectionIndex_.constEnd() && !sections_[*it].Entries.empty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return Find(section, key) != nullptr;
}

void TIniFile::UpdateFile() const
{
    QString text;
    for (const TSection& section : sections_) {
        if (section.Entries.empty())
            continue;
        text.append(u'[').append(section.Name).append(u"]\r\n");
        for (const TEntry& entry : section.Entries)
            text.append(entry.Key).append(u'=').append(entry.Value).append(u"\r\n");
    }
    const QByteArray bytes = text.toUtf8();

    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        FailWrite();
}

void TIniFile::FailWrite() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
}
