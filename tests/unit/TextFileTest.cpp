/*
 * Checks how outside text files are read: the choice between UTF-8 and Windows-1251, the splitting
 * into lines, and the refusal of what cannot or should not be read. Decoding is tested first on
 * bytes in memory, with the code page table compared to the system's iconv; the later tests go
 * through real files in a temporary folder. The rule behind many of the cases is that the encoding
 * is chosen once for the whole text, so a single invalid sequence turns all of it into
 * Windows-1251.
 */
#include "toolkit/TextFile.h"
#include "unit/Thrown.h"
#include "unit/WholeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

} // namespace

TEST(TextFile, DecodesUtf8WhenValidAndWindows1251Otherwise)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The malformed cases are sequences a lax decoder would accept: C0 AF as a slash, ED A0 80 as
    // the surrogate U+D800, F4 90 80 80 as U+110000. Each must come out as one Windows-1251
    // character per byte. A byte order mark is dropped when the text is UTF-8; before Windows-1251
    // text its three bytes are decoded like the others.
    const Case cases[] = {
        {"ascii", "Data=Nature", u"Data=Nature"_s},
        {"utf8", "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB4\xD0\xB0", u"Природа"_s},
        {"utf8 after bom", "\xEF\xBB\xBF\xD0\x9B\xD0\xB5\xD1\x81", u"Лес"_s},
        {"bom only", "\xEF\xBB\xBF", u""_s},
        {"cp1251", "\xCF\xF0\xE8\xF0\xEE\xE4\xE0", u"Природа"_s},
        {"cp1251 yo and no-sign", "\xA8\xB8\xB9", u"Ёё№"_s},
        // Bytes that only look like UTF-8 decide for the whole text.
        {"overlong", "\xC0\xAF", u"АЇ"_s},
        {"overlong in three bytes", "\xE0\x80\xAF", u"а\u0402Ї"_s},
        {"surrogate", "\xED\xA0\x80", u"н\u00A0Ђ"_s},
        {"cut off at the end", "ok\xD0", u"okР"_s},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"ф\u0452\u0402\u0402"_s},
        {"one bad byte among utf8", "\xD0\x9B\xD0\xB5\xD1\x81\xFF", u"Р\u203AР\u00B5С\u0403я"_s},
        {"bom before cp1251", "\xEF\xBB\xBF\xCB\xE5\xF1", u"п»їЛес"_s},
        // Long ASCII runs are passed over many bytes at a time: what follows them still counts.
        {"utf8 after a long ascii run", QByteArray(70, 'a') + "\xD0\x9B", QString(70, u'a') + u"Л"_s},
        {"a bad byte after a long ascii run", QByteArray(45, 'a') + "\xFF" + QByteArray(40, 'b'),
         QString(45, u'a') + u"я"_s + QString(40, u'b')},
        {"a cut-off sequence after a long ascii run", QByteArray(64, 'a') + "\xD0", QString(64, u'a') + u"Р"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeExternalText(c.bytes), c.text) << c.name;
}

TEST(TextFile, Windows1251TableAgreesWithIconv)
{
    // UTF-16LE is named with its byte order so that iconv writes no byte order mark, which would
    // not fit beside the character in out.
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // The lower half is plain ASCII. A single byte from 0x80 up is not valid UTF-8, so each one is
    // sure to go through the Windows-1251 table.
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        char16_t out = 0;
        // iconv moves the pointers and lowers the counts as it works, so they are set up again for
        // each byte.
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&out);
        size_t inLeft = 1, outLeft = sizeof out;
        // Puts the converter back in its initial state, whatever the byte before did to it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const QString decoded = DecodeExternalText(QByteArray(1, in));
        ASSERT_EQ(decoded.size(), 1);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            // 0x98 has no character in the code page; it keeps its own code.
            EXPECT_EQ(decoded[0].unicode(), b) << std::hex << b;
            continue;
        }
        EXPECT_EQ(decoded[0].unicode(), out) << std::hex << b;
    }
    iconv_close(cd);
}

