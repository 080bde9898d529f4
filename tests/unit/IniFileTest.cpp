#include "toolkit/IniFile.h"

#include "toolkit/Errors.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

template <class E = Exception>
QString MessageOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<nothing thrown>");
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name = QStringLiteral("game.puz")) const { return dir_.filePath(name); }
    TIniFile Load(const QByteArray& bytes)
    {
        WriteBytes(Path(), bytes);
        return TIniFile(Path());
    }

    QTemporaryDir dir_;
};

// A 2 x 2 game: [Game] and four piece sections, as the save command writes them.
struct TPieceRecord {
    int parent, top, right, bottom, left, x, y, orientation;
};
constexpr TPieceRecord ExamplePieces[] = {
    {1, 0, 2, -1, 0, 192, 122, 0},
    {0, -2, 0, 0, 3, 37, 140, 1},
    {1, 0, 0, 1, -4, 260, 180, 2},
    {0, 0, 0, 4, -3, 12, 15, 3},
};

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

constexpr char ExampleFile[] =
    "[Game]\r\nImage=C:\\Pictures\\Lake.bmp\r\nLevel=0\r\nSpilled=1\r\nCount=4\r\n"
    "Left offset=202\r\nRight offset=132\r\n"
    "[0]\r\nParent=1\r\nPetal top=0\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
    "Left=192\r\nTop=122\r\nOrientation=0\r\n"
    "[1]\r\nParent=0\r\nPetal top=-2\r\nPetal right=0\r\nPetal bottom=0\r\nPetal left=3\r\n"
    "Left=37\r\nTop=140\r\nOrientation=1\r\n"
    "[2]\r\nParent=1\r\nPetal top=0\r\nPetal right=0\r\nPetal bottom=1\r\nPetal left=-4\r\n"
    "Left=260\r\nTop=180\r\nOrientation=2\r\n"
    "[3]\r\nParent=0\r\nPetal top=0\r\nPetal right=0\r\nPetal bottom=4\r\nPetal left=-3\r\n"
    "Left=12\r\nTop=15\r\nOrientation=3\r\n";

} // namespace

TEST_F(IniFileTest, WritesTheSavedGameExactly)
{
    TIniFile ini = TIniFile::Create(Path());
    WriteExample(ini);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Path()), QByteArray(ExampleFile));

    const TIniFile back(Path());
    EXPECT_EQ(back.ReadString(u"Game"_s, u"Image"_s, {}), u"C:\\Pictures\\Lake.bmp"_s);
    EXPECT_TRUE(back.ReadBool(u"Game"_s, u"Spilled"_s, false));
    EXPECT_EQ(back.ReadInteger(u"Game"_s, u"Right offset"_s, 0), 132);
    for (int i = 0; i < 4; ++i) {
        const QString s = QString::number(i);
        EXPECT_EQ(back.ReadInteger(s, u"Petal left"_s, 99), ExamplePieces[i].left) << i;
        EXPECT_EQ(back.ReadInteger(s, u"Orientation"_s, 99), ExamplePieces[i].orientation) << i;
    }
}

TEST_F(IniFileTest, RewritingAKeyReplacesItsValueInPlace)
{
    TIniFile ini = TIniFile::Create(Path());
    ini.WriteInteger(u"Game"_s, u"Level"_s, 1);
    ini.WriteInteger(u"0"_s, u"Left"_s, 5);
    ini.WriteInteger(u"Game"_s, u"Count"_s, 1);
    ini.WriteInteger(u"game"_s, u"LEVEL"_s, -2); // same key in other letter case
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[Game]\r\nLevel=-2\r\nCount=1\r\n[0]\r\nLeft=5\r\n"));
}

