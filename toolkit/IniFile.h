#pragma once

#include <QByteArray>
#include <QStringView>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An INI file held in memory: read once when the object is made, written whole by UpdateFile().
//
// File form written: "[Section]" lines and "key=value" lines without blanks around "=", CR LF
// line ends, UTF-8 without a byte order mark; sections and keys in the order of their first
// write (writing an existing key replaces its value where it stands). Integers are decimal with
// a minus sign when negative, booleans "0" and "1". A value that would not read back as written
// (blanks at either end, or double quotes at both ends) is written inside double quotes.
//
// File form read: text as DecodeExternalText gives it (UTF-8, else Windows-1251), up to the
// first NUL; CR, LF or CR LF line ends; section and key names without regard to letter case,
// blanks around names and around "=" ignored; blank lines, lines starting with ";" and lines
// without "=" ignored, as are keys before the first section. A key given twice in a section
// keeps its first value; a section given twice adds its new keys to the first one. Comments and
// ignored lines are not kept: UpdateFile() writes the sections and keys only.
class TIniFile {
public:
    // The longest value ReadString gives; longer values are cut.
    static constexpr int MaxValueLength = 1023;

    // Loads the file; a missing file gives an empty one. Throws Exception "Cannot open file
    // <name>" when the file exists but cannot be read, EFileTooLarge (toolkit/TextFile.h) when
    // it is bigger than MaxExternalFileSize.
    explicit TIniFile(const QString& fileName);

    // An empty object for the file, which its UpdateFile() replaces whole: nothing of an old
    // file of that name survives the save.
    static TIniFile Create(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // The value without blanks (spaces, tabs) at either end and, when it is wrapped in double
    // quotes, without them; at most MaxValueLength characters. `def` when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Blanks, then an optional sign and decimal digits, or hexadecimal digits after "$", "0x" or
    // "0X", then blanks. A missing key, any other form, or a value outside the range of a
    // 32-bit signed integer gives `def`.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // The number ReadInteger would give; nothing when the key is missing or holds no number.
    std::optional<int> ReadNumber(const QString& section, const QString& key) const;
    // True when ReadInteger with the default 0 or 1 gives anything but 0.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Writes change the object only; UpdateFile() puts them into the file. A name or value that
    // the file cannot hold (a line break or NUL in either, an empty name, "=" in a key, "]" in a
    // section name, a key starting with ";" or "[") throws Exception "Не удалось записать файл
    // <name>: ...".
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // A list of key names made once and used on many sections, as a saved game's thousands of
    // piece sections all hold the same keys: the names are converted, checked and hashed here
    // rather than on every use.
    class TKeys {
    public:
        TKeys(std::initializer_list<QStringView> names);
        std::size_t Size() const { return names_.size(); }

    private:
        friend class TIniFile;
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
    // As ReadNumber for every key in turn; `values` holds one place per key. The section name is
    // UTF-8. Keys standing in the order given, spelt as given, are read in one walk over the
    // section; any other file is read as the single reads would read it.
    void ReadNumbers(std::string_view section, const TKeys& keys, std::span<std::optional<int>> values) const;
    // As WriteInteger for every key in turn, with the value at the same place of `values`.
    void WriteIntegers(std::string_view section, const TKeys& keys, std::span<const int> values);

    // Room for this many more sections and bytes of text, for a writer that knows how much it
    // is about to write: a game of thousands of sections is then written without growing.
    void Reserve(std::size_t sections, std::size_t bytes);

    // A section exists when it holds at least one key.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Writes the whole file through WriteWholeFile (toolkit/WholeFile.h), so that a failed save
    // leaves the old file as it was. Throws EWriteFailed on any failure.
    void UpdateFile() const;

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

    TIniFile() = default;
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

    QString fileName_;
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
