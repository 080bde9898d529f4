#include "toolkit/IniFile.h"

#include "toolkit/Errors.h"
#include "toolkit/TextFile.h"
#include "toolkit/WholeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanksAtEnds(std::string_view s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Names and values nearly always stand without blanks: seen at their two ends, inline.
inline std::string_view TrimBlanks(std::string_view s)
{
    if (s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())))
        return s;
    return TrimBlanksAtEnds(s);
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Byte for byte, without a library call: the names compared are a few bytes long.
bool SameBytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::uint64_t LoadWord(const char* at)
{
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Lookup form of a name holding other than ASCII: letter case and surrounding blanks do not count.
QString Fold(std::string_view name)
{
    const std::string_view s = TrimBlanks(name);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toCaseFolded();
}

// Whether two trimmed names are one: equal once folded. Names are nearly always ASCII, where
// folding is lowering A..Z, compared here without making the folded forms. Folding keeps an ASCII
// character where it stands and folds no character to nothing, so the first difference of two
// ASCII starts, or a longer name whose start is the other, settles it.
bool SameName(std::string_view a, std::string_view b)
{
    // Names are mostly looked up as they were written.
    if (a == b)
        return true;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsAscii(a[i]) || !IsAscii(b[i]))
            return Fold(a) == Fold(b);
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return a.size() == b.size();
}

constexpr std::uint32_t HashStart = 2166136261u;
constexpr std::uint32_t HashFactor = 16777619u;

// A character as the hash takes it: with bit 5 set, which folds A..Z to a..z. It folds a few other
// ASCII pairs too, which only makes them share a hash, never a name.
constexpr std::uint32_t HashUnit(std::uint32_t c)
{
    return c < 0x80 ? c | 0x20 : c;
}

// A hash of a trimmed name's folded form, made without making it when the name is ASCII. An ASCII
// name hashes its characters as they fold, which are its folded UTF-16 units: a name that folds to
// the same text through other characters gets the same hash. Made a character at a time, so that a
// name can be hashed on the way to its end.
class TNameHasher {
public:
    void Add(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        any_ |= u;
        hash_ = (hash_ ^ HashUnit(u)) * HashFactor;
    }
    // The hash of `name`, the characters added.
    std::uint32_t Value(std::string_view name) const
    {
        if (any_ < 0x80)
            return hash_;
        std::uint32_t hash = HashStart;
        for (const QChar f : Fold(name))
            hash = (hash ^ HashUnit(f.unicode())) * HashFactor;
        return hash;
    }

private:
    std::uint32_t hash_ = HashStart;
    unsigned char any_ = 0;
};

std::uint32_t NameHash(std::string_view name)
{
    TNameHasher hasher;
    for (const char c : name)
        hasher.Add(c);
    return hasher.Value(name);
}

// Sections with more keys than this are looked up by an index (a game's stacking order has
// thousands); shorter ones, a piece's eight keys among them, are scanned.
constexpr std::size_t ScannedKeys = 16;

