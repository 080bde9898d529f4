/*
 * Turns a series of 8-bit indexed images into an AVI clip held in memory. WriteRle8Avi() first has
 * EncodeRle8() compress the frames, the first one whole and each later one as its changes from the
 * frame before, and then lays out headers, palette, frame data and index. The compressed bytes go
 * through RleStream, while the file around them is built from nested chunks: Begin() or
 * BeginList() opens one and the matching End() fills in its size, so inner chunks must be closed
 * before outer ones.
 */
#include "tools/clip/AviWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAviifKeyFrame = 0x10;
constexpr std::uint32_t kBiRle8 = 1;
// Counts and moves are stored in a single byte.
constexpr int kMaxRun = 255;
// A skip shorter than this costs more as a delta move than as pixels written again.
constexpr int kMinSkip = 4;

class RleStream {
public:
    // The count must be 1 .. 255, because a leading 0 byte marks an escape code instead of a run.
    void Run(int count, uchar index)
    {
        Byte(count);
        Byte(index);
    }
    void EndOfLine() { Pair(0, 0); }
    void EndOfBitmap() { Pair(0, 1); }
    // Moves right by dx and up by dy, each 0 .. 255; the pixels passed over keep their values from
    // the previous frame.
    void Delta(int dx, int dy)
    {
        Pair(0, 2);
        Pair(dx, dy);
    }
    // Absolute mode holds 3 .. 255 pixels, padded to a whole word.
    void Literal(const uchar* pixels, int count)
    {
        // Counts 0, 1 and 2 in this place would be read as end of line, end of bitmap and delta.
        Pair(0, count);
        bytes_.append(reinterpret_cast<const char*>(pixels), count);
        if (count % 2)
            Byte(0);
    }
    QByteArray Take() { return std::move(bytes_); }

private:
    // Keeps only the low 8 bits, so callers must split anything above 255 beforehand.
    void Byte(int value) { bytes_.append(static_cast<char>(value)); }
    void Pair(int a, int b)
    {
        Byte(a);
        Byte(b);
    }
    QByteArray bytes_;
};

// Length of the stretch of equal pixels starting at `from`, between 1 and kMaxRun; `from` must lie
// before `end`.
int RunLength(const uchar* row, int from, int end)
{
    int n = 1;
    while (from + n < end && n < kMaxRun && row[from + n] == row[from])
        ++n;
    return n;
}

// Pixels [from, end) of one row: runs of three or more as encoded runs, anything between them
// as absolute runs (or single runs when fewer than three).
void EncodeSpan(RleStream& out, const uchar* row, int from, int end)
{
    int x = from;
    while (x < end) {
        const int run = RunLength(row, x, end);
        if (run >= 3) {
            out.Run(run, row[x]);
            x += run;
            continue;
        }
        int literal = 0;
        // Stops where a run of three begins: 7 8 8 9 9 9 becomes an absolute run of 7 8 8 and an
        // encoded run of three 9s. The pixel at x has just failed the same test, so `literal` is
        // at least 1 and the outer loop always advances.
        while (x + literal < end && literal < kMaxRun && RunLength(row, x + literal, end) < 3)
            ++literal;
        if (literal >= 3) {
            out.Literal(row + x, literal);
        } else {
            for (int i = 0; i < literal; ++i)
                out.Run(1, row[x + i]);
        }
        x += literal;
    }
}

// Moves the pen forward to (x, y) in file order (y counts rows from the bottom).
void MoveTo(RleStream& out, int& penX, int& penY, int x, int y)
{
    // A delta cannot go left, so the pen first returns to column 0 of the next row: from (100, 2)
    // to (20, 5) this gives (0, 3) and then a delta of (20, 2). Within one row x must not lie
    // behind the pen.
    if (y > penY && x < penX) {
        out.EndOfLine();
        penX = 0;
        ++penY;
    }
    while (penX != x || penY != y) {
        // Long moves take several deltas: 320 columns are split into 255 and 65.
        const int dx = std::min(x - penX, kMaxRun);
        const int dy = std::min(y - penY, kMaxRun);
        out.Delta(dx, dy);
        penX += dx;
        penY += dy;
    }
}

void Put16(QByteArray& out, std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The array type admits only four-character literals; their terminating zero is not written.
void PutFourCC(QByteArray& out, const char (&code)[5])
{
    out.append(code, 4);
}

// Chunks are written with a size placeholder that End() fills in, plus the pad byte RIFF
// wants after odd sizes.
qsizetype Begin(QByteArray& out, const char (&id)[5])
{
    PutFourCC(out, id);
    Put32(out, 0);
    // An offset rather than a pointer, since appending may move the buffer. The size field is the
    // four bytes just before it.
    return out.size();
}

qsizetype BeginList(QByteArray& out, const char (&type)[5])
{
    const qsizetype start = Begin(out, "LIST");
    // `start` lies before the type code, so End() counts those four bytes in the list's size.
    PutFourCC(out, type);
    return start;
}

void End(QByteArray& out, qsizetype start)
{
    const auto size = static_cast<std::uint32_t>(out.size() - start);
    qToLittleEndian(size, out.data() + start - 4);
    // The pad byte is not part of the recorded size: five bytes of data record 5 but occupy six.
    if (size % 2)
        out.append('\0');
}

} // namespace

