#include "toolkit/IniFile.h"

#include "toolkit/Errors.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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
    return TrimBlanks(name).toString().toCaseFolded();
}

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// Whether two trimmed names are one: equal once folded. Names are nearly always ASCII, where
// folding is lowering A..Z, compared here without making the folded forms. Folding keeps an ASCII
// character where it stands and folds no character to nothing, so the first difference of two
// ASCII starts, or a longer name whose start is the other, settles it.
bool SameName(QStringView a, QStringView b)
{
    // Names are mostly looked up as they were written.
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.size()) * 2) == 0)
        return true;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return Fold(a) == Fold(b);
        if (LowerAscii(x) != LowerAscii(y))
            return false;
    }
    return a.size() == b.size();
}

// A hash of a trimmed name's folded form, made without making it when the name is ASCII.
std::uint32_t NameHash(QStringView name)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            hash = 2166136261u;
            for (const QChar f : Fold(name))
                hash = (hash ^ f.unicode()) * 16777619u;
            return hash;
        }
        hash = (hash ^ LowerAscii(c.unicode())) * 16777619u;
    }
    return hash;
}

// Sections with more keys than this are looked up by an index (a game's stacking order has
// thousands); shorter ones, a piece's eight keys among them, are scanned.
constexpr std::size_t ScannedKeys = 16;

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

QStringView Unquote(QStringView raw)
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
    return s;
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

// Whether `s` holds a line break, a NUL or `also`: a plain loop, as names are short and written by
// the thousand. Every character looked for lies at or below "]", so most letters pass at one test.
bool HoldsAny(QStringView s, char16_t also)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u <= u']' && (u == u'\r' || u == u'\n' || u == 0 || u == also))
            return true;
    }
    return false;
}

bool HoldsLineBreakOrNul(QStringView s)
{
    return HoldsAny(s, u'\n');
}

} // namespace

template <class NameOf>
int TIniFile::TNameIndex::Find(QStringView name, std::uint32_t hash, const NameOf& nameOf) const
{
    if (slots_.empty())
        return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = slots_[i];
        if (slot.Item < 0)
            return -1;
        if (slot.Hash == hash && SameName(nameOf(slot.Item), name))
            return slot.Item;
    }
}

void TIniFile::TNameIndex::Insert(std::uint32_t hash, int item)
{
    // Kept at most half full, so that a search soon meets an empty slot.
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<TSlot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), TSlot());
        count_ = 0;
        for (const TSlot& slot : old)
            if (slot.Item >= 0)
                Insert(slot.Hash, slot.Item);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].Item >= 0)
        i = (i + 1) & mask;
    slots_[i] = {hash, item};
    ++count_;
}

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName)
{
    if (QFileInfo::exists(fileName)) {
        const QString text = ReadTextFile(fileName);
        text_.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
        Parse();
    }
}

TIniFile TIniFile::Create(const QString& fileName)
{
    TIniFile ini;
    ini.fileName_ = fileName;
    return ini;
}

void TIniFile::Parse()
{
    const QStringView text(text_.data(), static_cast<qsizetype>(text_.size()));
    int current = -1;
    qsizetype next = 0;
    while (next < text.size()) {
        // A line ends at CR, LF or CR LF; empty lines are skipped below like blank ones.
        qsizetype end = next;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(next, end - next);
        const qsizetype lineAt = next;
        next = end + 1;
        const QStringView s = TrimBlanks(line);
        if (s.isEmpty() || s.front() == u';')
            continue;
        const qsizetype at = lineAt + (s.data() - line.data());
        if (s.front() == u'[') {
            const qsizetype close = s.indexOf(u']');
            const QStringView name = TrimBlanks(close < 0 ? s.sliced(1) : s.sliced(1, close - 1));
            current = FindSection(name);
            if (current < 0) {
                sectionIndex_.Insert(NameHash(name), static_cast<int>(sections_.size()));
                sections_.push_back({{lineAt + (name.data() - line.data()), name.size()}, -1, -1, 0, {}});
                current = static_cast<int>(sections_.size()) - 1;
                lastSection_ = current;
            }
            continue;
        }
        const qsizetype eq = s.indexOf(u'=');
        if (current < 0 || eq < 0)
            continue;
        const QStringView key = TrimBlanks(s.first(eq));
        if (key.isEmpty())
            continue;
        TSection& section = sections_[static_cast<std::size_t>(current)];
        const std::uint32_t hash = NameHash(key);
        if (FindKey(section, key, hash) >= 0)
            continue; // the first of duplicate keys wins
        AddKey(section, {lineAt + (key.data() - line.data()), key.size()}, hash).Value = {at + eq + 1, s.size() - eq - 1};
    }
}

TIniFile::TSpan TIniFile::Append(QStringView s)
{
    const TSpan span {static_cast<qsizetype>(text_.size()), s.size()};
    text_.append(reinterpret_cast<const char16_t*>(s.data()), static_cast<std::size_t>(s.size()));
    return span;
}

int TIniFile::FindSection(QStringView name) const
{
    // A game reads its sections in the order they stand: the last one found or the one after it.
    for (const int near : {lastSection_, lastSection_ + 1}) {
        if (near >= 0 && near < static_cast<int>(sections_.size())
            && SameName(View(sections_[static_cast<std::size_t>(near)].Name), name)) {
            lastSection_ = near;
            return near;
        }
    }
    const int found = sectionIndex_.Find(name, NameHash(name), [this](int i) {
        return View(sections_[static_cast<std::size_t>(i)].Name);
    });
    if (found >= 0)
        lastSection_ = found;
    return found;
}