bool IsQuoted(std::string_view s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

std::string_view Unquote(std::string_view raw)
{
    std::string_view s = TrimBlanks(raw);
    if (IsQuoted(s))
        s = s.substr(1, s.size() - 2);
    return s;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits only, at least one, and the value within `limit`.
bool ParseDigits(std::string_view s, int base, std::int64_t limit, std::int64_t& value)
{
    if (s.empty())
        return false;
    value = 0;
    for (const char c : s) {
        const int d = HexDigit(c);
        if (d < 0 || d >= base)
            return false;
        value = value * base + d;
        if (value > limit)
            return false;
    }
    return true;
}

bool ParseInteger(std::string_view s, int& result)
{
    constexpr std::int64_t MaxInt = INT32_MAX;
    std::int64_t value = 0;
    if (s.starts_with('$') || s.starts_with("0x") || s.starts_with("0X")) {
        if (!ParseDigits(s.substr(s.front() == '$' ? 1 : 2), 16, MaxInt, value))
            return false;
        result = static_cast<int>(value);
        return true;
    }
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+'))
        s = s.substr(1);
    if (!ParseDigits(s, 10, negative ? MaxInt + 1 : MaxInt, value))
        return false;
    result = static_cast<int>(negative ? -value : value);
    return true;
}

// The number a raw value holds. A value is read as at most MaxValueLength characters; a number
// is ASCII, so a value that is one has as many bytes as characters, and cutting the bytes cuts it
// where the characters would be cut (any other byte there makes no number either way).
std::optional<int> NumberOf(std::string_view raw)
{
    // The form a writer gives: a minus sign or none, then up to nine digits, which cannot overflow.
    const std::size_t sign = !raw.empty() && raw.front() == '-' ? 1 : 0;
    if (raw.size() > sign && raw.size() - sign <= 9) {
        int value = 0;
        std::size_t i = sign;
        for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i)
            value = value * 10 + (raw[i] - '0');
        if (i == raw.size())
            return sign ? -value : value;
    }
    std::string_view s = Unquote(raw);
    if (s.size() > TIniFile::MaxValueLength)
        s = s.substr(0, TIniFile::MaxValueLength);
    int value;
    if (ParseInteger(s, value))
        return value;
    return std::nullopt;
}

// Whether `s` holds a line break, a NUL or `also`. Every character looked for lies at or below
// "]", so most letters pass at one test.
bool HoldsAny(std::string_view s, char also)
{
    for (const char c : s) {
        if (c <= ']' && (c == '\r' || c == '\n' || c == 0 || c == also))
            return true;
    }
    return false;
}

// Names the file could hold back as written: trimmed, not empty, no line break or NUL, and
// neither the mark that ends a section name nor the one that ends a key.
bool IsSectionName(std::string_view name)
{
    return !name.empty() && !HoldsAny(name, ']');
}

bool IsKeyName(std::string_view name)
{
    return !name.empty() && name.front() != ';' && name.front() != '[' && !HoldsAny(name, '=');
}

// Text in UTF-8, made without allocating when it is short ASCII, as the names a program uses are.
class TUtf8 {
public:
    explicit TUtf8(QStringView s)
    {
        if (s.size() <= qsizetype(sizeof(buffer_))) {
            qsizetype i = 0;
            for (; i < s.size() && s[i].unicode() < 0x80; ++i)
                buffer_[i] = static_cast<char>(s[i].unicode());
            if (i == s.size()) {
                view_ = std::string_view(buffer_, static_cast<std::size_t>(i));
                return;
            }
        }
        heap_ = s.toUtf8();
        view_ = std::string_view(heap_.constData(), static_cast<std::size_t>(heap_.size()));
    }
    TUtf8(const TUtf8&) = delete;
    TUtf8& operator=(const TUtf8&) = delete;
    std::string_view View() const { return view_; }

private:
    char buffer_[64];
    QByteArray heap_;
    std::string_view view_;
};

// Whether the bytes at `p`, of which there are enough, begin with `s`: compared a word at a time,
// as the names compared are short and compared by the thousand.
bool StartsWith(const char* p, const std::string& s)
{
    const std::size_t n = s.size();
    if (n < sizeof(std::uint64_t))
        return std::equal(s.begin(), s.end(), p);
    for (std::size_t i = 0; i + sizeof(std::uint64_t) < n; i += sizeof(std::uint64_t))
        if (LoadWord(p + i) != LoadWord(s.data() + i))
            return false;
    const std::size_t last = n - sizeof(std::uint64_t);
    return LoadWord(p + last) == LoadWord(s.data() + last);
}

constexpr std::size_t MaxIntegerDigits = 11; // "-2147483648"

// Decimal digits of `value`, with a minus sign when negative, put at `out`; the end of what was
// put. Every number the file gets is written here: a game writes thousands of them.
char* PutInteger(int value, char* out)
{
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (value < 0)
        *out++ = '-';
    std::size_t length = 1;
    for (std::uint32_t rest = magnitude / 10; rest != 0; rest /= 10)
        ++length;
    char* const end = out + length;
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

// Lines of a text: a line ends at CR, LF or CR LF. Empty lines come out like any other.
class TLines {
public:
    TLines(const char* begin, const char* end)
        : next_(begin)
        , end_(end)
    {
    }
    // The next line, and whether it ends in CR LF; false at the end of the text.
    bool Next(std::string_view& line, bool& crlf)
    {
        if (next_ >= end_)
            return false;
        // The next LF is kept between lines, so that a text whose lines end in CR alone is not
        // searched to its end for every line.
        if (lf_ == nullptr || lf_ < next_) {
            lf_ = static_cast<const char*>(std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
            if (!lf_)
                lf_ = end_;
        }
        const char* lineEnd = lf_;
        if (const void* cr = std::memchr(next_, '\r', static_cast<std::size_t>(lf_ - next_)))
            lineEnd = static_cast<const char*>(cr);
        line = std::string_view(next_, static_cast<std::size_t>(lineEnd - next_));
        crlf = end_ - lineEnd >= 2 && lineEnd[0] == '\r' && lineEnd[1] == '\n';
        next_ = lineEnd == end_ ? end_ : lineEnd + (crlf ? 2 : 1);
        return true;
    }
    const char* Position() const { return next_; }
    // Goes on from `p`, the start of a line.
    void Seek(const char* p) { next_ = p; }

private:
    const char* next_;
    const char* const end_;
    const char* lf_ = nullptr;
};

// The start of the first line from `from` (a line's start) on that is a section line, "[" after
// blanks, or `end`. A section line is found by its "[" at once, without going through the lines
// before it; a "[" inside a line is passed over.
const char* NextSectionLine(const char* from, const char* end)
{
    for (const char* p = from;;) {
        const auto* open = static_cast<const char*>(std::memchr(p, '[', static_cast<std::size_t>(end - p)));
        if (!open)
            return end;
        const char* start = open;
        while (start > from && IsBlank(start[-1]))
            --start;
        if (start == from || start[-1] == '\n' || start[-1] == '\r')
            return start;
        p = open + 1;
    }
}

// The name of a section line, or nothing when the line is none: "[" after blanks, the name up to
// the first "]" or the end of the line, without blanks at either end.
std::optional<std::string_view> SectionLineName(std::string_view line)
{
    if (line.empty() || (line.front() != '[' && !IsBlank(line.front())))
        return std::nullopt;
    const std::string_view s = TrimBlanks(line);
    if (s.empty() || s.front() != '[')
        return std::nullopt;
    const std::size_t close = s.find(']');
    return TrimBlanks(close == std::string_view::npos ? s.substr(1) : s.substr(1, close - 1));
}

} // namespace

struct TIniFile::TKeys::TList {
    std::size_t Size() const { return names_.size(); }

    std::vector<std::string> names_; // UTF-8, without blanks at either end
    std::vector<std::string> lineStarts_; // each name with "=" after it
    // A line start of at most 16 bytes as two words and the masks of its bytes in them, so
    // that a line is matched by two compares where 16 bytes can be read.
    struct TLineStart {
        std::uint64_t Words[2] {};
        std::uint64_t Masks[2] {};
        std::size_t Size = 0;
    };
    std::vector<TLineStart> lineWords_;
    bool wordsFit_ = true; // every line start in two words
    std::size_t roomForLines_ = 0; // the most a section's key lines take, and room for words
    std::vector<std::uint32_t> hashes_;
    bool writable_ = true; // every name one the file can hold
    bool distinct_ = true; // no two names one key
};

// Every name and value of the file in one text, with indexes of sections and keys into it.
class TIniFile::TData {
public:
    explicit TData(const QString& fileName)
        : fileName_(fileName)
    {
    }
    void Read();

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    std::optional<int> ReadNumber(const QString& section, const QString& key) const;
    void ReadNumbers(std::string_view section, const TKeys::TList& keys, std::span<std::optional<int>> values) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteIntegers(std::string_view section, const TKeys::TList& keys, std::span<const int> values);
    void Reserve(std::size_t sections, std::size_t bytes);
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void UpdateFile() const;

    QString fileName_;

private:
    // Every name and value lives in one UTF-8 text, text_: the file as read, with what later
    // writes add appended in the form the file gets. Entries and sections only point into it, so
    // that reading or writing a game of thousands of sections makes no allocation per key, and
    // UpdateFile copies whole stretches of it where they already stand as the file must.
    struct TSpan {
        std::uint32_t At = 0;
        std::uint32_t Size = 0;
        std::uint32_t End() const { return At + Size; }
    };
    struct TEntry {
        TSpan Key; // without blanks at either end
        std::uint32_t KeyHash = 0;
        TSpan Value; // as it stands in the file after "=", quotes included
        int Next = -1; // the section's next entry in write order
        bool Line = false; // text_ holds the line "key=value" CR LF from Key.At
    };
    // Names by their folded form (letter case and blanks do not count), open addressing. Holds
    // item numbers only; the names themselves are asked of the owner when compared.
    class TNameIndex {
    public:
        bool Empty() const { return slots_.empty(); }
        template <class NameOf>
        int Find(std::string_view name, std::uint32_t hash, const NameOf& nameOf) const;
        void Insert(std::uint32_t hash, int item);
        // The item of that name, or -1 once `item` is inserted in its place.
        template <class NameOf>
        int FindOrInsert(std::string_view name, std::uint32_t hash, int item, const NameOf& nameOf);
        // Room for `items` in all without growing.
        void Reserve(std::size_t items);

    private:
        void Rehash(std::size_t size);
        struct TSlot {
            std::uint32_t Hash = 0;
            int Item = -1;
        };
        std::vector<TSlot> slots_;
        std::size_t count_ = 0;
    };
    // A section's entries lie in entries_, linked in write order: no list of its own per section.
    // A section read from the file, or written whole by WriteIntegers, keeps its key lines as
    // text, Body, until something needs its entries: a game's sections are mostly read once in
    // the order they stand, or written and saved without being looked at again.
    struct TSection {
        TSpan Name; // without blanks at either end
        int First = -1;
        int Last = -1;
        std::size_t Count = 0; // known only once the entries are made, or written whole
        bool Line = false; // text_ holds the line "[name]" CR LF from just before Name.At
        // Whether text_ holds the whole section, its line and its keys' lines, as the file gets
        // it, at Text: true while it is read or written line after line and no value is replaced.
        bool Whole = false;
        TSpan Text;
        bool Pending = false; // the entries are not made yet: the key lines are Body
        TSpan Body;
        TNameIndex Index; // made only once the section holds many keys; short ones are scanned
    };

    void Parse();
    // Makes the entries of a section whose key lines are still text; nothing for any other.
    void MakeEntries(int section) const;
    // A line of a section that is no section line: a key, or nothing to keep.
    void ParseLine(TSection& section, std::string_view line, bool crlf) const;
    std::string_view View(TSpan span) const { return std::string_view(text_.constData() + span.At, span.Size); }
    TSpan Append(std::string_view s);
    int FindSection(std::string_view name) const; // trimmed name; -1 when missing
    int FindSectionAnew(std::string_view name) const; // as FindSection, once the next one is not it
    int FindSection(std::string_view name, std::uint32_t hash) const; // by the index alone
    const TEntry* Find(const QString& section, const QString& key) const;
    // Trimmed key and its NameHash; -1 when missing. The section's entries must be made.
    int FindKey(const TSection& section, std::string_view key, std::uint32_t hash) const;
    // A section record for a name not yet present, by its NameHash, and its index; its text is
    // the caller's to add.
    int NewSection(std::uint32_t hash);
    // Trimmed name, not yet present, and its NameHash; the index of the section.
    int AddSection(std::string_view name, std::uint32_t hash);
    int SectionFor(std::string_view name); // trimmed name; index of the section, added when new
    void AddLine(TSection& section, std::string_view key, std::uint32_t hash, std::string_view raw);
    void AddEntry(TSection& section, const TEntry& entry) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view raw);
    void SetValue(int section, std::string_view key, std::uint32_t hash, std::string_view raw);
    [[noreturn]] void FailWrite() const;

    // A QByteArray, as the file is read into one: taken as it comes, not copied. Always followed
    // by a NUL.
    QByteArray text_;
    // Entries are made from the text when first needed, also by a reader: hence mutable.
    mutable std::vector<TSection> sections_;
    mutable std::vector<TEntry> entries_;
    TNameIndex sectionIndex_;
    // The section the last call found: a game reads and writes its keys section by section.
    mutable int lastSection_ = -1;
};

template <class NameOf>
int TIniFile::TData::TNameIndex::Find(std::string_view name, std::uint32_t hash, const NameOf& nameOf) const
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

template <class NameOf>
int TIniFile::TData::TNameIndex::FindOrInsert(std::string_view name, std::uint32_t hash, int item, const NameOf& nameOf)
{
    if ((count_ + 1) * 2 > slots_.size())
        Rehash(std::max<std::size_t>(64, slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        TSlot& slot = slots_[i];
        if (slot.Item < 0) {
            slot = {hash, item};
            ++count_;
            return -1;
        }
        if (slot.Hash == hash && SameName(nameOf(slot.Item), name))
            return slot.Item;
    }
}

void TIniFile::TData::TNameIndex::Insert(std::uint32_t hash, int item)
{
    // Kept at most half full, so that a search soon meets an empty slot.
    if ((count_ + 1) * 2 > slots_.size())
        Rehash(std::max<std::size_t>(64, slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].Item >= 0)
        i = (i + 1) & mask;
    slots_[i] = {hash, item};
    ++count_;
}

void TIniFile::TData::TNameIndex::Reserve(std::size_t items)
{
    std::size_t size = std::max<std::size_t>(64, slots_.size());
    while (size < items * 2)
        size *= 2;
    if (size > slots_.size())
        Rehash(size);
}

void TIniFile::TData::TNameIndex::Rehash(std::size_t size)
{
    std::vector<TSlot> old = std::move(slots_);
    slots_.assign(size, TSlot());
    count_ = 0;
    for (const TSlot& slot : old)
        if (slot.Item >= 0)
            Insert(slot.Hash, slot.Item);
}

TIniFile::TKeys::TKeys(std::initializer_list<QStringView> names)
{
    auto list = std::make_shared<TList>();
    TList& l = *list;
    l.names_.reserve(names.size());
    l.hashes_.reserve(names.size());
    for (const QStringView name : names) {
        const QByteArray utf8 = name.toUtf8();
        const std::string_view trimmed = TrimBlanks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        l.writable_ = l.writable_ && IsKeyName(trimmed);
        for (const std::string& earlier : l.names_)
            l.distinct_ = l.distinct_ && !SameName(earlier, trimmed);
        l.names_.emplace_back(trimmed);
        l.lineStarts_.push_back(l.names_.back() + '=');
        const std::string& start = l.lineStarts_.back();
        l.roomForLines_ += start.size() + MaxIntegerDigits + LineEnd.size();
        TList::TLineStart& words = l.lineWords_.emplace_back();
        words.Size = start.size();
        l.wordsFit_ = l.wordsFit_ && start.size() <= sizeof words.Words;
        if (start.size() <= sizeof words.Words) {
            // Bytes laid out as in the text, so that the words compare whatever the byte order.
            char bytes[sizeof words.Words] {}, mask[sizeof words.Masks] {};
            std::memcpy(bytes, start.data(), start.size());
            std::memset(mask, 0xFF, start.size());
            std::memcpy(words.Words, bytes, sizeof bytes);
            std::memcpy(words.Masks, mask, sizeof mask);
        }
        l.hashes_.push_back(NameHash(trimmed));
    }
    // The last line start put as two words may reach past its line's room.
    l.roomForLines_ += sizeof(TList::TLineStart::Words);
    list_ = std::move(list);
}

std::size_t TIniFile::TKeys::Size() const
{
    return list_->Size();
}

void TIniFile::TData::Read()
{
    if (QFileInfo::exists(fileName_)) {
        text_ = ReadTextFileUtf8(fileName_);
        Parse();
    }
}

void TIniFile::TData::Parse()
{
    const char* const begin = text_.constData();
    const auto offset = [&](const char* p) { return static_cast<std::uint32_t>(p - begin); };
    // About a hundred bytes to a section in a game.
    sections_.reserve(static_cast<std::size_t>(text_.size()) / 100);
    sectionIndex_.Reserve(static_cast<std::size_t>(text_.size()) / 100);
    int current = -1;
    // Whether the lines go into the current section's Body, to be taken apart when needed.
    bool pending = false;
    const char* const end = begin + text_.size();
    TLines lines(begin, end);
    std::string_view line;
    bool crlf = false;
    // A section line: a new section, or the first one of that name again.
    const auto open = [&](std::string_view name, std::uint32_t hash, bool plain) {
        const int added = static_cast<int>(sections_.size());
        current = sectionIndex_.FindOrInsert(name, hash, added, [this](int i) {
            return View(sections_[static_cast<std::size_t>(i)].Name);
        });
        if (current >= 0) {
            // A section given again adds its keys to the first one, whose entries this needs.
            lastSection_ = current;
            MakeEntries(current);
            return;
        }
        current = added;
        TSection& section = sections_.emplace_back();
        section.Name = {offset(name.data()), static_cast<std::uint32_t>(name.size())};
        section.Line = plain;
        section.Text = {offset(line.data()), static_cast<std::uint32_t>(line.size() + LineEnd.size())};
        section.Pending = true;
        section.Body = {offset(lines.Position()), 0};
        lastSection_ = current;
        pending = true;
    };
    for (;;) {
        if (pending) {
            // Its lines are passed over whole, up to the next section line.
            TSection& section = sections_[static_cast<std::size_t>(current)];
            const char* const next = NextSectionLine(lines.Position(), end);
            section.Body.Size = offset(next) - section.Body.At;
            lines.Seek(next);
            pending = false;
        }
        // A section line as a writer gives it, "[name]" CR LF with nothing to trim, is taken at
        // once, its name hashed on the way to its end.
        if (const char* const at = lines.Position(); at < end && *at == '[') {
            const char* const name = at + 1;
            const char* p = name;
            TNameHasher hasher;
            while (p < end && *p != ']' && !IsLineEnd(*p))
                hasher.Add(*p++);
            if (end - p >= 3 && p[0] == ']' && p[1] == '\r' && p[2] == '\n' && p > name && !IsBlank(name[0])
                && !IsBlank(p[-1])) {
                const std::string_view n(name, static_cast<std::size_t>(p - name));
                line = std::string_view(at, static_cast<std::size_t>(p + 1 - at));
                lines.Seek(p + 3);
                open(n, hasher.Value(n), true);
                continue;
            }
        }
        if (!lines.Next(line, crlf))
            break;
        const std::optional<std::string_view> name = SectionLineName(line);
        if (!name) {
            if (current >= 0)
                ParseLine(sections_[static_cast<std::size_t>(current)], line, crlf);
            continue;
        }
        open(*name, NameHash(*name),
             crlf && line.size() == name->size() + 2 && name->data() == line.data() + 1 && line.back() == ']');
    }
}

void TIniFile::TData::ParseLine(TSection& section, std::string_view line, bool crlf) const
{
    std::string_view key, value;
    bool plain = false;
    // A key line as a writer gives it, "key=value" with nothing to trim, is taken apart at once;
    // any other line goes the long way.
    if (!line.empty() && !IsBlank(line.front()) && line.front() != ';' && line.front() != '['
        && !IsBlank(line.back())) {
        const void* eq = std::memchr(line.data(), '=', line.size());
        if (eq && eq != line.data() && !IsBlank(static_cast<const char*>(eq)[-1])) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(eq) - line.data());
            key = line.substr(0, at);
            value = line.substr(at + 1);
            plain = true;
        }
    }
    if (!plain) {
        const std::string_view s = TrimBlanks(line);
        if (s.empty() || s.front() == ';')
            return;
        const std::size_t eq = s.find('=');
        if (eq == std::string_view::npos)
            return;
        key = TrimBlanks(s.substr(0, eq));
        value = s.substr(eq + 1);
        if (key.empty())
            return;
    }
    const std::uint32_t hash = NameHash(key);
    if (FindKey(section, key, hash) >= 0)
        return; // the first of duplicate keys wins
    TEntry entry;
    entry.Key = {static_cast<std::uint32_t>(key.data() - text_.constData()), static_cast<std::uint32_t>(key.size())};
    entry.KeyHash = hash;
    entry.Value = {static_cast<std::uint32_t>(value.data() - text_.constData()), static_cast<std::uint32_t>(value.size())};
    entry.Line = plain && crlf;
    AddEntry(section, entry);
}