TEST(TextFile, SplitsLinesAtEveryKindOfLineEndAndStopsAtNul)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // The cases with a NUL inside give their length, since a C string would end there: a, LF, b,
    // NUL, c, LF, d are 7 bytes. The b before the NUL is still a line, though no line end follows
    // it.
    const Case cases[] = {
        {"mixed ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"final end adds no line", "a\r\n", {"a"}},
        {"empty lines kept", "a\n\nb\r\n\r\n", {"a", "", "b", ""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR is two ends", "a\r\rb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"only an end", "\r\n", {""}},
        {"text ends at NUL", QByteArray("a\nb\0c\nd", 7), {"a", "b"}},
        {"NUL first", QByteArray("\0a\nb", 4), {}},
        {"cp1251 lines", "NATURE=\xCF\xF0\xE8\xF0\xEE\xE4\xE0\r\nCITY=\xC3\xEE\xF0\xEE\xE4",
         {u"NATURE=Природа"_s, u"CITY=Город"_s}},
        {"utf8 lines with bom", "\xEF\xBB\xBFNATURE=\xD0\x9B\xD0\xB5\xD1\x81\nX=1",
         {u"NATURE=Лес"_s, u"X=1"_s}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("list.dir"));
        WriteAll(path, c.bytes);
        EXPECT_EQ(ReadTextLines(path), c.lines) << c.name;
        // The UTF-8 reader and the plain one must give the same text for the same file.
        EXPECT_EQ(QString::fromUtf8(ReadTextFileUtf8(path)), ReadTextFile(path)) << c.name;
    }
}

// ASCII is checked several bytes at a time: one byte that is not UTF-8 must decide for the whole
// text wherever it stands, and a UTF-8 letter must pass wherever it stands.
TEST(TextFile, OneForeignByteDecidesWhereverItStands)
{
    constexpr int Length = 20;
    // Position 20 puts the letter after the last a, so both ends are tried as well as the 19
    // places between.
    for (int at = 0; at <= Length; ++at) {
        QString expected(Length, u'a');
        expected.insert(at, u'П');
        QByteArray cp1251(Length, 'a');
        // The same letter in both encodings: CF in Windows-1251, D0 9F in UTF-8.
        cp1251.insert(at, '\xCF');
        QByteArray utf8(Length, 'a');
        utf8.insert(at, "\xD0\x9F");
        EXPECT_EQ(DecodeExternalText(cp1251), expected) << at;
        EXPECT_EQ(DecodeExternalText(utf8), expected) << at;
    }
}

TEST(TextFile, ReportsFilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder Data is missing as well as the file; the message names the full path either way.
    const QString missing = dir.filePath(QStringLiteral("Data/list.dir"));
    EXPECT_EQ(MessageOf<Exception>([&] { ReadTextLines(missing); }),
              QStringLiteral("Cannot open file ") + missing);

    const QString folder = dir.filePath(QStringLiteral("folder"));
    // The system lets a folder be opened for reading, so this is a separate case from a missing
    // file.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(MessageOf<Exception>([&] { ReadTextLines(folder); }),
              QStringLiteral("Cannot open file ") + folder);

    // A pipe with no writer is refused at once rather than waited on.
    const QString pipe = dir.filePath(QStringLiteral("pipe.puz"));
    // Mode 0600 lets the owner read it, so the refusal comes from its being a pipe and not from
    // its permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(MessageOf<Exception>([&] { ReadTextLines(pipe); }), QStringLiteral("Cannot open file ") + pipe);
}

TEST(TextFile, RefusesFilesAboveTheSizeLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.dir"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("A=1\r\n") == 5);
    // Sparse: the rest reads as zeros without using the disk.
    ASSERT_TRUE(file.resize(MaxExternalFileSize));
    // Closing writes out what QFile still holds before the reader opens the file by its name.
    file.close();
    EXPECT_EQ(ReadTextLines(path), QStringList{"A=1"}); // exactly at the limit is still read

    // QFile can resize a closed file by name. One byte past the limit is enough for the refusal.
    ASSERT_TRUE(file.resize(MaxExternalFileSize + 1));
    // Only EFileTooLarge is caught here; an exception of an unrelated type would pass through
    // MessageOf and fail the test.
    const QString message = MessageOf<EFileTooLarge>([&] { ReadTextLines(path); });
    EXPECT_TRUE(message.contains(path) && message.contains(QStringLiteral("too large"))) << message.toStdString();
}