TEST_F(IniFileTest, ReadsTheIntegerSyntax)
{
    struct Case {
        const char* value;
        int expected; // Default is the default passed
    };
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
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].value + "\r\n";
    const TIniFile ini = Load(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ini.ReadInteger(u"S"_s, u"K"_s + QString::number(i), Default), cases[i].expected)
            << "value [" << cases[i].value << "]";
        const std::optional<int> number = cases[i].expected == Default ? std::nullopt : std::optional(cases[i].expected);
        EXPECT_EQ(ini.ReadNumber(u"S"_s, u"K"_s + QString::number(i)), number) << "value [" << cases[i].value << "]";
    }
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Missing"_s, Default), Default);
    EXPECT_EQ(ini.ReadInteger(u"Missing"_s, u"K0"_s, Default), Default);
    EXPECT_EQ(ini.ReadNumber(u"S"_s, u"Missing"_s), std::nullopt);
}

TEST_F(IniFileTest, ReadsBooleansAsIntegers)
{
    const TIniFile ini = Load("[S]\nZero=0\nOne=1\nTwo=2\nMinus=-1\nHex=$0\nWord=yes\n");
    struct Case {
        const char* key;
        bool def;
        bool expected;
    };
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
    EXPECT_EQ(ini.ReadString(u"Game"_s, u"Image"_s, {}), u"C:\\a b.bmp"_s);
    EXPECT_EQ(ini.ReadString(u"GAME"_s, u" image "_s, {}), u"C:\\a b.bmp"_s);
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Level"_s, 99), 2);
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Spilled"_s, 99), 1);
    EXPECT_EQ(ini.ReadString(u"Game"_s, u"Quoted"_s, {}), u" spaced "_s);
    EXPECT_EQ(ini.ReadInteger(u"other"_s, u"count"_s, 99), 5);
    EXPECT_EQ(ini.ReadInteger(u"Game"_s, u"Count"_s, 99), 99);
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"Orphan"_s));
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"no equals sign"_s));
    EXPECT_FALSE(ini.ValueExists(u"Game"_s, u"; Level"_s));
    EXPECT_TRUE(ini.ValueExists(u"Game"_s, u"Image"_s));
    EXPECT_TRUE(ini.SectionExists(u"game"_s));
    EXPECT_FALSE(ini.SectionExists(u"Empty"_s)); // a section without keys does not count
    EXPECT_FALSE(ini.SectionExists(u"Missing"_s));
}

TEST_F(IniFileTest, AcceptsEveryKindOfLineEnd)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const QByteArray e(end);
        const TIniFile ini = Load("[Game]" + e + "Count=4" + e + "[0]" + e + "Left=-3" + e + "Top=8");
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
    EXPECT_EQ(ReadBytes(Path(u"utf8.puz"_s)), "[Game]\r\nImage=" + path.toUtf8() + "\r\n");
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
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
        EXPECT_EQ(ini.ReadString(u"S"_s, QString::number(i), u"?"_s), values[i]) << i;
        EXPECT_EQ(back.ReadString(u"S"_s, QString::number(i), u"?"_s), values[i]) << i;
    }
}

TEST_F(IniFileTest, CutsLongValues)
{
    const QByteArray longValue(3000, 'x');
    const TIniFile ini = Load("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(ini.ReadString(u"S"_s, u"K"_s, {}), QString(TIniFile::MaxValueLength, u'x'));
}

TEST_F(IniFileTest, RefusesNamesAndValuesTheFileCannotHold)
{
    const QString expected = u"Unable to write to "_s + Path();
    struct Case {
        const char* name;
        QString section, key, value;
    };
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
        TIniFile ini = TIniFile::Create(Path());
        EXPECT_EQ(MessageOf([&] { ini.WriteString(c.section, c.key, c.value); }), expected) << c.name;
        EXPECT_FALSE(ini.ValueExists(c.section, c.key)) << c.name;
    }
}

TEST_F(IniFileTest, ReportsTargetsThatCannotBeWritten)
{
    const QString inMissingFolder = Path(u"no such folder/game.puz"_s);
    const QString folderAsFile = Path(u"taken.puz"_s);
    ASSERT_TRUE(QDir().mkdir(folderAsFile));
    for (const QString& path : {inMissingFolder, folderAsFile}) {
        TIniFile ini = TIniFile::Create(path);
        WriteExample(ini);
        EXPECT_EQ(MessageOf([&] { ini.UpdateFile(); }), u"Unable to write to "_s + path);
    }
    EXPECT_TRUE(QFileInfo(folderAsFile).isDir());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList());
}

