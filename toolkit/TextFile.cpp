#include "toolkit/TextFile.h"

#include "toolkit/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1251 bytes 0x80..0xFF. 0x98 has no character; it keeps its own code (U+0098),
// as the original platform decodes it, so no byte is ever lost.
constexpr std::array<char16_t, 128> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool IsValidUtf8(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        // Text is mostly ASCII: 64 bytes at a time while none has its high bit set, then eight.
        const auto word = [&](int i) {
            std::uint64_t w;
            std::memcpy(&w, p + i * sizeof w, sizeof w);
            return w;
        };
        constexpr std::uint64_t HighBits = 0x8080808080808080u;
        while (end - p >= 64) {
            if ((word(0) | word(1) | word(2) | word(3) | word(4) | word(5) | word(6) | word(7)) & HighBits)
                break;
            p += 64;
        }
        while (end - p >= 8) {
            if (word(0) & HighBits)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int follow;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                lo = 0x90; // overlong
            else if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < follow)
            return false;
        if (*p < lo || *p > hi)
            return false;
        for (int i = 1; i < follow; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += follow;
    }
    return true;
}

QString DecodeCp1251(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b < 0x80 ? char16_t(b) : Cp1251High[b - 0x80]);
    }
    return text;
}

QString CannotOpen(const QString& path)
{
    return QStringLiteral("Cannot open file %1").arg(path);
}

// Where the UTF-8 text of `bytes` starts (after a byte order mark); -1 when they are not UTF-8.
qsizetype Utf8Start(const QByteArray& bytes)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    const qsizetype skip = bytes.startsWith(Bom) ? 3 : 0;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    return IsValidUtf8(begin + skip, begin + bytes.size()) ? skip : -1;
}

// The bytes of a file up to its first NUL, within the size limit. Read with the system's own
// calls: a saved game is read whole at once, and a QFile's checks and buffer cost as much again as
// the read. Only a plain file is read: the open does not wait, should the path name a pipe.
QByteArray ReadFileBytes(const QString& path)
{
    const TFileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    // A plain file is then read with the usual waits: some file systems would pass the
    // non-blocking flag on to their reads.
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)
        || ::fcntl(file.Get(), F_SETFL, 0) != 0)
        throw Exception(CannotOpen(path));
    if (status.st_size > MaxExternalFileSize)
        throw EFileTooLarge(QStringLiteral("File %1 is too large").arg(path));

    // Read up to the limit rather than trusting the size seen above: the file may have grown
    // since. The room for the size seen, and a byte more to meet the end, is made once.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(size + Chunk);
        const ssize_t got = ::read(file.Get(), bytes.data() + size, static_cast<std::size_t>(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Exception(CannotOpen(path));
        if (got == 0)
            break;
        size += got;
        if (size > MaxExternalFileSize)
            throw EFileTooLarge(QStringLiteral("File %1 is too large").arg(path));
    }
    bytes.truncate(size);

    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

} // namespace

QString DecodeExternalText(const QByteArray& bytes)
{
    const qsizetype start = Utf8Start(bytes);
    if (start >= 0)
        return QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
    return DecodeCp1251(bytes);
}

QString ReadTextFile(const QString& path)
{
    return DecodeExternalText(ReadFileBytes(path));
}

QByteArray ReadTextFileUtf8(const QString& path)
{
    QByteArray bytes = ReadFileBytes(path);
    const qsizetype start = Utf8Start(bytes);
    if (start < 0)
        return DecodeCp1251(bytes).toUtf8();
    bytes.remove(0, start);
    return bytes;
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end) {
        const QChar* start = p;
        while (p < end && *p != u'\r' && *p != u'\n')
            ++p;
        lines.append(QString(start, p - start));
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
    }
    return lines;
}

QStringList ReadTextLines(const QString& path)
{
    return SplitTextLines(ReadTextFile(path));
}