// Without `previous` the whole frame is written; with it only the changed spans are, so the result
// can be decoded only on top of that previous frame.
QByteArray EncodeRle8(const QImage& frame, const QImage* previous)
{
    if (frame.format() != QImage::Format_Indexed8
        || (previous && (previous->format() != QImage::Format_Indexed8
                         || previous->size() != frame.size())))
        throw std::invalid_argument("RLE8 frames must be 8-bit indexed images of one size");

    const int width = frame.width();
    const int height = frame.height();
    RleStream out;
    int penX = 0;
    int penY = 0;
    for (int y = 0; y < height; ++y) {
        // RLE8 stores the bottom row first, while QImage counts rows from the top.
        const int imageRow = height - 1 - y;
        const uchar* row = frame.constScanLine(imageRow);
        if (!previous) {
            if (y > 0)
                out.EndOfLine();
            EncodeSpan(out, row, 0, width);
            continue;
        }
        const uchar* before = previous->constScanLine(imageRow);
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == before[x])
                ++x;
            if (x == width)
                break;
            // A changed span ends at the first unchanged stretch long enough to skip.
            int end = x + 1;
            // With pixel 10 changed, 11 and 12 equal, 13 changed and 14 to 17 equal, the span
            // grows to [10, 14): the gap of two is written again, the gap of four ends it. Equal
            // pixels at the end of the row are left out too.
            for (int same = 0; end + same < width && same < kMinSkip;) {
                if (row[end + same] == before[end + same]) {
                    ++same;
                } else {
                    end += same + 1;
                    same = 0;
                }
            }
            // Rows without changes emit nothing and are crossed by the next move; two identical
            // frames leave only the end-of-bitmap code.
            MoveTo(out, penX, penY, x, y);
            EncodeSpan(out, row, x, end);
            penX = end;
            x = end;
        }
    }
    out.EndOfBitmap();
    return out.Take();
}

QByteArray WriteRle8Avi(const std::vector<QImage>& frames, const QList<QRgb>& palette,
                        int framesPerSecond)
{
    if (frames.empty() || palette.isEmpty() || palette.size() > 256 || framesPerSecond <= 0)
        throw std::invalid_argument("an AVI clip needs frames, a palette and a frame rate");
    const int width = frames.front().width();
    const int height = frames.front().height();

    // Encoded before anything is laid out, because the headers need the largest chunk size.
    // Comparing each frame with its predecessor also ensures that all have the size of the first.
    std::vector<QByteArray> chunks;
    for (std::size_t i = 0; i < frames.size(); ++i)
        chunks.push_back(EncodeRle8(frames[i], i == 0 ? nullptr : &frames[i - 1]));
    std::uint32_t largest = 0;
    for (const QByteArray& chunk : chunks)
        largest = std::max(largest, static_cast<std::uint32_t>(chunk.size()));
    const auto frameCount = static_cast<std::uint32_t>(frames.size());

    QByteArray out;
    const qsizetype riff = Begin(out, "RIFF");
    PutFourCC(out, "AVI ");

    const qsizetype hdrl = BeginList(out, "hdrl");
    const qsizetype avih = Begin(out, "avih");
    // Rounded down, so 30 frames per second give 33333; the stream header holds the exact rate.
    Put32(out, static_cast<std::uint32_t>(1000000 / framesPerSecond)); // microseconds per frame
    Put32(out, largest * static_cast<std::uint32_t>(framesPerSecond)); // max bytes per second
    Put32(out, 0);                                                      // padding granularity
    Put32(out, kAvifHasIndex);
    Put32(out, frameCount);
    Put32(out, 0); // initial frames
    Put32(out, 1); // streams
    Put32(out, largest);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0); // reserved
    End(out, avih);

    const qsizetype strl = BeginList(out, "strl");
    const qsizetype strh = Begin(out, "strh");
    PutFourCC(out, "vids");
    PutFourCC(out, "mrle");
    Put32(out, 0); // flags
    Put16(out, 0); // priority
    Put16(out, 0); // language
    Put32(out, 0); // initial frames
    Put32(out, 1); // scale
    Put32(out, static_cast<std::uint32_t>(framesPerSecond)); // rate: frames per scale seconds
    Put32(out, 0); // start
    Put32(out, frameCount);
    Put32(out, largest);
    Put32(out, 0xFFFFFFFFu); // quality: the codec's default
    Put32(out, 0);           // sample size: varies
    Put16(out, 0);           // frame rectangle
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(width));
    Put16(out, static_cast<std::uint16_t>(height));
    End(out, strh);

    const qsizetype strf = Begin(out, "strf");
    Put32(out, 40); // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height)); // positive: bottom-up, as RLE8 must be
    Put16(out, 1);                                  // planes
    Put16(out, 8);                                  // bits per pixel
    Put32(out, kBiRle8);
    Put32(out, static_cast<std::uint32_t>(width * height)); // size of a decoded frame
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (QRgb colour : palette) {
        // Palette entries are stored as blue, green, red and a zero byte.
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    End(out, strf);
    // Closed from the inside out, so that each size covers the finished chunks within it, padding
    // included.
    End(out, strl);
    End(out, hdrl);

    // Index offsets count from the 'movi' type code.
    const qsizetype movi = BeginList(out, "movi");
    std::vector<std::uint32_t> offsets;
    for (const QByteArray& chunk : chunks) {
        // The first frame is at 4, right after the type code; if it has 101 bytes, the second is
        // at 4 + 8 + 101 + 1 = 114.
        offsets.push_back(static_cast<std::uint32_t>(out.size() - movi));
        const qsizetype data = Begin(out, "00dc");
        out.append(chunk);
        End(out, data);
    }
    End(out, movi);

    const qsizetype idx1 = Begin(out, "idx1");
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        PutFourCC(out, "00dc");
        // Only the first frame can be decoded by itself, so it alone is marked as a key frame.
        Put32(out, i == 0 ? kAviifKeyFrame : 0);
        Put32(out, offsets[i]);
        // The data length alone, without the 8-byte chunk header or the pad byte.
        Put32(out, static_cast<std::uint32_t>(chunks[i].size()));
    }
    End(out, idx1);
    End(out, riff);
    return out;
}