void TIniFile::TData::MakeEntries(int index) const
{
    TSection& section = sections_[static_cast<std::size_t>(index)];
    if (!section.Pending)
        return;
    section.Pending = false;
    section.First = section.Last = -1;
    section.Count = 0;
    // The entries tell again whether the section stands whole; its line does so far.
    section.Text.Size = section.Name.Size + 2 + static_cast<std::uint32_t>(LineEnd.size());
    section.Whole = section.Line;
    const char* const body = text_.constData() + section.Body.At;
    TLines lines(body, body + section.Body.Size);
    std::string_view line;
    bool crlf = false;
    while (lines.Next(line, crlf))
        ParseLine(section, line, crlf);
}

TIniFile::TData::TSpan TIniFile::TData::Append(std::string_view s)
{
    const TSpan span {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(s.size())};
    text_.append(s.data(), static_cast<qsizetype>(s.size()));
    return span;
}

inline int TIniFile::TData::FindSection(std::string_view name) const
{
    // A game reads its sections in the order they stand, mostly by the name as it stands: the one
    // after the last one found is tried first, inline.
    const int next = lastSection_ + 1;
    if (next < static_cast<int>(sections_.size()) && SameBytes(View(sections_[static_cast<std::size_t>(next)].Name), name))
        return lastSection_ = next;
    return FindSectionAnew(name);
}

