#pragma once

#include <QByteArray>
#include <QStringView>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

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
    class TData;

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

    const QString& FileName() const;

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
        std::size_t Size() const;
        // The names as the file holds them, made once and shared by every copy.
        struct TList;

    private:
        friend class TIniFile;
        std::shared_ptr<const TList> list_;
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

    TIniFile(const TIniFile& other);
    TIniFile& operator=(const TIniFile& other);
    TIniFile(TIniFile&&) noexcept;
    TIniFile& operator=(TIniFile&&) noexcept;
    ~TIniFile();

private:
    // The text and the indexes that find names in it, made for reading and writing games of
    // thousands of sections fast (toolkit/IniFile.cpp).
    TIniFile();
    std::unique_ptr<TData> d_;
};