int TIniFile::FindKey(const TSection& section, QStringView key, std::uint32_t hash) const
{
    const auto keyOf = [&](int i) { return View(entries_[static_cast<std::size_t>(i)].Key); };
    if (!section.Index.Empty())
        return section.Index.Find(key, hash, keyOf);
    for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next)
        if (entries_[static_cast<std::size_t>(i)].KeyHash == hash && SameName(keyOf(i), key))
            return i;
    return -1;
}

const TIniFile::TEntry* TIniFile::Find(const QString& section, const QString& key) const
{
    const int s = FindSection(TrimBlanks(section));
    if (s < 0)
        return nullptr;
    const QStringView keyName = TrimBlanks(key);
    const TSection& found = sections_[static_cast<std::size_t>(s)];
    if (found.Index.Empty()) {
        // Keys are nearly always read as they were written. No two keys of a section are one name,
        // so a key spelt exactly so is the one, found without hashing the name.
        for (int i = found.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next) {
            const TEntry& entry = entries_[static_cast<std::size_t>(i)];
            if (entry.Key.Size == keyName.size()
                && std::memcmp(text_.data() + entry.Key.At, keyName.data(),
                               static_cast<std::size_t>(keyName.size()) * sizeof(char16_t))
                    == 0)
                return &entry;
        }
    }
    const int k = FindKey(found, keyName, NameHash(keyName));
    return k < 0 ? nullptr : &entries_[static_cast<std::size_t>(k)];
}

int TIniFile::SectionFor(QStringView name)
{
    const int found = FindSection(name);
    if (found >= 0)
        return found;
    sectionIndex_.Insert(NameHash(name), static_cast<int>(sections_.size()));
    sections_.push_back({Append(name), -1, -1, 0, {}});
    lastSection_ = static_cast<int>(sections_.size()) - 1;
    return lastSection_;
}

TIniFile::TEntry& TIniFile::AddKey(TSection& section, TSpan key, std::uint32_t hash)
{
    const int added = static_cast<int>(entries_.size());
    entries_.push_back({key, hash, {}, -1});
    if (section.Last >= 0)
        entries_[static_cast<std::size_t>(section.Last)].Next = added;
    else
        section.First = added;
    section.Last = added;
    ++section.Count;
    if (!section.Index.Empty())
        section.Index.Insert(hash, added);
    else if (section.Count > ScannedKeys)
        for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next)
            section.Index.Insert(entries_[static_cast<std::size_t>(i)].KeyHash, i);
    return entries_.back();
}

void TIniFile::SetValue(const QString& section, const QString& key, QStringView raw)
{
    const QStringView sectionName = TrimBlanks(section);
    const QStringView keyName = TrimBlanks(key);
    // Names the file could not hold back as written.
    if (sectionName.isEmpty() || keyName.isEmpty() || keyName.front() == u';' || keyName.front() == u'['
        || HoldsAny(sectionName, u']') || HoldsAny(keyName, u'='))
        FailWrite();
    TSection& sec = sections_[static_cast<std::size_t>(SectionFor(sectionName))];
    const std::uint32_t hash = NameHash(keyName);
    const int found = FindKey(sec, keyName, hash);
    TEntry& entry = found >= 0 ? entries_[static_cast<std::size_t>(found)] : AddKey(sec, Append(keyName), hash);
    entry.Value = Append(raw);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* entry = Find(section, key);
    return entry ? Unquote(View(entry->Value)).toString() : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return ReadNumber(section, key).value_or(def);
}

std::optional<int> TIniFile::ReadNumber(const QString& section, const QString& key) const
{
    const TEntry* entry = Find(section, key);
    int value;
    if (entry && ParseInteger(Unquote(View(entry->Value)), value))
        return value;
    return std::nullopt;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (HoldsLineBreakOrNul(value))
        FailWrite();
    SetValue(section, key, Quote(value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    // Decimal digits made in place: a game writes thousands of numbers.
    char16_t digits[12];
    char16_t* end = digits + std::size(digits);
    char16_t* p = end;
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = u'-';
    SetValue(section, key, QStringView(p, end));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

bool TIniFile::SectionExists(const QString& section) const
{
    const int s = FindSection(TrimBlanks(section));
    return s >= 0 && sections_[static_cast<std::size_t>(s)].Count > 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return Find(section, key) != nullptr;
}

void TIniFile::UpdateFile() const
{
    qsizetype size = 0;
    for (const TEntry& entry : entries_)
        size += entry.Key.Size + entry.Value.Size + 3;
    for (const TSection& section : sections_) {
        if (section.Count > 0)
            size += section.Name.Size + 4;
    }
    std::u16string text;
    text.reserve(static_cast<std::size_t>(size));
    const auto append = [&](QStringView s) {
        text.append(reinterpret_cast<const char16_t*>(s.data()), static_cast<std::size_t>(s.size()));
    };
    for (const TSection& section : sections_) {
        if (section.Count == 0)
            continue;
        text += u'[';
        append(View(section.Name));
        text += u"]\r\n";
        for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next) {
            const TEntry& entry = entries_[static_cast<std::size_t>(i)];
            append(View(entry.Key));
            text += u'=';
            append(View(entry.Value));
            text += u"\r\n";
        }
    }
    const QByteArray bytes = QStringView(text.data(), static_cast<qsizetype>(text.size())).toUtf8();

    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        FailWrite();
}

void TIniFile::FailWrite() const
{
    throw Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
}
