/*
 * Checks how TIniFile reads, changes and writes its files, from single values to whole lists of
 * keys, on files in a temporary folder that each test gets anew. A test loads given bytes or
 * creates an empty object, changes it and calls UpdateFile before it compares the bytes on disk.
 * Reads and writes of key lists are held against the single ones, and reads of randomly damaged
 * files against TReferenceIni. A section can be in two states, text as read or taken apart by
 * single reads, so the order of list reads and single reads within a test matters.
 */
#include "toolkit/IniFile.h"

#include "toolkit/Errors.h"
#include "toolkit/TextFile.h"
#include "unit/ExampleGame.h"
#include "unit/FileMutations.h"
#include "unit/ReferenceIni.h"
#include "unit/Thrown.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <vector>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// What a write says of a name or value the file cannot hold.
QString CannotHold(const QString& path)
{
    // The tests compare whole messages, so this text must agree word for word with what a refused
    // write says, path included.
    return u"Не удалось записать файл "_s + path + u": в имени или значении есть знак, которого файл не может хранить"_s;
}

// QTemporaryDir removes its folder with everything in it when the fixture goes, so no test sees
// the files of another.
class IniFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, which would otherwise build its
    // paths on a folder that is not there.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name = QStringLiteral("game.puz")) const { return dir_.filePath(name); }
    // Each call writes the same game.puz, so a second Load in a test replaces the file of the
    // first, and UpdateFile on the returned object writes to Path().
    TIniFile Load(const QByteArray& bytes)
    {
        WriteAll(Path(), bytes);
        return TIniFile(Path());
    }

    QTemporaryDir dir_;
};

// A 2 x 2 game: [Game] and four piece sections, as the save command writes them.
struct TPieceRecord {
    // parent is a flag and is written with WriteBool; x and y go to the keys Left and Top.
    int parent, top, right, bottom, left, x, y, orientation;
};
// The same numbers as sections [0] to [3] of ExampleFile. Change both together, since the bytes
// written from here are compared with that file.
constexpr TPieceRecord ExamplePieces[] = {
    {1, 0, 2, -1, 0, 192, 122, 0},
    {0, -2, 0, 0, 3, 37, 140, 1},
    {1, 0, 0, 1, -4, 260, 180, 2},
    {0, 0, 0, 4, -3, 12, 15, 3},
};

// Sections and keys stand in the file in the order they are first written, so the order of these
// calls is the order of the lines in ExampleFile. Moving one breaks the byte comparison.
void WriteExample(TIniFile& ini)
{
    ini.WriteString(u"Game"_s, u"Image"_s, u"C:\\Pictures\\Lake.bmp"_s);
    ini.WriteInteger(u"Game"_s, u"Level"_s, 0);
    ini.WriteBool(u"Game"_s, u"Spilled"_s, true);
    ini.WriteInteger(u"Game"_s, u"Count"_s, 4);
    ini.WriteInteger(u"Game"_s, u"Left offset"_s, 202);
    ini.WriteInteger(u"Game"_s, u"Right offset"_s, 132);
    for (int i = 0; i < 4; ++i) {
        const QString s = QString::number(i);
        const TPieceRecord& p = ExamplePieces[i];
        // A boolean is stored as 1 or 0, so piece 0 gets Parent=1 and piece 1 gets Parent=0.
        ini.WriteBool(s, u"Parent"_s, p.parent != 0);
        ini.WriteInteger(s, u"Petal top"_s, p.top);
        ini.WriteInteger(s, u"Petal right"_s, p.right);
        ini.WriteInteger(s, u"Petal bottom"_s, p.bottom);
        ini.WriteInteger(s, u"Petal left"_s, p.left);
        ini.WriteInteger(s, u"Left"_s, p.x);
        ini.WriteInteger(s, u"Top"_s, p.y);
        ini.WriteInteger(s, u"Orientation"_s, p.orientation);
    }
}

} // namespace

TEST_F(IniFileTest, WritesTheSavedGameExactly)
{
    TIniFile ini = TIniFile::Create(Path());
    WriteExample(ini);
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(Path()), QByteArray(ExampleFile));

    // A new object, so the values below come from the file and not from what ini still holds.
    const TIniFile back(Path());
    EXPECT_EQ(back.ReadString(u"Game"_s, u"Image"_s, {}), u"C:\\Pictures\\Lake.bmp"_s);
    EXPECT_TRUE(back.ReadBool(u"Game"_s, u"Spilled"_s, false));
    EXPECT_EQ(back.ReadInteger(u"Game"_s, u"Right offset"_s, 0), 132);
    for (int i = 0; i < 4; ++i) {
        const QString s = QString::number(i);
        // No piece holds 99, so a key that was not found cannot pass for a right value.
        EXPECT_EQ(back.ReadInteger(s, u"Petal left"_s, 99), ExamplePieces[i].left) << i;
        EXPECT_EQ(back.ReadInteger(s, u"Orientation"_s, 99), ExamplePieces[i].orientation) << i;
    }
}

// Level is written as 1 and then as -2 under other letter case: the line keeps its place and its
// first spelling, and only the value changes. Count is written after section 0 was begun and still
// goes to the end of [Game].
TEST_F(IniFileTest, RewritingAKeyReplacesItsValueInPlace)
{
    TIniFile ini = TIniFile::Create(Path());
    ini.WriteInteger(u"Game"_s, u"Level"_s, 1);
    ini.WriteInteger(u"0"_s, u"Left"_s, 5);
    ini.WriteInteger(u"Game"_s, u"Count"_s, 1);
    ini.WriteInteger(u"game"_s, u"LEVEL"_s, -2); // same key in other letter case
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(Path()), QByteArray("[Game]\r\nLevel=-2\r\nCount=1\r\n[0]\r\nLeft=5\r\n"));
}

