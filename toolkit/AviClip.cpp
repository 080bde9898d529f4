/*
 * Turns the bytes of an AVI file into a finished list of pictures. FromFile reads the file under a
 * size limit and hands it to FromBytes, which finds the header and movie lists, reads the headers,
 * collects the video stream's frame chunks and decodes them one after another. The headers come
 * first because the stream number found there names the frame chunks and the format sizes the
 * decoder. Chunks are mere offsets into one shared buffer. A broken rule on the way throws the
 * same exception, so a caller gets a whole clip or none.
 */
#include "toolkit/AviClip.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// Puts the first character in the lowest byte, so the result compares directly with what
// Bytes::U32 reads from the file: "RIFF" becomes 0x46464952.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

// Header sizes up to the last field the reader uses.
constexpr qint64 kMainHeaderSize = 56;   // avih
constexpr qint64 kStreamHeaderSize = 48; // strh up to dwSampleSize
constexpr qint64 kBitmapInfoSize = 40;   // BITMAPINFOHEADER

[[noreturn]] void Fail()
{
    throw Exception(CannotOpenAviMessage());
}

// Little-endian reads that never look past the end of the bytes.
class Bytes {
public:
    // Keeps a bare pointer, not a copy: the byte array must outlive this object and stay
    // unchanged.
    explicit Bytes(const QByteArray& bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , size_(bytes.size())
    {
    }

    qint64 Size() const { return size_; }
    const unsigned char* At(qint64 pos, qint64 count) const
    {
        // Compares with the space left instead of adding pos and count, so a huge count cannot
        // overflow. With 10 bytes, a read of 4 at position 8 fails because 4 > 2.
        if (pos < 0 || count < 0 || pos > size_ || count > size_ - pos)
            Fail();
        return data_ + pos;
    }
    std::uint8_t U8(qint64 pos) const { return *At(pos, 1); }
    std::uint16_t U16(qint64 pos) const
    {
        const unsigned char* p = At(pos, 2);
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t U32(qint64 pos) const
    {
        const unsigned char* p = At(pos, 4);
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
            | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::int32_t I32(qint64 pos) const { return static_cast<std::int32_t>(U32(pos)); }

private:
    const unsigned char* data_;
    qint64 size_;
};

// A chunk's place in the buffer. The size is the one stated in the file, without the 8-byte chunk
// header or the padding byte.
struct Chunk {
    std::uint32_t id;
    qint64 data; // offset of the chunk's contents
    qint64 size;
};

// Calls visit for each chunk that lies in [begin, end). A chunk that claims more bytes than its
// list holds is damage; a few stray bytes after the last chunk are not.
template <class Visit>
void ForEachChunk(const Bytes& bytes, qint64 begin, qint64 end, Visit&& visit)
{
    qint64 pos = begin;
    // Fewer than 8 bytes cannot hold an id and a size, so the walk ends there.
    while (end - pos >= 8) {
        const std::uint32_t id = bytes.U32(pos);
        const qint64 size = bytes.U32(pos + 4);
        const qint64 data = pos + 8;
        if (size > end - data)
            Fail();
        visit(Chunk{id, data, size});
        // Chunks start at even distances, so an odd size is followed by a pad byte: contents at 20
        // with size 5 put the next chunk at 26. If the last pad is absent, pos ends one past end,
        // and the signed difference still stops the loop.
        pos = data + size + (size & 1);
    }
}

// A list's contents open with a four-byte type, which is why callers walk its children from data +
// 4. A list too short for its type is damage, not a mismatch.
bool IsList(const Bytes& bytes, const Chunk& chunk, std::uint32_t type)
{
    if (chunk.id != FourCC("LIST"))
        return false;
    if (chunk.size < 4)
        Fail();
    return bytes.U32(chunk.data) == type;
}

struct VideoFormat {
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::array<QRgb, 256> palette{}; // entries the file does not give stay black
};

struct Headers {
    std::uint32_t usPerFrame = 0;     // avih
    std::uint32_t streamScale = 0;    // strh of the video stream
    std::uint32_t streamRate = 0;
    int videoStream = -1;             // its number, which names its chunks
    VideoFormat format;
};

VideoFormat ReadBitmapInfo(const Bytes& bytes, const Chunk& strf)
{
    if (strf.size < kBitmapInfoSize)
        Fail();
    // The header states its own length, which may exceed the 40 bytes read here; the palette
    // starts after that length.
    const qint64 infoSize = bytes.U32(strf.data);
    if (infoSize < kBitmapInfoSize || infoSize > strf.size)
        Fail();

    VideoFormat format;
    const qint64 width = bytes.I32(strf.data + 4);
    const qint64 height = bytes.I32(strf.data + 8);
    format.bitCount = bytes.U16(strf.data + 14);
    format.compression = bytes.U32(strf.data + 16);
    const std::uint32_t coloursUsed = bytes.U32(strf.data + 32);

    // The range is checked in 64 bits before the sign is dropped and the value narrowed. A height
    // of -240 marks a top-down picture and becomes 240 rows with bottomUp false.
    if (width <= 0 || width > MaxAviDimension || height == 0 || height < -MaxAviDimension
        || height > MaxAviDimension)
        Fail();
    format.width = static_cast<int>(width);
    format.height = static_cast<int>(height < 0 ? -height : height);
    format.bottomUp = height > 0;

    const bool rgb8 = format.compression == kBiRgb && format.bitCount == 8;
    const bool rgb24 = format.compression == kBiRgb && format.bitCount == 24;
    // RLE8 is accepted for bottom-up pictures only; a negative height with it fails below.
    const bool rle8 = format.compression == kBiRle8 && format.bitCount == 8 && format.bottomUp;
    if (!rgb8 && !rgb24 && !rle8)
        Fail();

    if (format.bitCount == 8) {
        // A count the header states must be there; without one, take what the chunk holds.
        const qint64 room = (strf.size - infoSize) / 4;
        // A stated count of 16 needs 64 bytes after the header; a stated count of 0 takes up to
        // 256 entries from whatever is there.
        qint64 count = coloursUsed;
        if (count > 256)
            Fail();
        if (count == 0)
            count = std::min<qint64>(room, 256);
        else if (count > room)
            Fail();
        // Entries are four bytes in the order blue, green, red, unused.
        const unsigned char* entries = bytes.At(strf.data + infoSize, count * 4);
        for (qint64 i = 0; i < count; ++i)
            format.palette[static_cast<std::size_t>(i)] =
                qRgb(entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]);
    }
    // Entries not read from the file are still zero; setting the top byte makes them opaque black,
    // as Format_RGB32 expects.
    for (QRgb& entry : format.palette)
        entry |= 0xFF000000u;
    return format;
}

Headers ReadHeaders(const Bytes& bytes, const Chunk& hdrl)
{
    Headers headers;
    bool mainHeader = false;
    int streams = 0;
    ForEachChunk(bytes, hdrl.data + 4, hdrl.data + hdrl.size, [&](const Chunk& chunk) {
        if (chunk.id == FourCC("avih")) {
            if (chunk.size < kMainHeaderSize)
                Fail();
            headers.usPerFrame = bytes.U32(chunk.data);
            mainHeader = true;
            return;
        }
        if (!IsList(bytes, chunk, FourCC("strl")))
            return;
        // Streams of other kinds are counted as well, since the frame chunks are named by position
        // in the whole list: with sound first and video second, the video is number 1.
        const int number = streams++;
        std::optional<Chunk> strh, strf;
        ForEachChunk(bytes, chunk.data + 4, chunk.data + chunk.size, [&](const Chunk& part) {
            // The first chunk of each kind counts; repeats are ignored.
            if (part.id == FourCC("strh") && !strh)
                strh = part;
            else if (part.id == FourCC("strf") && !strf)
                strf = part;
        });
        if (!strh || strh->size < kStreamHeaderSize)
            Fail();
        // The first video stream wins. This test follows the size check above, so a short header
        // fails the file even for a stream that would be skipped.
        if (bytes.U32(strh->data) != FourCC("vids") || headers.videoStream >= 0)
            return;
        if (!strf)
            Fail();
        headers.videoStream = number;
        headers.streamScale = bytes.U32(strh->data + 20);
        headers.streamRate = bytes.U32(strh->data + 24);
        headers.format = ReadBitmapInfo(bytes, *strf);
    });
    // Chunk names have two digits for the stream, so numbers above 99 cannot be matched.
    if (!mainHeader || headers.videoStream < 0 || headers.videoStream > 99)
        Fail();
    return headers;
}

// The video stream's frame chunks in file order, 'rec ' lists included.
std::vector<Chunk> FindFrames(const Bytes& bytes, const Chunk& movi, int stream)
{
    // Stream 12 gives the names "12db" and "12dc". Either name is accepted, because the decoding
    // is chosen by the format and not by the chunk's name.
    const char tens = static_cast<char>('0' + stream / 10);
    const char ones = static_cast<char>('0' + stream % 10);
    const std::uint32_t dib = FourCC({tens, ones, 'd', 'b', 0});
    const std::uint32_t compressed = FourCC({tens, ones, 'd', 'c', 0});

    std::vector<Chunk> frames;
    auto visit = [&](const Chunk& chunk) {
        if (chunk.id != dib && chunk.id != compressed)
            return;
        if (frames.size() >= static_cast<std::size_t>(MaxAviFrames))
            Fail();
        frames.push_back(chunk);
    };
    ForEachChunk(bytes, movi.data + 4, movi.data + movi.size, [&](const Chunk& chunk) {
        // Looks one level deep: a list inside a 'rec ' list reaches visit as a plain chunk and
        // matches neither name.
        if (IsList(bytes, chunk, FourCC("rec ")))
            ForEachChunk(bytes, chunk.data + 4, chunk.data + chunk.size, visit);
        else
            visit(chunk);
    });
    return frames;
}

// Decodes frames into palette indices (8-bit) or BGR triplets (24-bit), rows in file order.
class FrameDecoder {
public:
    // File rows are padded to four bytes, while pixels_ holds them without padding: a 24-bit row 5
    // pixels wide has 15 bytes and a stride of 16. The members are initialised in declaration
    // order, so rowBytes_ must stay declared before stride_ and pixels_. The bytes and the format
    // are held by reference and must outlive the decoder.
    FrameDecoder(const Bytes& bytes, const VideoFormat& format)
        : bytes_(bytes)
        , format_(format)
        , rowBytes_(static_cast<qint64>(format.width) * (format.bitCount / 8))
        , stride_((rowBytes_ + 3) / 4 * 4)
        , pixels_(static_cast<std::size_t>(rowBytes_ * format.height), 0)
    {
    }

    // Must be called in file order, as pixels_ carries the previous picture into the next. An
    // empty RLE8 chunk passes through its decoder unchanged, which repeats that picture, or shows
    // index 0 everywhere if it is the first.
    QImage Decode(const Chunk& chunk)
    {
        if (format_.compression == kBiRle8)
            DecodeRle8(chunk);
        else if (chunk.size > 0)
            CopyRows(chunk);
        else if (!decoded_)
            Fail(); // an empty chunk repeats the previous frame, and there is none
        decoded_ = true;
        return ToImage();
    }

private:
    // For two 24-bit rows of 5 pixels, 16 + 15 = 31 bytes are enough.
    void CopyRows(const Chunk& chunk)
    {
        // The last row may go without its padding.
        if (chunk.size < stride_ * (format_.height - 1) + rowBytes_)
            Fail();
        for (int row = 0; row < format_.height; ++row)
            std::memcpy(Row(row), bytes_.At(chunk.data + stride_ * row, rowBytes_),
                        static_cast<std::size_t>(rowBytes_));
    }

    // Encoded runs, end of line, end of bitmap, delta moves and word-padded absolute runs.
    // Pixels the stream does not reach keep the previous frame's colours.
    void DecodeRle8(const Chunk& chunk)
    {
        const int width = format_.width;
        const int height = format_.height;
        qint64 pos = chunk.data;
        const qint64 end = chunk.data + chunk.size;
        // Every read stays inside the frame's own chunk.
        auto take = [&](qint64 count) {
            if (count > end - pos)
                Fail();
            const unsigned char* data = bytes_.At(pos, count);
            pos += count;
            return data;
        };
        int x = 0;
        int y = 0;
        while (pos < end) {
            const unsigned char* pair = take(2);
            const int count = pair[0];
            const int code = pair[1];
            if (count > 0) {
                // y may equal height after the last end of line, which is fine as long as no
                // pixels follow. A run that crosses the right edge fails instead of wrapping. The
                // pair 3, 7 writes index 7 three times.
                if (y >= height || count > width - x)
                    Fail();
                std::memset(Row(y) + x, code, static_cast<std::size_t>(count));
                x += count;
            } else if (code == 0) {
                x = 0;
                if (++y > height)
                    Fail();
            } else if (code == 1) {
                break;
            } else if (code == 2) {
                // Moves right and on by whole rows without writing, so the skipped pixels stay as
                // they were. Landing exactly on the width or height is allowed, since the checks
                // before each write catch a later run there.
                const unsigned char* move = take(2);
                x += move[0];
                y += move[1];
                if (x > width || y > height)
                    Fail();
            } else {
                // The bytes 0, 3, 9, 8, 7, 0 are three literal pixels 9, 8, 7 and one pad byte.
                // The room in the row is checked before anything is copied.
                if (y >= height || code > width - x)
                    Fail();
                std::memcpy(Row(y) + x, take(code), static_cast<std::size_t>(code));
                x += code;
                pos += code & 1; // word padding; a missing pad at the very end is harmless
            }
        }
    }

    unsigned char* Row(int fileRow) { return pixels_.data() + rowBytes_ * fileRow; }

    QImage ToImage()
    {
        QImage image(format_.width, format_.height, QImage::Format_RGB32);
        if (image.isNull())
            Fail();
        for (int row = 0; row < format_.height; ++row) {
            // Bottom-up files store the lowest row first: of 240 rows, file row 0 goes to image
            // row 239.
            const int imageRow = format_.bottomUp ? format_.height - 1 - row : row;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(imageRow));
            const unsigned char* in = Row(row);
            if (format_.bitCount == 8) {
                for (int x = 0; x < format_.width; ++x)
                    out[x] = format_.palette[in[x]];
            } else {
                for (int x = 0; x < format_.width; ++x)
                    out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            }
        }
        return image;
    }

    const Bytes& bytes_;
    const VideoFormat& format_;
    const qint64 rowBytes_;
    const qint64 stride_;
    std::vector<unsigned char> pixels_;
    bool decoded_ = false;
};

} // namespace