int TIniFile::TData::FindSectionAnew(std::string_view name) const
{
    // The last one found again, as a reader that asks a section for several keys in turn does.
    if (lastSection_ >= 0 && SameBytes(View(sections_[static_cast<std::size_t>(lastSection_)].Name), name))
        return lastSection_;
    return FindSection(name, NameHash(name));
}

int TIniFile::TData::FindSection(std::string_view name, std::uint32_t hash) const
{
    const int found = sectionIndex_.Find(name, hash, [this](int i) {
        return View(sections_[static_cast<std::size_t>(i)].Name);
    });
    if (found >= 0)
        lastSection_ = found;
    return found;
}

int TIniFile::TData::FindKey(const TSection& section, std::string_view key, std::uint32_t hash) const
{
    Q_ASSERT(!section.Pending);
    const auto keyOf = [&](int i) { return View(entries_[static_cast<std::size_t>(i)].Key); };
    if (!section.Index.Empty())
        return section.Index.Find(key, hash, keyOf);
    for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next)
        if (entries_[static_cast<std::size_t>(i)].KeyHash == hash && SameName(keyOf(i), key))
            return i;
    return -1;
}

const TIniFile::TData::TEntry* TIniFile::TData::Find(const QString& section, const QString& key) const
{
    const TUtf8 sectionName(section);
    const int s = FindSection(TrimBlanks(sectionName.View()));
    if (s < 0)
        return nullptr;
    MakeEntries(s);
    const TUtf8 keyUtf8(key);
    const std::string_view keyName = TrimBlanks(keyUtf8.View());
    const TSection& found = sections_[static_cast<std::size_t>(s)];
    if (found.Index.Empty()) {
        // Keys are nearly always read as they were written. No two keys of a section are one name,
        // so a key spelt exactly so is the one, found without hashing the name.
        for (int i = found.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next) {
            const TEntry& entry = entries_[static_cast<std::size_t>(i)];
            if (View(entry.Key) == keyName)
                return &entry;
        }
    }
    const int k = FindKey(found, keyName, NameHash(keyName));
    return k < 0 ? nullptr : &entries_[static_cast<std::size_t>(k)];
}