// A number may have blanks around it, and is either decimal digits with at most one sign or hex
// digits after $ or 0x without a sign. What does not fit an int is refused, not wrapped: $7FFFFFFF
// is INT_MAX, while $80000000 is one more and gives the default instead of INT_MIN.
TEST_F(IniFileTest, ReadsTheIntegerSyntax)
{
    struct Case {
        const char* value;
        int expected; // Default is the default passed
    };
    // No row may hold a real 77: an expected value equal to Default is taken below to mean that
    // the text is no number.
    constexpr int Default = 77;
    const Case cases[] = {
        {"12", 12},           {" 12", 12},          {"12 ", 12},         {"\t-7", -7},
        {"+3", 3},            {"007", 7},           {"-0", 0},           {"$1F", 31},
        {"0x1f", 31},         {"0X10", 16},         {"$7FFFFFFF", INT_MAX},
        {"-2147483648", INT_MIN},                   {"2147483647", INT_MAX},
        {"\"42\"", 42},
        {"12abc", Default},   {"", Default},        {"abc", Default},    {"1 2", Default},
        {"- 7", Default},     {"--7", Default},     {"+", Default},      {"-$1F", Default},
        {"$", Default},       {"0x", Default},      {"$1G", Default},    {"0x-1", Default},
        {"1.5", Default},     {"99999999999", Default},                  {"2147483648", Default},
        {"-2147483649", Default},                   {"$80000000", Default},
        {"0x100000000", Default},
    };
    QByteArray file = "[S]\r\n";
    // Row i becomes the key Ki, so the first row is the line K0=12 and one file serves all the
    // rows.
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].value + "\r\n";
    const TIniFile ini = Load(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ini.ReadInteger(u"S"_s, u"K"_s + QString::number(i), Default), cases[i].expected)
            << "value [" << cases[i].value << "]";
        // ReadNumber must give nothing for just those values where ReadInteger falls back to its
        // default.
        const std::optional<int> number = cases[i].expected == Default ? std::nullopt : std::optional(cases[i].expected);
        EXPECT_EQ(ini.ReadNumber(u"S"_s, u"K"_s + QString::number(i)), number) << "value [" << cases[i].value << "]";
    }
    // A missing key and a missing section end like an unreadable value: in the default, or in no
    // number.
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Missing"_s, Default), Default);
    EXPECT_EQ(ini.ReadInteger(u"Missing"_s, u"K0"_s, Default), Default);
    EXPECT_EQ(ini.ReadNumber(u"S"_s, u"Missing"_s), std::nullopt);
}

// Any number other than 0 is true, so 2 and -1 are. A value that is no number, such as yes, gives
// the default just as a missing key does.
TEST_F(IniFileTest, ReadsBooleansAsIntegers)
{
    const TIniFile ini = Load("[S]\nZero=0\nOne=1\nTwo=2\nMinus=-1\nHex=$0\nWord=yes\n");
    struct Case {
        const char* key;
        bool def;
        bool expected;
    };
    // Rows with a number pass the default opposite to the right answer, so falling back to it
    // would show. Word and None are asked with both defaults, as there the answer has to follow
    // the default.
    const Case cases[] = {
        {"Zero", true, false}, {"One", false, true},  {"Two", false, true},
        {"Minus", false, true}, {"Hex", true, false},  {"Word", true, true},
        {"Word", false, false}, {"None", true, true},  {"None", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadBool(u"S"_s, QString::fromLatin1(c.key), c.def), c.expected) << c.key << " " << c.def;
}

TEST_F(IniFileTest, ToleratesHandWrittenFiles)
{
    const TIniFile ini = Load(
        "Orphan=1\r\n"              // before any section: ignored
        "  [ game ]  \r\n"
        "; Level=9\r\n"
        "   ;Count=9\r\n"
        "  Image =  C:\\a b.bmp  \r\n"
        "LEVEL=2\r\n"
        "\r\n"
        "\t\r\n"
        "no equals sign\r\n"
        "Level=1\r\n"               // duplicate key: the first one counts
        "=nameless\r\n"
        "Quoted=\" spaced \"\r\n"
        "[Other]\r\n"
        "Count=5\r\n"
        "[GAME]\r\n"                 // the same section again adds its new keys
        "level=0\r\n"
        "Spilled = 1\r\n"
        "[Empty]\r\n");
    // Names match without regard to letter case or to blanks around them, in the file as in the
    // call: the section stands as [ game ], and the second read asks for image with a blank on
    // either side.
    EXPECT_EQ(ini.ReadString(u"Game"_s, u"Image"_s, {}), u"C:\\a b.bmp"_s);
    EXPECT_EQ(ini.ReadString(u"GAME"_s, u" image "_s, {}), u"C:\\a b.bmp"_s);
    // LEVEL=2 comes first, so neither the later Level=1 nor level=0 under the reopened [GAME]
    // counts. Spilled is new there and is added.
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Level"_s, 99), 2);
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Spilled"_s, 99), 1);
    // The quotes go, but the blanks they enclose stay. Without quotes they would be trimmed, as
    // with Image above.
    EXPECT_EQ(ini.ReadString(u"Game"_s, u"Quoted"_s, {}), u" spaced "_s);
    EXPECT_EQ(ini.ReadInteger(u"other"_s, u"count"_s, 99), 5);
    // Under [game] Count stands only in a comment, and the real one belongs to [Other], so the
    // default has to come back.
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Count"_s, 99), 99);
    // A line before the first section, a line without an equals sign and a line starting with a
    // semicolon leave no key behind, not even under their own text.
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"Orphan"_s));
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"no equals sign"_s));
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"; Level"_s));
    EXPECT_TRUE(ini.ValueExists(u"Game"_s, u"Image"_s));
    EXPECT_TRUE(ini.SectionExists(u"game"_s));
    EXPECT_FALSE(ini.SectionExists(u"Empty"_s)); // a section without keys does not count
    EXPECT_FALSE(ini.SectionExists(u"Missing"_s));
}

// Section lines as a writer gives them and in every other form name the same sections, and a
// file read and written again keeps the sections' lines only where they stood as written.
TEST_F(IniFileTest, ReadsSectionLinesInEveryForm)
{
    // k is what the key k must give when asked of section; written is the file after an UpdateFile
    // with no change made.
    struct Case {
        const char* what;
        QByteArray file;
        QString section;
        int k;
        QByteArray written;
    };
    // In the row given twice, the second [ИГРА] adds j=3 at the end of the first section, and its
    // k=4 is dropped because k=1 came first. In the last row [A] has no keys, so its line is not
    // written back.
    const Case cases[] = {
        {"as written", "[A]\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"asked in other letter case", "[Abc]\r\nk=1\r\n", u"aBC"_s, 1, "[Abc]\r\nk=1\r\n"},
        {"blanks inside the brackets", "[ A\t]\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"blanks before the bracket", " [A]\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"text after the bracket", "[A] x\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"the first closing bracket ends the name", "[A]]\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"no closing bracket", "[A\r\nk=1\r\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"LF line ends", "[A]\nk=1\n", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"CR line ends", "[A]\rk=1\r", u"A"_s, 1, "[A]\r\nk=1\r\n"},
        {"a name of other letters", "[Игра]\r\nk=1\r\n", u"иГРА"_s, 1, "[Игра]\r\nk=1\r\n"},
        {"given twice in other letter case", "[Игра]\r\nk=1\r\n[B]\r\nk=2\r\n[ИГРА]\r\nj=3\r\nk=4\r\n", u"игра"_s, 1,
         "[Игра]\r\nk=1\r\nj=3\r\n[B]\r\nk=2\r\n"},
        {"a section line at the very end", "[B]\r\nk=2\r\n[A]", u"B"_s, 2, "[B]\r\nk=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile ini = Load(c.file);
        EXPECT_EQ(ini.ReadInteger(c.section, u"k"_s, 0), c.k);
        // Nothing was changed, yet the file must come out in the written form: a bare name in
        // brackets and CR LF after every line.
        ini.UpdateFile();
        EXPECT_EQ(ReadAll(Path()), c.written);
    }
}

TEST_F(IniFileTest, AcceptsEveryKindOfLineEnd)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const QByteArray e(end);
        // The last line has no line end, so Top=8 must be read up to the end of the file.
        const TIniFile ini = Load("[Game]" + e + "Count=4" + e + "[0]" + e + "Left=-3" + e + "Top=8");
        // The line end is given in hex, as it would not be visible in a message: 0d0a, 0a or 0d.
        EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Count"_s, 0), 4) << e.toHex().constData();
        EXPECT_EQ(ini.ReadInteger(u"0"_s, u"Left"_s, 0), -3) << e.toHex().constData();
        EXPECT_EQ(ini.ReadInteger(u"0"_s, u"Top"_s, 0), 8) << e.toHex().constData();
    }
}