QString CannotOpenAviMessage()
{
    return QStringLiteral("Cannot open AVI");
}

TAviClip TAviClip::FromBytes(const QByteArray& data)
{
    const Bytes bytes(data);
    if (bytes.Size() < 12 || bytes.U32(0) != FourCC("RIFF") || bytes.U32(8) != FourCC("AVI "))
        Fail();
    // The stated size leaves out the first 8 bytes but includes the "AVI " type, hence the minimum
    // of 4 and the end at 8 + riffSize. Bytes after that end are ignored.
    const qint64 riffSize = bytes.U32(4);
    if (riffSize < 4 || riffSize > bytes.Size() - 8)
        Fail();

    std::optional<Chunk> hdrl, movi;
    ForEachChunk(bytes, 12, 8 + riffSize, [&](const Chunk& chunk) {
        if (!hdrl && IsList(bytes, chunk, FourCC("hdrl")))
            hdrl = chunk;
        else if (!movi && IsList(bytes, chunk, FourCC("movi")))
            movi = chunk;
    });
    if (!hdrl || !movi)
        Fail();

    const Headers headers = ReadHeaders(bytes, *hdrl);
    const VideoFormat& format = headers.format;
    const std::vector<Chunk> chunks = FindFrames(bytes, *movi, headers.videoStream);
    // The memory cost is checked before any frame is decoded. At 320 x 240 a frame takes 307200
    // bytes, so 218 frames fit in the limit and 219 do not.
    const qint64 frameBytes = static_cast<qint64>(format.width) * format.height * 4;
    if (chunks.empty() || frameBytes * static_cast<qint64>(chunks.size()) > MaxAviDecodedBytes)
        Fail();

    TAviClip clip;
    clip.size_ = QSize(format.width, format.height);
    if (headers.usPerFrame != 0) {
        clip.usPerFrame_ = headers.usPerFrame;
    } else if (headers.streamRate != 0 && headers.streamScale != 0) {
        // Adding half the rate rounds to nearest: scale 1001 and rate 30000 give 33367 us. The sum
        // is 64-bit, and the result is capped since a large scale with a small rate exceeds 32
        // bits.
        const std::uint64_t us = (1000000ull * headers.streamScale + headers.streamRate / 2)
            / headers.streamRate;
        clip.usPerFrame_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(us, UINT32_MAX));
    }
    FrameDecoder decoder(bytes, format);
    clip.frames_.reserve(chunks.size());
    for (const Chunk& chunk : chunks)
        clip.frames_.push_back(decoder.Decode(chunk));
    return clip;
}

TAviClip TAviClip::FromFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > MaxAviFileSize)
        Fail();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail();
    // Asks for one byte more than allowed, so a file that grew after the size check above is still
    // noticed.
    const QByteArray bytes = file.read(MaxAviFileSize + 1);
    if (bytes.size() > MaxAviFileSize || file.error() != QFileDevice::NoError)
        Fail();
    return FromBytes(bytes);
}