int TIniFile::TData::NewSection(std::uint32_t hash)
{
    const int added = static_cast<int>(sections_.size());
    sectionIndex_.Insert(hash, added);
    sections_.emplace_back();
    lastSection_ = added;
    return added;
}

int TIniFile::TData::AddSection(std::string_view name, std::uint32_t hash)
{
    const int added = NewSection(hash);
    TSection& section = sections_[static_cast<std::size_t>(added)];
    // Written in the form the file gets, so that UpdateFile copies it as it stands.
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_ += '[';
    section.Name = Append(name);
    text_ += ']';
    Append(LineEnd);
    section.Line = section.Whole = true;
    section.Text = {at, static_cast<std::uint32_t>(text_.size()) - at};
    return added;
}

int TIniFile::TData::SectionFor(std::string_view name)
{
    const int found = FindSection(name);
    return found >= 0 ? found : AddSection(name, NameHash(name));
}

void TIniFile::TData::AddEntry(TSection& section, const TEntry& entry) const
{
    const int added = static_cast<int>(entries_.size());
    entries_.push_back(entry);
    if (section.Last >= 0)
        entries_[static_cast<std::size_t>(section.Last)].Next = added;
    else
        section.First = added;
    section.Last = added;
    ++section.Count;
    if (section.Whole && entry.Line && entry.Key.At == section.Text.End())
        section.Text.Size += entry.Key.Size + 1 + entry.Value.Size + static_cast<std::uint32_t>(LineEnd.size());
    else
        section.Whole = false;
    if (!section.Index.Empty())
        section.Index.Insert(entry.KeyHash, added);
    else if (section.Count > ScannedKeys)
        for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next)
            section.Index.Insert(entries_[static_cast<std::size_t>(i)].KeyHash, i);
}