TEST_F(IniFileTest, DecodesWindows1251AndUtf8Files)
{
    const QString path = u"C:\\Картинки\\Озеро.bmp"_s;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first row holds the path with one byte a letter. Its byte CA followed by E0 cannot occur
    // in UTF-8, so the two encodings can be told apart by the bytes alone. In the third row the
    // byte order mark must not hide the bracket that opens the first section line.
    const Case cases[] = {
        {"cp1251", "[Game]\r\nImage=C:\\\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE8\\\xCE\xE7\xE5\xF0\xEE.bmp\r\n"},
        {"utf8", "[Game]\r\nImage=" + path.toUtf8() + "\r\n"},
        {"utf8 with bom", "\xEF\xBB\xBF[Game]\r\nImage=" + path.toUtf8() + "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.bytes).ReadString(u"Game"_s, u"Image"_s, {}), path) << c.name;

    // Written back as UTF-8 without a byte order mark.
    TIniFile ini = TIniFile::Create(Path(u"utf8.puz"_s));
    ini.WriteString(u"Game"_s, u"Image"_s, path);
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(Path(u"utf8.puz"_s)), "[Game]\r\nImage=" + path.toUtf8() + "\r\n");
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    // Reading trims blanks and takes off a pair of quotes, so a value with either at its ends
    // survives only if the write protects it. Stored bare, the value " leading" would lose its
    // blank and "\"quoted\"" its quotes. Equals signs, semicolons and brackets inside a value have
    // no meaning of their own.
    const QString values[] = {
        u""_s, u"plain"_s, u" leading"_s, u"trailing\t"_s, u"\"quoted\""_s, u"\""_s, u"\"half"_s,
        u"\"\""_s, u"a=b;c[d]"_s, u"Пруд 🦆"_s,
    };
    TIniFile ini = TIniFile::Create(Path());
    for (int i = 0; i < int(std::size(values)); ++i)
        ini.WriteString(u"S"_s, QString::number(i), values[i]);
    ini.UpdateFile();
    const TIniFile back(Path());
    for (int i = 0; i < int(std::size(values)); ++i) {
        // ini answers from what was written to it, back from the file, and both must agree. No
        // value is a question mark, so a missing key differs from the empty first value.
        EXPECT_EQ(ini.ReadString(u"S"_s, QString::number(i), u"?"_s), values[i]) << i;
        EXPECT_EQ(back.ReadString(u"S"_s, QString::number(i), u"?"_s), values[i]) << i;
    }
}

TEST_F(IniFileTest, CutsLongValues)
{
    // The length has to stay above MaxValueLength, or nothing would be cut. The surplus is dropped
    // without an error, and the first MaxValueLength characters remain.
    const QByteArray longValue(3000, 'x');
    const TIniFile ini = Load("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(ini.ReadString(u"S"_s, u"K"_s, {}), QString(TIniFile::MaxValueLength, u'x'));
}

TEST_F(IniFileTest, RefusesNamesAndValuesTheFileCannotHold)
{
    const QString expected = CannotHold(Path());
    struct Case {
        const char* name;
        QString section, key, value;
    };
    // Written out, such names and values would read back as something else: a line break starts a
    // new line, an equals sign in a key ends the key early, a leading semicolon makes a comment, a
    // leading bracket makes a section line, and a closing bracket cuts the section name short.
    const Case cases[] = {
        {"line break in value", u"Game"_s, u"Image"_s, u"/tmp/a\nb.bmp"_s},
        {"CR in value", u"Game"_s, u"Image"_s, u"a\rb"_s},
        {"NUL in value", u"Game"_s, u"Image"_s, QString(u"a\0b"_s)},
        {"line break in key", u"Game"_s, u"Im\nage"_s, u"x"_s},
        {"equals sign in key", u"Game"_s, u"a=b"_s, u"x"_s},
        {"comment key", u"Game"_s, u";a"_s, u"x"_s},
        {"section-like key", u"Game"_s, u"[a"_s, u"x"_s},
        {"empty key", u"Game"_s, u" "_s, u"x"_s},
        {"bracket in section", u"Ga]me"_s, u"a"_s, u"x"_s},
        {"empty section", u""_s, u"a"_s, u"x"_s},
    };
    for (const Case& c : cases) {
        // A new object for each row, so nothing left by an earlier row can decide whether a key
        // exists.
        TIniFile ini = TIniFile::Create(Path());
        // The write itself must report the error. UpdateFile is never reached here.
        EXPECT_EQ(MessageOf([&] { ini.WriteString(c.section, c.key, c.value); }), expected) << c.name;
        // The refused write must leave no trace in the object, or a later save would carry it into
        // the file.
        EXPECT_FALSE(ini.ValueExists(c.section, c.key)) << c.name;
    }
}

TEST_F(IniFileTest, ReportsTargetsThatCannotBeWritten)
{
    const QString inMissingFolder = Path(u"no such folder/game.puz"_s);
    const QString folderAsFile = Path(u"taken.puz"_s);
    // A folder under the file's own name lets the temporary file be made and fails only when it is
    // to replace the old one. The missing folder fails earlier, when the temporary file is
    // created, so the two rows cover both ends of a save.
    ASSERT_TRUE(QDir().mkdir(folderAsFile));
    const struct {
        QString path;
        QString what;
    } cases[] = {
        {inMissingFolder, u"в папке "_s + QFileInfo(inMissingFolder).absolutePath()
                              + u" не создаётся временный файл (папка не существует)"_s},
        {folderAsFile, u"старый файл не заменяется новым (на месте файла папка)"_s},
    };
    for (const auto& c : cases) {
        TIniFile ini = TIniFile::Create(c.path);
        WriteExample(ini);
        // The message is built from the path, the step that failed and, in brackets, the reason.
        EXPECT_EQ(MessageOf([&] { ini.UpdateFile(); }), u"Не удалось записать файл "_s + c.path + u": "_s + c.what);
    }
    // The folder in the file's place must survive the failed save, and the listing must show no
    // file beside it.
    EXPECT_TRUE(QFileInfo(folderAsFile).isDir());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList());
}

// The old file must survive a save that fails half-way through writing. Tests run as root, so
// permissions cannot make the write fail; a file size limit can.
TEST_F(IniFileTest, FailedSaveLeavesTheOldFileUntouched)
{
    WriteAll(Path(), ExampleFile);
    TIniFile ini = TIniFile::Create(Path());
    // The sections must come to more than the 4096 bytes allowed below. Even the shortest takes 18
    // bytes, 5 for [0] and 13 for Petal top=0 with their line ends, so 2304 of them pass 41000.
    for (int i = 0; i < 2304; ++i)
        ini.WriteInteger(QString::number(i), u"Petal top"_s, i);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit, while a
    // lowered hard limit could not be raised without privileges.
    limited.rlim_cur = 4096;
    // A write past the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and UpdateFile can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The message is kept and compared only after the limit and the signal handler are back. Both
    // hold for the whole process, so test output going to a file could fail under them too.
    const QString message = MessageOf([&] { ini.UpdateFile(); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, u"Не удалось записать файл "_s + Path() + u": запись прервалась (файл слишком велик)"_s);
    EXPECT_EQ(ReadAll(Path()), QByteArray(ExampleFile));
    // Hidden files are listed as well, so a temporary file left behind under a name with a leading
    // dot would show.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"game.puz"_s});
}

TEST_F(IniFileTest, SavingOverAnOldFileLeavesNothingOfIt)
{
    // Create does not read the file that is already there: the object starts without sections, and
    // UpdateFile replaces the file as a whole. Image, Top, [1] to [3] and [Extra] must all be
    // gone, although [Game] and [0] are written again.
    WriteAll(Path(), QByteArray(ExampleFile) + "[Extra]\r\nKey=1\r\n");
    TIniFile ini = TIniFile::Create(Path());
    EXPECT_FALSE(ini.SectionExists(u"Game"_s));
    ini.WriteInteger(u"Game"_s, u"Count"_s, 1);
    ini.WriteInteger(u"0"_s, u"Left"_s, 7);
    ini.UpdateFile();

    EXPECT_EQ(ReadAll(Path()), QByteArray("[Game]\r\nCount=1\r\n[0]\r\nLeft=7\r\n"));
    const TIniFile back(Path());
    EXPECT_FALSE(back.ValueExists(u"Game"_s, u"Image"_s));
    EXPECT_FALSE(back.ValueExists(u"0"_s, u"Top"_s));
    for (const QString& gone : {u"1"_s, u"2"_s, u"3"_s, u"Extra"_s})
        EXPECT_FALSE(back.SectionExists(gone)) << gone.toStdString();
}

TEST_F(IniFileTest, LoadedFileKeepsItsKeysWhenUpdated)
{
    // The value is found under count and replaced, while the key keeps the spelling Count and its
    // place before Level. The blanks around the equals sign go with the old value, the comment is
    // not kept, and the new section goes to the end.
    TIniFile ini = Load("[Game]\nCount = 4\nLevel=2\n; note\n");
    ini.WriteInteger(u"Game"_s, u"count"_s, 5);
    ini.WriteInteger(u"New"_s, u"Key"_s, 1);
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(Path()), QByteArray("[Game]\r\nCount=5\r\nLevel=2\r\n[New]\r\nKey=1\r\n"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndUnreadableFileIsAnError)
{
    // A file that does not exist is no error: it has no sections, and reads give their defaults.
    const TIniFile missing(Path(u"none.puz"_s));
    EXPECT_FALSE(missing.SectionExists(u"Game"_s));
    EXPECT_EQ(missing.ReadInteger(u"Game"_s, u"Level"_s, 2), 2);
    EXPECT_FALSE(QFile::exists(Path(u"none.puz"_s))); // reading creates nothing

    const QString folder = Path(u"folder.puz"_s);
    // A folder under that name exists but cannot be opened as a file. Unlike a file without read
    // permission, it also fails for root.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(MessageOf([&] { TIniFile ini(folder); }), u"Cannot open file "_s + folder);
}

TEST_F(IniFileTest, RefusesAFileAboveTheSizeLimit)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 17 is 8 bytes for the section line and 9 for Count=4. The file starts as a valid game, so
    // its size is what must get it refused.
    ASSERT_EQ(file.write("[Game]\r\nCount=4\r\n"), 17);
    // 50 MiB has to stay above the size limit of the reader. If that limit is raised past it, this
    // number must grow too.
    ASSERT_TRUE(file.resize(50 * 1024 * 1024)); // sparse
    file.close();
    const QString message = MessageOf<EFileTooLarge>([&] { TIniFile ini(Path()); });
    EXPECT_TRUE(message.contains(Path())) << message.toStdString();
}

TEST_F(IniFileTest, HoldsALargeGame)
{
    constexpr int Pieces = 2304;
    TIniFile ini = TIniFile::Create(Path());
    ini.WriteInteger(u"Game"_s, u"Count"_s, Pieces);
    for (int i = 0; i < Pieces; ++i) {
        const QString s = QString::number(i);
        // A value is i * 8 plus the length of its key, so in piece 2 Petal bottom is 16 + 12 = 28
        // and Top is 16 + 3 = 19. A value that landed under the wrong key or piece of the two read
        // back is thus noticed.
        for (const QString& key : {u"Parent"_s, u"Petal top"_s, u"Petal right"_s, u"Petal bottom"_s,
                                   u"Petal left"_s, u"Left"_s, u"Top"_s, u"Orientation"_s})
            ini.WriteInteger(s, key, i * 8 + int(key.size()));
    }
    ini.UpdateFile();

    const TIniFile back(Path());
    EXPECT_EQ(back.ReadInteger(u"Game"_s, u"Count"_s, 0), Pieces);
    // Wrong values are counted and checked once, so a broken reader gives one failure instead of
    // thousands.
    int wrong = 0;
    for (int i = 0; i < Pieces; ++i) {
        const QString s = QString::number(i);
        wrong += back.ReadInteger(s, u"Petal bottom"_s, -1) != i * 8 + 12;
        wrong += back.ReadInteger(s, u"Top"_s, -1) != i * 8 + 3;
    }
    EXPECT_EQ(wrong, 0);
    // The sections run from 0 to 2303, so the one named by the count itself must not exist.
    EXPECT_FALSE(back.SectionExists(QString::number(Pieces)));
}

namespace {

// The order fixes the meaning of every list of values below: slot 0 is Parent, slot 6 is Top, slot
// 7 is Orientation. It is also the order of the lines in a written piece section.
const TIniFile::TKeys PieceKeys {u"Parent", u"Petal top", u"Petal right", u"Petal bottom",
                                 u"Petal left", u"Left", u"Top", u"Orientation"};

// Shares its name with the ReadAll that takes a path and gives a file's bytes; the arguments
// decide which is called.
std::vector<std::optional<int>> ReadAll(const TIniFile& ini, std::string_view section)
{
    // ReadNumbers writes into slots it is given, so there must be one for each key before the
    // call. Each starts empty, and a key that is missing or no number must end empty.
    std::vector<std::optional<int>> values(PieceKeys.Size());
    ini.ReadNumbers(section, PieceKeys, values);
    return values;
}

// The names must stay those of PieceKeys in the same order, or the results of the two ways of
// reading no longer line up slot by slot.
std::vector<std::optional<int>> ReadOneByOne(const TIniFile& ini, const QString& section)
{
    std::vector<std::optional<int>> values;
    for (const QString& key : {u"Parent"_s, u"Petal top"_s, u"Petal right"_s, u"Petal bottom"_s, u"Petal left"_s,
                              u"Left"_s, u"Top"_s, u"Orientation"_s})
        values.push_back(ini.ReadNumber(section, key));
    return values;
}

} // namespace

// A piece section is read in one walk when it stands as written; any other form must give what
// single reads give.
TEST_F(IniFileTest, ReadsAListOfKeysAsSingleReadsWould)
{
    const std::optional<int> none;
    using Values = std::vector<std::optional<int>>;
    // Piece 0 of ExampleFile in the order of PieceKeys: Parent 1, the four petals, Left 192, Top
    // 122, Orientation 0.
    const Values written {1, 0, 2, -1, 0, 192, 122, 0};
    struct Case {
        const char* what;
        QByteArray section; // the lines of section [0]
        Values expected;
    };
    const QByteArray plain = "Parent=1\r\nPetal top=0\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
                             "Left=192\r\nTop=122\r\nOrientation=0\r\n";
    // lf and cr hold the same lines as plain, with each CR LF pair cut down to one byte.
    QByteArray lf = plain, cr = plain;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    // Parentage=7 must not answer for Parent, so a match has to reach the equals sign. 2147483648
    // is one above INT_MAX and gives nothing, while -2147483648 is INT_MIN and counts. A sign
    // without digits or after them makes no number, but leading zeros do no harm: 0000000012 is 12
    // despite its ten digits. In the last row the blank before [9] does not hide the section line,
    // so Orientation=3 belongs to section 9 and slot 7 stays empty.
    const Case cases[] = {
        {"as written", plain, written},
        {"LF line ends", lf, written},
        {"CR line ends", cr, written},
        {"no line end at the end", plain.chopped(2), written},
        {"keys in another order", "Orientation=0\r\nTop=122\r\nLeft=192\r\nPetal left=0\r\nPetal bottom=-1\r\n"
                                  "Petal right=2\r\nPetal top=0\r\nParent=1\r\n", written},
        {"other letter case", "PARENT=1\r\npetal top=0\r\nPetal Right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
                              "left=192\r\nTop=122\r\nOrientation=0\r\n", written},
        {"blanks around names and values", " Parent = 1\r\nPetal top =0\r\nPetal right= 2\r\nPetal bottom=-1 \r\n"
                                           "\tPetal left=0\r\nLeft=192\r\nTop=122\r\nOrientation=0\r\n", written},
        {"quoted values", "Parent=\"1\"\r\nPetal top=0\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
                          "Left=\"192\"\r\nTop=122\r\nOrientation=0\r\n", written},
        {"missing keys", "Parent=1\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\nTop=122\r\n",
         {1, none, 2, -1, 0, none, 122, none}},
        {"a value that is no number", "Parent=1\r\nPetal top=x\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
                                      "Left=192\r\nTop=122\r\nOrientation=0\r\n", {1, none, 2, -1, 0, 192, 122, 0}},
        {"a key given twice keeps its first value", "Parent=1\r\nParent=0\r\nPetal top=0\r\nPetal right=2\r\n"
                                                     "Petal bottom=-1\r\nPetal left=0\r\nLeft=192\r\nTop=122\r\n"
                                                     "Orientation=0\r\n", written},
        {"a key given twice later", plain + "Left=5\r\n", written},
        {"comments and blank lines between", "Parent=1\r\n; note\r\n\r\nPetal top=0\r\nPetal right=2\r\n"
                                             "Petal bottom=-1\r\nPetal left=0\r\nLeft=192\r\nTop=122\r\n"
                                             "Orientation=0\r\n", written},
        {"a longer key that starts like one", "Parentage=7\r\nParent=1\r\nPetal top=0\r\nPetal right=2\r\n"
                                              "Petal bottom=-1\r\nPetal left=0\r\nLeft=192\r\nTop=122\r\n"
                                              "Orientation=0\r\n", written},
        {"numbers in other forms", "Parent=+1\r\nPetal top=$0\r\nPetal right=0x2\r\nPetal bottom=-0001\r\n"
                                   "Petal left=0\r\nLeft=0192\r\nTop=122\r\nOrientation=0\r\n", written},
        {"numbers out of range", "Parent=1\r\nPetal top=2147483648\r\nPetal right=-2147483648\r\n"
                                 "Petal bottom=9999999999\r\nPetal left=0\r\nLeft=192\r\nTop=122\r\nOrientation=0\r\n",
         {1, none, INT_MIN, none, 0, 192, 122, 0}},
        {"nine digits and more", "Parent=999999999\r\nPetal top=-999999999\r\nPetal right=0000000012\r\n"
                                 "Petal bottom=-\r\nPetal left=1-\r\nLeft=192\r\nTop=122\r\nOrientation=0\r\n",
         {999999999, -999999999, 12, none, none, 192, 122, 0}},
        {"empty section", "", Values(8, none)},
        {"a bracket inside a value", "Note=a[b]\r\n" + plain, written},
        {"a section line after blanks ends the section", plain.first(plain.indexOf("Orientation")) + "\t[9]\r\nOrientation=3\r\n",
         {1, 0, 2, -1, 0, 192, 122, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before and after: the section opened again further on adds the keys it does not hold yet.
        const QByteArray file = "[Game]\r\nCount=1\r\n[0]\r\n" + c.section + "\r\n[1]\r\nParent=0\r\n[0]\r\nTop=5\r\nExtra=1\r\n";
        // Slot 6 is Top, the only listed key in the second [0]. Among the rows only the empty
        // section lacks Top, so only there does the 5 show. Elsewhere the first value, 122,
        // stands. Extra is not in PieceKeys and must not disturb the result.
        const Values expected = [&] {
            Values v = c.expected;
            if (!v[6])
                v[6] = 5; // Top from the second [0]
            return v;
        }();
        EXPECT_EQ(ReadAll(Load(file), "0"), expected);
        // Every section but the second [0]'s on its own: read in one walk.
        const QByteArray single = "[Game]\r\nCount=1\r\n[0]\r\n" + c.section;
        // This object is kept for the reads that follow, while a second one of the same file gets
        // single reads first. So a list read and single reads are each tried on text just loaded,
        // and each again after the other kind.
        const TIniFile ini = Load(single);
        const Values walked = ReadAll(ini, "0");
        EXPECT_EQ(walked, c.expected);
        EXPECT_EQ(ReadOneByOne(Load(single), u"0"_s), c.expected);
        // After single reads have taken the section apart.
        EXPECT_EQ(ReadOneByOne(ini, u"0"_s), c.expected);
        EXPECT_EQ(ReadAll(ini, "0"), c.expected);
        // Blanks around the section name in the call do not count.
        EXPECT_EQ(ReadAll(ini, " 0 "), c.expected);
    }
    // A section that is not there leaves all eight slots empty.
    EXPECT_EQ(ReadAll(Load("[0]\r\nParent=1\r\n"), "1"), Values(8, none));
}

// A section read in one walk ends where its text ends; what later writes put right after it is
// another section's, and a body without a line end at its end is read as single reads would.
TEST_F(IniFileTest, ReadsAListOfKeysUpToItsSectionsEnd)
{
    const std::optional<int> none;
    using Values = std::vector<std::optional<int>>;
    struct Case {
        const char* what;
        QByteArray file;
        // Runs after the file is loaded and before section 0 is read, so section 0 is still text
        // as read when another section changes.
        std::function<void(TIniFile&)> change;
        Values expected;
    };
    // Orientation is the one key left out. Reading on past the end of section 0 would therefore
    // fill slot 7 with -123456789, where it must stay empty.
    const QByteArray sevenKeys = "Parent=1\r\nPetal top=0\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
                                 "Left=192\r\nTop=122\r\n";
    // The key the section lacks, put by another section's write right after it, in a line long
    // enough to be read as two words.
    const auto writeOther = [](TIniFile& ini) { ini.WriteInteger(u"1"_s, u"Orientation"_s, -123456789); };
    // In the first three rows section 0 comes last in the file, and chopped(2) takes the CR LF off
    // its last line, so Top=122 ends where the text ends. In the fourth row a full section of
    // fives follows a section 0 with one key, and the other seven slots must not pick up a 5.
    const Case cases[] = {
        {"a key of another section added right after the last line", "[1]\r\nx=1\r\n[0]\r\n" + sevenKeys, writeOther,
         {1, 0, 2, -1, 0, 192, 122, none}},
        {"a key of another section added right after a line without its end",
         "[1]\r\nx=1\r\n[0]\r\n" + sevenKeys.chopped(2), writeOther, {1, 0, 2, -1, 0, 192, 122, none}},
        {"a value of another section replaced right after", "[1]\r\nOrientation=1\r\n[0]\r\n" + sevenKeys.chopped(2),
         writeOther, {1, 0, 2, -1, 0, 192, 122, none}},
        {"a section added right after", "[0]\r\nParent=1\r\n",
         [](TIniFile& ini) { ini.WriteIntegers("1", PieceKeys, std::vector<int>(8, 5)); },
         {1, none, none, none, none, none, none, none}},
        {"a CR as the last line end", "[0]\r\nParent=1\r\nPetal top=2\r",
         [](TIniFile& ini) { ini.WriteInteger(u"1"_s, u"Left"_s, 3); }, {1, 2, none, none, none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile ini = Load(c.file);
        c.change(ini);
        // The list is read before the single reads, because those take the section apart and the
        // walk over its text would not be tried.
        EXPECT_EQ(ReadAll(ini, "0"), c.expected);
        EXPECT_EQ(ReadOneByOne(ini, u"0"_s), c.expected);
    }
}

// Key lists of any length of name are written and read back as single writes and reads do,
// names that fit the words a line start is compared by and names that do not alike.
TEST_F(IniFileTest, ReadsAndWritesKeyListsOfAnyNameLength)
{
    struct Case {
        const char* what;
        // names and keys hold the same list in the two forms the single and the list calls take.
        // They must agree in order, as values are matched to both by position.
        std::vector<QString> names;
        TIniFile::TKeys keys;
    };
    // Lengths count in bytes with the equals sign: Fifteen letters makes 16 and Sixteen letters!
    // makes 17, one on each side of the border. Сторона has 7 letters but 14 bytes in UTF-8, so it
    // makes 15.
    const Case cases[] = {
        {"one letter", {u"x"_s, u"y"_s}, {u"x", u"y"}},
        {"up to sixteen bytes with the equals sign", {u"Fifteen letters"_s, u"Parent"_s, u"Eight ch"_s},
         {u"Fifteen letters", u"Parent", u"Eight ch"}},
        {"seventeen bytes and more", {u"Sixteen letters!"_s, u"Top"_s, u"A much longer key name than that"_s},
         {u"Sixteen letters!", u"Top", u"A much longer key name than that"}},
        {"other letters", {u"Сторона"_s, u"Left"_s}, {u"Сторона", u"Left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> values;
        // Three names get -7, 993 and 1993: distinct values, so two keys that changed places would
        // show, and one of them negative.
        for (std::size_t k = 0; k < c.names.size(); ++k)
            values.push_back(int(k * 1000) - 7);
        TIniFile single = TIniFile::Create(Path(u"single.ini"_s));
        TIniFile bulk = TIniFile::Create(Path(u"bulk.ini"_s));
        for (std::size_t k = 0; k < c.names.size(); ++k)
            single.WriteInteger(u"7"_s, c.names[k], values[k]);
        // values must hold one number for each key, in the order of the keys.
        bulk.WriteIntegers("7", c.keys, values);
        single.UpdateFile();
        bulk.UpdateFile();
        const QByteArray file = ReadAll(Path(u"bulk.ini"_s));
        EXPECT_EQ(file, ReadAll(Path(u"single.ini"_s)));

        // As written, as read from the file, and as read from a file with more after the section.
        WriteAll(Path(u"after.ini"_s), file + "[8]\r\nOther=1\r\n");
        const TIniFile loaded(Path(u"bulk.ini"_s));
        const TIniFile after(Path(u"after.ini"_s));
        const std::vector<std::optional<int>> expected(values.begin(), values.end());
        // The cast gives the braced list one element type. &bulk points to a non-const object and
        // the other two to const ones, and a range for over braces cannot deduce a type from a
        // mix.
        for (const TIniFile* ini : {static_cast<const TIniFile*>(&bulk), &loaded, &after}) {
            std::vector<std::optional<int>> got(c.names.size());
            ini->ReadNumbers("7", c.keys, got);
            EXPECT_EQ(got, expected);
        }
    }
}

// Writing a section's keys at once must leave the object and the file as the single writes do,
// whatever comes before or after.
TEST_F(IniFileTest, WritesAListOfKeysAsSingleWritesWould)
{
    const int values[] = {1, 0, 2, -1, 0, 192, 122, 3};
    // Must follow the order of PieceKeys, since values[k] goes to names[k] in one object and to
    // the key at the same place in the other.
    const QString names[] = {u"Parent"_s, u"Petal top"_s, u"Petal right"_s, u"Petal bottom"_s,
                             u"Petal left"_s, u"Left"_s, u"Top"_s, u"Orientation"_s};
    struct Case {
        const char* what;
        // before runs ahead of the eight writes, after between them and UpdateFile. Both run on
        // the two objects alike, so any difference in the end comes from the list write.
        std::function<void(TIniFile&)> before, after;
    };
    const auto nothing = [](TIniFile&) {};
    const Case cases[] = {
        {"a new section", nothing, nothing},
        {"a section holding some of the keys", [](TIniFile& ini) {
             // Section 0 then already holds top in other letter case. Its 9 must become 122 in
             // place and Other must stay, so the section begins with top=122 and Other=4, and
             // Parent follows as the first new key.
             ini.WriteInteger(u"0"_s, u"top"_s, 9);
             ini.WriteInteger(u"0"_s, u"Other"_s, 4);
         }, nothing},
        {"a key replaced afterwards", nothing, [](TIniFile& ini) { ini.WriteInteger(u"0"_s, u"Left"_s, -7); }},
        {"a key added afterwards", nothing, [](TIniFile& ini) {
             // This key goes into an earlier section, between the list write and the next key of
             // section 0. The blanks in Note must survive the save too.
             ini.WriteInteger(u"Game"_s, u"Count"_s, 1);
             ini.WriteString(u"0"_s, u"Note"_s, u" x "_s);
         }},
        {"a key added right after", nothing, [](TIniFile& ini) { ini.WriteInteger(u"0"_s, u"Note"_s, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile single = TIniFile::Create(Path(u"single.ini"_s));
        TIniFile bulk = TIniFile::Create(Path(u"bulk.ini"_s));
        for (TIniFile* ini : {&single, &bulk}) {
            // Section Game comes first in both files, so section 0 is not at the start of the
            // text.
            ini->WriteString(u"Game"_s, u"Image"_s, u"a.bmp"_s);
            c.before(*ini);
        }
        for (int k = 0; k < 8; ++k)
            single.WriteInteger(u"0"_s, names[k], values[k]);
        bulk.WriteIntegers("0", PieceKeys, values);
        for (TIniFile* ini : {&single, &bulk}) {
            c.after(*ini);
            ini->UpdateFile();
        }
        EXPECT_EQ(ReadAll(Path(u"bulk.ini"_s)), ReadAll(Path(u"single.ini"_s)));
        // The objects must agree as well as the files, and are read after the save, first as a
        // list and then key by key.
        EXPECT_EQ(ReadAll(bulk, "0"), ReadAll(single, "0"));
        EXPECT_EQ(ReadOneByOne(bulk, u"0"_s), ReadOneByOne(single, u"0"_s));
        EXPECT_TRUE(bulk.SectionExists(u"0"_s));
    }

    // Names the file cannot hold are refused as single writes refuse them; so are keys that
    // are one name twice written as the single writes would.
    TIniFile ini = TIniFile::Create(Path());
    const int two[] = {1, 2};
    EXPECT_EQ(MessageOf([&] { ini.WriteIntegers("0", TIniFile::TKeys {u"a=b", u"c"}, two); }),
              CannotHold(Path()));
    EXPECT_EQ(MessageOf([&] { ini.WriteIntegers("a]", TIniFile::TKeys {u"a", u"c"}, two); }),
              CannotHold(Path()));
    // A refused list leaves nothing, not even the key c, whose name alone would be fine.
    EXPECT_FALSE(ini.SectionExists(u"0"_s));
    // With blanks trimmed and letter case ignored both are one name, so 2 replaces 1 and the first
    // spelling, Key, remains.
    ini.WriteIntegers("0", TIniFile::TKeys {u"Key", u" KEY "}, two);
    ini.UpdateFile();
    EXPECT_EQ(ReadAll(Path()), QByteArray("[0]\r\nKey=2\r\n"));
}

// A file read and changed is written with the changes and nothing else changed, in whatever form
// its lines stood.
TEST_F(IniFileTest, UpdatingAReadFileChangesOnlyWhatWasWritten)
{
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void(TIniFile&)> change;
        QByteArray expected;
    };
    // Already in the form UpdateFile writes, so without a change it must come back byte for byte.
    const QByteArray game = "[Game]\r\nCount=2\r\n[0]\r\nLeft=1\r\nTop=2\r\n[1]\r\nLeft=3\r\nTop=4\r\n";
    // An untouched line is tidied but not rebuilt: x = 1 becomes x= 1, losing the blank before the
    // equals sign and keeping the one after it, and y keeps its quotes but loses the blank at its
    // end. Comments and blank lines fall out, and the last line gains its CR LF. Of a section
    // given twice, z joins the first [A] and the second x is dropped.
    const Case cases[] = {
        {"nothing changed", game, [](TIniFile&) {}, game},
        {"a value replaced in the middle", game, [](TIniFile& ini) { ini.WriteInteger(u"0"_s, u"Top"_s, 9); },
         "[Game]\r\nCount=2\r\n[0]\r\nLeft=1\r\nTop=9\r\n[1]\r\nLeft=3\r\nTop=4\r\n"},
        {"a key added to the first section", game, [](TIniFile& ini) { ini.WriteInteger(u"Game"_s, u"Level"_s, 0); },
         "[Game]\r\nCount=2\r\nLevel=0\r\n[0]\r\nLeft=1\r\nTop=2\r\n[1]\r\nLeft=3\r\nTop=4\r\n"},
        {"a section added", game, [](TIniFile& ini) { ini.WriteIntegers("2", PieceKeys, std::vector<int>(8, 1)); },
         game + "[2]\r\nParent=1\r\nPetal top=1\r\nPetal right=1\r\nPetal bottom=1\r\nPetal left=1\r\nLeft=1\r\n"
                "Top=1\r\nOrientation=1\r\n"},
        {"a section read, then added to", game, [](TIniFile& ini) {
             // The read takes section 1 apart before the write. As that section is the last one,
             // the file must still be the old text with one line more.
             EXPECT_EQ(ini.ReadInteger(u"1"_s, u"Left"_s, 0), 3);
             ini.WriteInteger(u"1"_s, u"Orientation"_s, 2);
         }, game + "Orientation=2\r\n"},
        {"a section given twice", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\nx=4\r\n", [](TIniFile&) {},
         "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"},
        {"lines in other forms", "[A]\nx = 1\r\n ; c\r\n[ B ]\r\ny=\"2\" \r\n\r\n[C]\r\nz=3", [](TIniFile&) {},
         "[A]\r\nx= 1\r\n[B]\r\ny=\"2\"\r\n[C]\r\nz=3\r\n"},
        {"a section without keys", "[A]\r\n[B]\r\nx=1\r\n", [](TIniFile&) {}, "[B]\r\nx=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile ini = Load(c.file);
        c.change(ini);
        ini.UpdateFile();
        EXPECT_EQ(ReadAll(Path()), c.expected);
    }
}

namespace {

// Everything TIniFile reads of a file, compared with what the plain reader reads of it: every
// section and key the plain reader found, the keys of a game, and the file written back.
void ExpectReadsAsTheReference(const QString& path, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    // Read at the start because the last step of this function replaces the file at path.
    const TReferenceIni reference = TReferenceIni::FromFile(path);
    // These names are asked whether or not the plain reader finds them, so a section or key lost
    // through damage must be missing for both readers. 9 is in neither undamaged file.
    std::vector<QString> sections {u"Game"_s, u"0"_s, u"3"_s, u"9"_s};
    std::vector<QString> keys {u"Image"_s, u"Level"_s, u"Count"_s, u"Parent"_s, u"Petal top"_s, u"Petal right"_s,
                               u"Petal bottom"_s, u"Petal left"_s, u"Left"_s, u"Top"_s, u"Orientation"_s};
    // Names found anywhere go into one list, and every key is asked of every section. A key put in
    // the wrong section is noticed that way, as is a name given twice.
    for (const TReferenceIni::TSection& section : reference.Sections()) {
        sections.push_back(section.Name);
        for (const TReferenceIni::TKey& key : section.Keys)
            keys.push_back(key.Name);
    }
    // A list of keys first, while every section is still text as read: that is when it is walked.
    const TIniFile ini(path);
    for (const QString& section : sections) {
        std::vector<std::optional<int>> walked(PieceKeys.Size());
        ini.ReadNumbers(section.toUtf8().toStdString(), PieceKeys, walked);
        const QString pieceKeys[] = {u"Parent"_s, u"Petal top"_s, u"Petal right"_s, u"Petal bottom"_s,
                                     u"Petal left"_s, u"Left"_s, u"Top"_s, u"Orientation"_s};
        // An ASSERT only leaves this function. The caller has to ask HasFatalFailure to stop its
        // rounds.
        for (std::size_t k = 0; k < PieceKeys.Size(); ++k)
            ASSERT_EQ(walked[k], reference.Number(section, pieceKeys[k])) << section.toStdString() << " / " << k;
    }
    // As a default it tells a missing key from one whose value is empty.
    const QString missing = u"<missing>"_s;
    for (const QString& section : sections) {
        ASSERT_EQ(ini.SectionExists(section), reference.SectionExists(section)) << section.toStdString();
        for (const QString& key : keys) {
            ASSERT_EQ(ini.ReadString(section, key, missing), reference.String(section, key).value_or(missing))
                << section.toStdString() << " / " << key.toStdString();
            ASSERT_EQ(ini.ReadNumber(section, key), reference.Number(section, key))
                << section.toStdString() << " / " << key.toStdString();
        }
    }
    // A second object loads the file and writes it back unchanged, so the reads made through ini
    // have no part in the result.
    TIniFile(path).UpdateFile();
    ASSERT_EQ(ReadAll(path), reference.Written());
}

} // namespace

// Files as the game writes them and as hands write them, each damaged thousands of ways, read by
// TIniFile and by a plain reader written only to be obviously right: both must read the same.
TEST_F(IniFileTest, ReadsDamagedFilesAsAPlainReaderDoes)
{
    // Mixes CR LF, LF and CR line ends and holds a line before any section, a key given twice, a
    // section opened again, and a section line without its closing bracket. Left and Top sit at
    // the two ends of the int range, and Orientation is one past it.
    const QByteArray handWritten = "; a game written by hand\r\n"
                                   "Stray=1\r\n"
                                   "[Game]\n"
                                   "  Image = \"C:\\Pictures\\Lake.bmp\" \n"
                                   "LEVEL=$1\r"
                                   "Count=0x4\r\n"
                                   "\t[ 0 ]\r\n"
                                   "parent=+1\r\n"
                                   "Petal top = -0002\r\n"
                                   "Petal right=\" 2\"\r\n"
                                   "Petal right=3\r\n"
                                   "[Сторона]\r\n"
                                   "Ключ=Значение\r\n"
                                   "[game]\r\n"
                                   "Spilled=1\r\n"
                                   "Left=2147483647\r\n"
                                   "Top=-2147483648\r\n"
                                   "[3\r\n"
                                   "Orientation=2147483648\r\n";
    // The standard fixes the numbers this generator gives for a seed, so a round that failed has
    // the same damage in the next run.
    std::mt19937 random(20240517);
    // One generator runs through both files, so the damage to the second depends on what the
    // rounds of the first have drawn.
    for (const QByteArray& good : {QByteArray(ExampleFile), handWritten}) {
        WriteAll(Path(), good);
        // The undamaged file comes first, so a difference that needs no damage is reported under
        // its own name.
        ExpectReadsAsTheReference(Path(), u"as it stands"_s);
        // Stops at the first round that differs. After a failure with the first file, the second
        // is still read as it stands, but its rounds are skipped.
        for (int round = 0; round < 1500 && !HasFatalFailure(); ++round) {
            // Each round starts from good again, so damage does not add up. A file may be cut down
            // to nothing, which both readers must also take alike.
            WriteAll(Path(), MutatedFile(good, random));
            ExpectReadsAsTheReference(Path(), u"round "_s + QString::number(round));
        }
    }
}