// The old file must survive a save that fails half-way through writing. Tests run as root, so
// permissions cannot make the write fail; a file size limit can.
TEST_F(IniFileTest, FailedSaveLeavesTheOldFileUntouched)
{
    WriteBytes(Path(), ExampleFile);
    TIniFile ini = TIniFile::Create(Path());
    for (int i = 0; i < 2304; ++i)
        ini.WriteInteger(QString::number(i), u"Petal top"_s, i);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QString message = MessageOf([&] { ini.UpdateFile(); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, u"Unable to write to "_s + Path());
    EXPECT_EQ(ReadBytes(Path()), QByteArray(ExampleFile));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"game.puz"_s});
}

TEST_F(IniFileTest, SavingOverAnOldFileLeavesNothingOfIt)
{
    WriteBytes(Path(), QByteArray(ExampleFile) + "[Extra]\r\nKey=1\r\n");
    TIniFile ini = TIniFile::Create(Path());
    EXPECT_FALSE(ini.SectionExists(u"Game"_s));
    ini.WriteInteger(u"Game"_s, u"Count"_s, 1);
    ini.WriteInteger(u"0"_s, u"Left"_s, 7);
    ini.UpdateFile();

    EXPECT_EQ(ReadBytes(Path()), QByteArray("[Game]\r\nCount=1\r\n[0]\r\nLeft=7\r\n"));
    const TIniFile back(Path());
    EXPECT_FALSE(back.ValueExists(u"Game"_s, u"Image"_s));
    EXPECT_FALSE(back.ValueExists(u"0"_s, u"Top"_s));
    for (const QString& gone : {u"1"_s, u"2"_s, u"3"_s, u"Extra"_s})
        EXPECT_FALSE(back.SectionExists(gone)) << gone.toStdString();
}

TEST_F(IniFileTest, LoadedFileKeepsItsKeysWhenUpdated)
{
    TIniFile ini = Load("[Game]\nCount = 4\nLevel=2\n; note\n");
    ini.WriteInteger(u"Game"_s, u"count"_s, 5);
    ini.WriteInteger(u"New"_s, u"Key"_s, 1);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[Game]\r\nCount=5\r\nLevel=2\r\n[New]\r\nKey=1\r\n"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndUnreadableFileIsAnError)
{
    const TIniFile missing(Path(u"none.puz"_s));
    EXPECT_FALSE(missing.SectionExists(u"Game"_s));
    EXPECT_EQ(missing.ReadInteger(u"Game"_s, u"Level"_s, 2), 2);
    EXPECT_FALSE(QFile::exists(Path(u"none.puz"_s))); // reading creates nothing

    const QString folder = Path(u"folder.puz"_s);
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(MessageOf([&] { TIniFile ini(folder); }), u"Cannot open file "_s + folder);
}

TEST_F(IniFileTest, RefusesAFileAboveTheSizeLimit)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("[Game]\r\nCount=4\r\n"), 17);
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
        for (const QString& key : {u"Parent"_s, u"Petal top"_s, u"Petal right"_s, u"Petal bottom"_s,
                                   u"Petal left"_s, u"Left"_s, u"Top"_s, u"Orientation"_s})
            ini.WriteInteger(s, key, i * 8 + int(key.size()));
    }
    ini.UpdateFile();

    const TIniFile back(Path());
    EXPECT_EQ(back.ReadInteger(u"Game"_s, u"Count"_s, 0), Pieces);
    int wrong = 0;
    for (int i = 0; i < Pieces; ++i) {
        const QString s = QString::number(i);
        wrong += back.ReadInteger(s, u"Petal bottom"_s, -1) != i * 8 + 12;
        wrong += back.ReadInteger(s, u"Top"_s, -1) != i * 8 + 3;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(back.SectionExists(QString::number(Pieces)));
}