void TIniFile::TData::AddLine(TSection& section, std::string_view key, std::uint32_t hash, std::string_view raw)
{
    // A new key is written as the line the file gets, so that UpdateFile copies it as it stands.
    TEntry entry;
    entry.Key = Append(key);
    entry.KeyHash = hash;
    text_ += '=';
    entry.Value = Append(raw);
    Append(LineEnd);
    entry.Line = true;
    AddEntry(section, entry);
}

void TIniFile::TData::SetValue(int index, std::string_view key, std::uint32_t hash, std::string_view raw)
{
    MakeEntries(index);
    TSection& section = sections_[static_cast<std::size_t>(index)];
    const int found = FindKey(section, key, hash);
    if (found < 0) {
        AddLine(section, key, hash, raw);
        return;
    }
    TEntry& entry = entries_[static_cast<std::size_t>(found)];
    entry.Value = Append(raw);
    entry.Line = false;
    section.Whole = false;
}

void TIniFile::TData::SetValue(std::string_view section, std::string_view key, std::string_view raw)
{
    const std::string_view sectionName = TrimBlanks(section);
    const std::string_view keyName = TrimBlanks(key);
    if (!IsSectionName(sectionName) || !IsKeyName(keyName))
        FailWrite();
    SetValue(SectionFor(sectionName), keyName, NameHash(keyName), raw);
}

QString TIniFile::TData::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* entry = Find(section, key);
    if (!entry)
        return def;
    const std::string_view value = Unquote(View(entry->Value));
    QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    if (text.size() > MaxValueLength) {
        qsizetype cut = MaxValueLength;
        if (text[cut - 1].isHighSurrogate())
            --cut; // never leave half a character
        text.truncate(cut);
    }
    return text;
}

std::optional<int> TIniFile::TData::ReadNumber(const QString& section, const QString& key) const
{
    const TEntry* entry = Find(section, key);
    return entry ? NumberOf(View(entry->Value)) : std::nullopt;
}

