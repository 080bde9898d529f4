/*
 * Reads INI text in one pass into sections and keys, then answers each query by a plain search
 * through them. The constructor does the splitting and settles repeated names; the lookups go
 * through FindSection and FindKey, and what is done to a value (trimming, unquoting, cutting to
 * length) waits until String asks for it. Number builds on String, while Written uses the raw
 * values, so that quotes and inner blanks come out as they were read.
 */
#include "unit/ReferenceIni.h"

#include "toolkit/IniFile.h"
#include "toolkit/TextFile.h"

#include <QFile>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

// Names match without regard to case or outer blanks: " Game" and "GAME" are the same.
bool SameName(const QString& a, const QString& b)
{
    return TrimBlanks(a).toCaseFolded() == TrimBlanks(b).toCaseFolded();
}

// Lines end at CR, LF or CR LF.
std::vector<QString> Lines(const QString& text)
{
    std::vector<QString> lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF of a CR LF pair, which would otherwise count as an empty line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text after the last line end is a line too, but a final line end adds none.
    if (!line.isEmpty())
        lines.push_back(line);
    return lines;
}

// Takes decimal with an optional sign, or hexadecimal after $ or 0x, the whole string or nothing:
// "$1F" gives 31, "12a" gives nothing. A sign and a hexadecimal prefix do not combine, so "-$10"
// is refused at the $.
std::optional<int> ParseNumber(QString s)
{
    int base = 10;
    bool negative = false;
    if (s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
        base = 16;
        s.remove(0, 2);
    } else if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : s) {
        // 99 is above both bases and so marks a character that is no digit; in base 16 a letter
        // past f, such as g (16), fails the same test.
        const int digit = base == 16 && c.isLetter() && c.unicode() < 0x80 ? c.toLower().unicode() - 'a' + 10
            : c >= u'0' && c <= u'9'                                      ? c.unicode() - '0'
                                                                          : 99;
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checked at each digit, so that a long run of digits cannot overflow value. 2147483648
        // itself passes here because it is valid after a minus; the range test below refuses it
        // without one.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

TReferenceIni::TReferenceIni(const QString& text)
{
    // Points into sections_, which may move its elements when it grows. That is harmless here,
    // since a section is added just where current is set anew.
    TSection* current = nullptr;
    for (const QString& line : Lines(text)) {
        const QString s = TrimBlanks(line);
        if (s.startsWith(u'[')) {
            // A header without ] takes the rest of the line as its name; anything after ] is
            // ignored.
            const qsizetype close = s.indexOf(u']');
            const QString name = TrimBlanks(close < 0 ? s.mid(1) : s.mid(1, close - 1));
            current = nullptr;
            for (TSection& section : sections_)
                if (SameName(section.Name, name))
                    current = &section;
            // A repeated header goes on filling the first section of that name.
            if (!current)
                current = &sections_.emplace_back(TSection {name, {}});
            continue;
        }
        // Keys before the first header belong to no section and are dropped.
        const qsizetype eq = s.indexOf(u'=');
        if (!current || s.startsWith(u';') || eq < 0)
            continue;
        const QString key = TrimBlanks(s.left(eq));
        if (key.isEmpty())
            continue;
        bool given = false;
        for (const TKey& k : current->Keys)
            given = given || SameName(k.Name, key);
        // The first of repeated keys wins. Raw keeps the blanks after the equals sign: "A = 5" is
        // stored as "A" and " 5".
        if (!given)
            current->Keys.push_back({key, s.mid(eq + 1)});
    }
}

// A file that cannot be opened reads as an empty one.
TReferenceIni TReferenceIni::FromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TReferenceIni(QString());
    QByteArray bytes = file.readAll();
    // The text ends at the first NUL. Cutting before decoding keeps the bytes behind it from
    // deciding the encoding.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return TReferenceIni(DecodeExternalText(bytes));
}

const TReferenceIni::TSection* TReferenceIni::FindSection(const QString& name) const
{
    for (const TSection& section : sections_)
        if (SameName(section.Name, name))
            return &section;
    return nullptr;
}

const TReferenceIni::TKey* TReferenceIni::FindKey(const QString& section, const QString& key) const
{
    if (const TSection* s = FindSection(section))
        for (const TKey& k : s->Keys)
            if (SameName(k.Name, key))
                return &k;
    return nullptr;
}

std::optional<QString> TReferenceIni::String(const QString& section, const QString& key) const
{
    const TKey* k = FindKey(section, key);
    if (!k)
        return std::nullopt;
    QString value = TrimBlanks(k->Raw);
    // One pair of quotes comes off, and blanks inside it stay. The length test keeps a lone quote
    // from counting as both ends.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    // If the cut would fall between the halves of a surrogate pair, the first half goes too,
    // leaving one unit less than the limit.
    if (value.size() > TIniFile::MaxValueLength)
        value.truncate(value[TIniFile::MaxValueLength - 1].isHighSurrogate() ? TIniFile::MaxValueLength - 1
                                                                              : TIniFile::MaxValueLength);
    return value;
}

std::optional<int> TReferenceIni::Number(const QString& section, const QString& key) const
{
    // Going through String means a quoted "12" is a number as well.
    const std::optional<QString> value = String(section, key);
    return value ? ParseNumber(*value) : std::nullopt;
}

// A header with no keys under it counts as no section; Written leaves it out too.
bool TReferenceIni::SectionExists(const QString& section) const
{
    const TSection* s = FindSection(section);
    return s && !s->Keys.empty();
}

QByteArray TReferenceIni::Written() const
{
    QString text;
    for (const TSection& section : sections_) {
        if (section.Keys.empty())
            continue;
        text += QStringLiteral("[") + section.Name + QStringLiteral("]\r\n");
        for (const TKey& key : section.Keys)
            text += key.Name + QStringLiteral("=") + key.Raw + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}