void TIniFile::TData::ReadNumbers(std::string_view section, const TKeys::TList& keys, std::span<std::optional<int>> values) const
{
    Q_ASSERT(values.size() == keys.Size());
    const int s = FindSection(TrimBlanks(section));
    if (s < 0) {
        std::fill(values.begin(), values.end(), std::nullopt);
        return;
    }
    const TSection& found = sections_[static_cast<std::size_t>(s)];
    const char* const text = text_.constData();
    // Lines that begin with the keys in the order given, each with "=" right after it, are the
    // first lines of their names (no two keys are one name), whatever follows them. The walk takes
    // a body that ends with a line end: a key's start (which holds none) found before its end then
    // lies within it, and no run of digits or of a line's characters runs past it.
    if (found.Pending && keys.writable_ && keys.distinct_ && found.Body.Size > 0
        && IsLineEnd(text[found.Body.End() - 1])) {
        const char* p = text + found.Body.At;
        const char* const end = p + found.Body.Size;
        // Two words can be read from any line's start in the body when the text goes on long enough
        // after it.
        const bool byWords = keys.wordsFit_
            && static_cast<std::size_t>(text_.size()) - found.Body.End() >= sizeof(TKeys::TList::TLineStart::Words);
        // Whether every key was found in its place; the two ways of matching a line's start each
        // get a loop of their own.
        const auto walk = [&](auto byWords) {
            const TKeys::TList::TLineStart* start = keys.lineWords_.data();
            const TKeys::TList::TLineStart* const stop = start + keys.Size();
            std::optional<int>* out = values.data();
            // What stands after the body is another section's, such as a key line a later write put there.
            for (; start != stop && p < end; ++start, ++out) {
                if constexpr (byWords) {
                    if ((LoadWord(p) & start->Masks[0]) != start->Words[0]
                        || (LoadWord(p + sizeof(std::uint64_t)) & start->Masks[1]) != start->Words[1])
                        break;
                } else {
                    if (static_cast<std::size_t>(end - p) < start->Size
                        || !StartsWith(p, keys.lineStarts_[static_cast<std::size_t>(start - keys.lineWords_.data())]))
                        break;
                }
                const char* const value = p + start->Size;
                p = value;
                char c;
                while (!IsLineEnd(c = *p))
                    ++p;
                *out = NumberOf(std::string_view(value, static_cast<std::size_t>(p - value)));
                // CR LF, CR or LF. The byte after a CR is there to read: the NUL after the text, if
                // nothing else.
                p += c == '\r' && p[1] == '\n' ? 2 : 1;
            }
            return start == stop;
        };
        if (byWords ? walk(std::true_type()) : walk(std::false_type()))
            return;
    }
    MakeEntries(s);
    // The entry a writer puts next. A key spelt exactly as asked is the section's only key of that
    // name; any other is looked up as a single read would.
    int next = found.First;
    for (std::size_t k = 0; k < keys.Size(); ++k) {
        const std::string& name = keys.names_[k];
        int at = -1;
        if (next >= 0 && View(entries_[static_cast<std::size_t>(next)].Key) == name) {
            at = next;
            next = entries_[static_cast<std::size_t>(next)].Next;
        } else {
            at = FindKey(found, name, keys.hashes_[k]);
        }
        values[k] = at >= 0 ? NumberOf(View(entries_[static_cast<std::size_t>(at)].Value)) : std::nullopt;
    }
}

void TIniFile::TData::WriteIntegers(std::string_view section, const TKeys::TList& keys, std::span<const int> values)
{
    Q_ASSERT(values.size() == keys.Size());
    const std::string_view name = TrimBlanks(section);
    if (!IsSectionName(name) || !keys.writable_)
        FailWrite();
    const std::size_t count = keys.Size();
    const std::uint32_t hash = NameHash(name);
    // A new section, whose keys none can stand twice, is written whole at the text's end at once;
    // its entries are made only if it is looked at again. Such a section is looked up and entered
    // in the index in one probe.
    const bool whole = keys.distinct_ && count > 0;
    const int added = static_cast<int>(sections_.size());
    const int found = whole ? sectionIndex_.FindOrInsert(name, hash, added, [this](int i) {
        return View(sections_[static_cast<std::size_t>(i)].Name);
    }) : FindSection(name, hash);
    if (found >= 0 || !whole) {
        if (found >= 0)
            lastSection_ = found;
        const int target = found >= 0 ? found : AddSection(name, hash);
        for (std::size_t k = 0; k < count; ++k) {
            char digits[MaxIntegerDigits];
            const char* const end = PutInteger(values[k], digits);
            SetValue(target, keys.names_[k], keys.hashes_[k], std::string_view(digits, static_cast<std::size_t>(end - digits)));
        }
        return;
    }

    // Room for the longest section these keys make, cut to what is written.
    const std::size_t size = 1 + name.size() + 1 + LineEnd.size() + keys.roomForLines_;
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_.resize(text_.size() + static_cast<qsizetype>(size));
    char* const begin = text_.data() + at;
    char* out = begin;
    const auto put = [&](std::string_view s) {
        std::memcpy(out, s.data(), s.size());
        out += s.size();
    };
    *out++ = '[';
    put(name);
    *out++ = ']';
    put(LineEnd);
    const auto header = static_cast<std::uint32_t>(out - begin);
    for (std::size_t k = 0; k < count; ++k) {
        // A line start that fits two words is put as them, the bytes after it written over next.
        if (keys.wordsFit_) {
            const TKeys::TList::TLineStart& start = keys.lineWords_[k];
            std::memcpy(out, start.Words, sizeof start.Words);
            out += start.Size;
        } else {
            put(keys.lineStarts_[k]);
        }
        out = PutInteger(values[k], out);
        put(LineEnd);
    }
    const auto written = static_cast<std::uint32_t>(out - begin);
    text_.truncate(at + written);
    TSection& made = sections_.emplace_back();
    lastSection_ = added;
    made.Name = {at + 1, static_cast<std::uint32_t>(name.size())};
    made.Line = made.Whole = true;
    made.Text = {at, written};
    made.Pending = true;
    made.Body = {at + header, written - header};
    made.Count = count;
}

void TIniFile::TData::WriteString(const QString& section, const QString& key, const QString& value)
{
    const TUtf8 utf8(value);
    const std::string_view v = utf8.View();
    if (HoldsAny(v, '\n'))
        FailWrite();
    // Wrapped in quotes when reading would otherwise strip something.
    if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || IsQuoted(v)))
        SetValue(TUtf8(section).View(), TUtf8(key).View(), '"' + std::string(v) + '"');
    else
        SetValue(TUtf8(section).View(), TUtf8(key).View(), v);
}

void TIniFile::TData::WriteInteger(const QString& section, const QString& key, int value)
{
    char digits[MaxIntegerDigits];
    const char* const end = PutInteger(value, digits);
    SetValue(TUtf8(section).View(), TUtf8(key).View(), std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TIniFile::TData::Reserve(std::size_t sections, std::size_t bytes)
{
    sections_.reserve(sections_.size() + sections);
    sectionIndex_.Reserve(sections_.size() + sections);
    text_.reserve(text_.size() + static_cast<qsizetype>(bytes));
}

bool TIniFile::TData::SectionExists(const QString& section) const
{
    const TUtf8 name(section);
    const int s = FindSection(TrimBlanks(name.View()));
    if (s < 0)
        return false;
    MakeEntries(s);
    return sections_[static_cast<std::size_t>(s)].Count > 0;
}

bool TIniFile::TData::ValueExists(const QString& section, const QString& key) const
{
    return Find(section, key) != nullptr;
}

void TIniFile::TData::UpdateFile() const
{
    // Lines that stand in text_ as the file must have them are copied in runs, as long as each
    // follows the one before: a file written anew is one run, written as it stands without a
    // copy; a file read and changed is a few.
    std::string bytes;
    TSpan single; // the first run, while nothing else is in `bytes`
    bool copied = false;
    TSpan run;
    const auto flush = [&] {
        if (run.Size == 0)
            return;
        if (!copied && single.Size == 0) {
            single = run;
        } else {
            if (!copied) {
                bytes.reserve(static_cast<std::size_t>(text_.size()));
                bytes.append(View(single));
                copied = true;
            }
            bytes.append(View(run));
        }
        run = {};
    };
    const auto copy = [&](std::uint32_t at, std::uint32_t size) {
        if (run.Size == 0 || at != run.End()) {
            flush();
            run.At = at;
        }
        run.Size = at + size - run.At;
    };
    // Text made here rather than copied.
    const auto write = [&](std::string_view s) {
        flush();
        if (!copied) {
            bytes.reserve(static_cast<std::size_t>(text_.size()));
            bytes.append(View(single));
            copied = true;
        }
        bytes.append(s);
    };
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const TSection& section = sections_[s];
        if (section.Pending && !section.Whole)
            MakeEntries(static_cast<int>(s));
        if (section.Count == 0)
            continue;
        if (section.Whole) {
            copy(section.Text.At, section.Text.Size);
            continue;
        }
        if (section.Line) {
            copy(section.Name.At - 1, section.Name.Size + 2 + static_cast<std::uint32_t>(LineEnd.size()));
        } else {
            write("[");
            write(View(section.Name));
            write("]");
            write(LineEnd);
        }
        for (int i = section.First; i >= 0; i = entries_[static_cast<std::size_t>(i)].Next) {
            const TEntry& entry = entries_[static_cast<std::size_t>(i)];
            if (entry.Line) {
                copy(entry.Key.At, entry.Key.Size + 1 + entry.Value.Size + static_cast<std::uint32_t>(LineEnd.size()));
            } else {
                write(View(entry.Key));
                write("=");
                write(View(entry.Value));
                write(LineEnd);
            }
        }
    }
    flush();
    const std::string_view file = copied ? std::string_view(bytes) : View(single);

    WriteWholeFile(fileName_, QByteArrayView(file.data(), static_cast<qsizetype>(file.size())));
}

void TIniFile::TData::FailWrite() const
{
    throw Exception(QStringLiteral("Не удалось записать файл %1: в имени или значении есть знак, которого файл "
                                   "не может хранить")
                        .arg(fileName_));
}

TIniFile::TIniFile()
    : d_(std::make_unique<TData>(QString()))
{
}

TIniFile::TIniFile(const QString& fileName)
    : d_(std::make_unique<TData>(fileName))
{
    d_->Read();
}

TIniFile TIniFile::Create(const QString& fileName)
{
    TIniFile ini;
    ini.d_->fileName_ = fileName;
    return ini;
}

TIniFile::TIniFile(const TIniFile& other)
    : d_(std::make_unique<TData>(*other.d_))
{
}

TIniFile& TIniFile::operator=(const TIniFile& other)
{
    if (this != &other)
        d_ = std::make_unique<TData>(*other.d_);
    return *this;
}

TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;
TIniFile::~TIniFile() = default;

const QString& TIniFile::FileName() const
{
    return d_->fileName_;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return d_->ReadString(section, key, def);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return ReadNumber(section, key).value_or(def);
}

std::optional<int> TIniFile::ReadNumber(const QString& section, const QString& key) const
{
    return d_->ReadNumber(section, key);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    d_->WriteString(section, key, value);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    d_->WriteInteger(section, key, value);
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

void TIniFile::ReadNumbers(std::string_view section, const TKeys& keys, std::span<std::optional<int>> values) const
{
    d_->ReadNumbers(section, *keys.list_, values);
}

void TIniFile::WriteIntegers(std::string_view section, const TKeys& keys, std::span<const int> values)
{
    d_->WriteIntegers(section, *keys.list_, values);
}

void TIniFile::Reserve(std::size_t sections, std::size_t bytes)
{
    d_->Reserve(sections, bytes);
}

bool TIniFile::SectionExists(const QString& section) const
{
    return d_->SectionExists(section);
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return d_->ValueExists(section, key);
}

void TIniFile::UpdateFile() const
{
    d_->UpdateFile();
}
