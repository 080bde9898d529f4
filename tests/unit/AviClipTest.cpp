/*
 * Checks the reading of AVI clips from bytes and files, and the writing of RLE8 ones. Hand-made
 * clips start as a ClipLayout, which BuildAvi turns into a whole RIFF file through the small byte
 * helpers; a test changes the fields it is about and gives the bytes to TAviClip::FromBytes.
 * Refused input must end in an Exception with the one message ExpectCannotOpen looks for. The
 * GameClip tests compare the clip in the build folder with freshly drawn frames, so that file must
 * exist before they run. The last test sends frames through WriteRle8Avi and back through the
 * reader.
 */
#include "toolkit/AviClip.h"
#include "tools/clip/AviWriter.h"
#include "tools/clip/ClipArt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

// ---- A small AVI builder, written from the file format rather than from our writer, so that
// the reader is checked against the format and each field can be bent on purpose. ----

QByteArray U16(unsigned value)
{
    // RIFF numbers are little-endian, so the low byte goes first: 40 becomes 28 00 in hex.
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>((value >> 8) & 0xFF);
    return out;
}

// Four bytes, lowest first: 1000 is 0x3E8 and comes out as E8 03 00 00. Negative sizes are cast to
// unsigned by the callers, which keeps their bit pattern, so a height of -2 is written as FE FF FF
// FF.
QByteArray U32(std::uint32_t value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// `id` must have at least four characters, as exactly four are read from it.
QByteArray Chunk(const char* id, const QByteArray& data)
{
    // The size counts the data alone, without the eight bytes of id and size and without the pad
    // byte below. A chunk of 7 bytes states 7 but takes up 8 + 7 + 1 = 16, which keeps the next
    // chunk on an even offset.
    QByteArray out = QByteArray(id, 4) + U32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() % 2)
        out.append('\0');
    return out;
}

QByteArray List(const char* type, const QByteArray& children)
{
    // A list is a chunk whose data begins with a four-letter type, so the type counts towards the
    // stated size: a list with no children states 4.
    return Chunk("LIST", QByteArray(type, 4) + children);
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// What BuildAvi writes, field by field. The defaults describe a well-formed 8-bit clip of 4 x 2
// pixels without frames, so a test has to add at least one frame before the clip can open. The
// fields are not checked against each other: a test may set them so that they disagree.
struct ClipLayout {
    std::int32_t width = 4;
    std::int32_t height = 2; // negative: top-down
    unsigned bitCount = 8;
    std::uint32_t compression = 0; // 0 BI_RGB, 1 BI_RLE8
    std::vector<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    std::int64_t coloursUsed = -1; // -1: the palette's size
    std::vector<QByteArray> frames;
    // Stream number in two digits, then the kind of chunk: "dc" for compressed and "db" for
    // uncompressed frames. It isn't derived from audioFirst; a test that puts the audio first has
    // to set "01dc" itself.
    const char* frameId = "00dc";
    std::uint32_t usPerFrame = 100000;
    std::uint32_t scale = 1;
    std::uint32_t rate = 10;
    // The full length of both headers is 56 bytes. A smaller value cuts the header's end off; a
    // larger one changes nothing.
    int avihSize = 56;
    int strhSize = 56;
    bool recLists = false;
    bool audioFirst = false; // an audio stream before the video, so video is stream 01
    QByteArray extraMovi;    // chunks appended to 'movi'
};

QByteArray MainHeader(const ClipLayout& s)
{
    // Ten numbers and 16 reserved bytes make the 56 bytes of the header. The height is written
    // without its sign, and it is widened to 64 bits first because the absolute value of INT_MIN
    // does not fit into 32.
    QByteArray avih = U32(s.usPerFrame) + U32(0) + U32(0) + U32(0x10)
        + U32(static_cast<std::uint32_t>(s.frames.size())) + U32(0) + U32(s.audioFirst ? 2 : 1)
        + U32(0) + U32(static_cast<std::uint32_t>(s.width))
        + U32(static_cast<std::uint32_t>(std::abs(std::int64_t{s.height}))) + QByteArray(16, '\0');
    // The cut is made before Chunk measures the data, so a short header states its own short size
    // truthfully, and only its length is wrong.
    return Chunk("avih", avih.left(s.avihSize));
}

QByteArray VideoStream(const ClipLayout& s)
{
    // The fields follow the format's order, with scale at byte 20 and rate at byte 24. Cut to 30
    // bytes, the header still has both but ends in the middle of the start field.
    QByteArray strh = QByteArray("vids") + QByteArray(4, '\0') + U32(0) + U16(0) + U16(0) + U32(0)
        + U32(s.scale) + U32(s.rate) + U32(0) + U32(static_cast<std::uint32_t>(s.frames.size()))
        + U32(0) + U32(0xFFFFFFFFu) + U32(0) + QByteArray(8, '\0');
    // A stated count of its own lets a test claim more colours than the loop below writes, as with
    // 200 stated over a palette of 4.
    const std::uint32_t used = s.coloursUsed < 0 ? static_cast<std::uint32_t>(s.palette.size())
                                                  : static_cast<std::uint32_t>(s.coloursUsed);
    // A 40-byte bitmap header. Here the height keeps its sign, since that is what tells top-down
    // rows from bottom-up ones. A 24-bit layout clears its palette, so the count of colours
    // becomes 0 and the frame data is all that gives the colours.
    QByteArray strf = U32(40) + U32(static_cast<std::uint32_t>(s.width))
        + U32(static_cast<std::uint32_t>(s.height)) + U16(1) + U16(s.bitCount) + U32(s.compression)
        + U32(0) + U32(0) + U32(0) + U32(used) + U32(0);
    // Palette entries are stored as blue, green, red and a zero byte, the reverse of the order in
    // qRgb.
    for (QRgb c : s.palette)
        strf += Bytes({qBlue(c), qGreen(c), qRed(c), 0});
    return List("strl", Chunk("strh", strh.left(s.strhSize)) + Chunk("strf", strf));
}

// A plain sound stream, one channel of 8 bits at 8000 samples a second. It is there to take stream
// number 0, so that the reader has to find the video by its type and not by its place.
QByteArray AudioStream()
{
    QByteArray strh = QByteArray("auds") + QByteArray(52, '\0');
    QByteArray strf = U16(1) + U16(1) + U32(8000) + U32(8000) + U16(1) + U16(8);
    return List("strl", Chunk("strh", strh) + Chunk("strf", strf));
}

// Puts the parts in file order: the header list, a JUNK chunk that a reader has to step over, and
// the 'movi' list with the frames. No index is written, and 'movi' comes last, so the file ends
// with its final frame or with extraMovi. Some tests rely on that when they reach for the last
// bytes or cut the file short.
QByteArray BuildAvi(const ClipLayout& s)
{
    const QByteArray streams = s.audioFirst ? AudioStream() + VideoStream(s) : VideoStream(s);
    QByteArray movi;
    for (const QByteArray& frame : s.frames) {
        const QByteArray chunk = Chunk(s.frameId, frame);
        movi += s.recLists ? List("rec ", chunk) : chunk;
    }
    movi += s.extraMovi;
    const QByteArray body = QByteArray("AVI ") + List("hdrl", MainHeader(s) + streams)
        + Chunk("JUNK", QByteArray(6, '\0')) + List("movi", movi);
    // The RIFF size leaves out the first eight bytes but takes in the "AVI " code, which is why
    // that code is part of the body.
    return QByteArray("RIFF") + U32(static_cast<std::uint32_t>(body.size())) + body;
}

// Sets the RIFF size to what the bytes hold, so a cut reaches the inner checks.
QByteArray WithRiffSizeFitted(QByteArray bytes)
{
    // With fewer than eight bytes there is no whole size field to mend, and the bytes go back as
    // they came.
    if (bytes.size() >= 8)
        bytes.replace(4, 4, U32(static_cast<std::uint32_t>(bytes.size() - 8)));
    return bytes;
}

// The pixels of an image as rows of colours, for readable failures.
std::vector<std::vector<QRgb>> PixelRows(const QImage& image)
{
    // The top row comes first, as QImage counts them, whichever way up the file stored them.
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            rows.back().push_back(image.pixel(x, y));
    }
    return rows;
}

// Indices 0 to 3 of ClipLayout's default palette, so expected rows can be read against the indices
// in the frame bytes.
const QRgb K = qRgb(0, 0, 0);
const QRgb R = qRgb(255, 0, 0);
const QRgb G = qRgb(0, 255, 0);
const QRgb B = qRgb(0, 0, 255);

void ExpectCannotOpen(const QByteArray& bytes)
{
    try {
        // Exceptions of other types are not caught here, so they leave the helper and fail the
        // test that called it.
        TAviClip::FromBytes(bytes);
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open AVI"));
    }
}

const TIndexedClip& DrawnGameClip()
{
    // Drawn on the first call and kept, as more than one test compares against the same frames.
    static const TIndexedClip clip = DrawIndexedClip();
    return clip;
}

QString GameClipPath()
{
    return QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
}

QByteArray GameClipBytes()
{
    QFile file(GameClipPath());
    // An unreadable file gives no bytes at all; the tests that index into the bytes assert on
    // their size first.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// ---- Decoding ----

TEST(AviClip, DecodesUncompressedEightBitFramesThroughThePalette)
{
    // 3 pixels a row, padded to 4 bytes; bottom-up. Index 200 lies outside the palette: black.
    ClipLayout layout;
    layout.width = 3;
    layout.height = 2;
    // The first stored row, 1 2 3, is the bottom one and shows as R G B; the second, 3 200 1, is
    // the top one and shows as B K R. The 0xEE bytes are padding and must not turn up as pixels.
    layout.frames = {Bytes({1, 2, 3, 0xEE, 3, 200, 1, 0xEE})};
    const TAviClip clip = TAviClip::FromBytes(BuildAvi(layout));
    ASSERT_EQ(clip.FrameCount(), 1);
    EXPECT_EQ(clip.FrameSize(), QSize(3, 2));
    EXPECT_EQ(clip.Frame(0).format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelRows(clip.Frame(0)), (std::vector<std::vector<QRgb>>{{B, K, R}, {R, G, B}}));
}

TEST(AviClip, DecodesTwentyFourBitFramesBottomUpAndTopDown)
{
    // 3 pixels of BGR a row, 9 bytes padded to 12.
    const QByteArray rows = Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE,
                                   10, 20, 30, 0, 0, 0, 255, 255, 255, 0xEE, 0xEE, 0xEE});
    const std::vector<QRgb> first = {R, G, B};
    const std::vector<QRgb> second = {qRgb(30, 20, 10), K, qRgb(255, 255, 255)};
    struct Case {
        std::int32_t height;
        std::vector<std::vector<QRgb>> expected;
    };
    // The same bytes are read both ways: with height 2 the first stored row ends up at the bottom,
    // with height -2 at the top. Any mix-up of the two shows as swapped rows.
    for (const Case& c : {Case{2, {second, first}}, Case{-2, {first, second}}}) {
        SCOPED_TRACE(c.height);
        ClipLayout layout;
        layout.width = 3;
        layout.height = c.height;
        layout.bitCount = 24;
        layout.palette.clear();
        layout.frames = {rows};
        // Uncompressed frames may carry this id too, while the 8-bit test above uses the default
        // "00dc"; the reader has to take both.
        layout.frameId = "00db";
        const TAviClip clip = TAviClip::FromBytes(BuildAvi(layout));
        ASSERT_EQ(clip.FrameCount(), 1);
        EXPECT_EQ(PixelRows(clip.Frame(0)), c.expected);
    }
}

TEST(AviClip, DecodesRle8RunsMovesAndDeltaFrames)
{
    ClipLayout layout;
    layout.width = 8;
    layout.height = 3;
    layout.compression = 1;
    // Streams start at the bottom left and climb. In the second one, the move 5 right and 1 up
    // leads from x = 0 to x = 5 in the middle row; the run of 1 steps on to x = 6, and the move 1
    // right and 1 up ends at x = 7 in the top row.
    layout.frames = {
        // Bottom row: a run of 3, then an absolute run of 5 (odd: one pad byte), end of line.
        // Middle row: a delta move 2 right, a run of 2, end of line. Top row: absolute run of 4,
        // a run of 4, end of bitmap.
        Bytes({3, 1, 0, 5, 2, 3, 2, 3, 2, 0, 0, 0,
               0, 2, 2, 0, 2, 3, 0, 0,
               0, 4, 1, 1, 2, 2, 4, 3, 0, 1}),
        // Only changes: a move to the middle row's x = 5 and a run of 1, a move on to the top
        // row's x = 7 and a run of 1. Nothing after end of bitmap counts.
        Bytes({0, 2, 5, 1, 1, 1, 0, 2, 1, 1, 1, 2, 0, 1, 3, 3}),
        // No changes at all.
        QByteArray(),
    };
    const TAviClip clip = TAviClip::FromBytes(BuildAvi(layout));
    ASSERT_EQ(clip.FrameCount(), 3);
    // Pixels a stream never reaches keep palette index 0 in the first frame.
    const std::vector<std::vector<QRgb>> first = {
        {R, R, G, G, B, B, B, B},
        {K, K, B, B, K, K, K, K},
        {R, R, R, G, B, G, B, G},
    };
    EXPECT_EQ(PixelRows(clip.Frame(0)), first);
    // A later frame is painted over the one before it, so everything but the two changed pixels
    // must stay, and the empty third chunk must show the second frame again and not the first.
    std::vector<std::vector<QRgb>> second = first;
    second[1][5] = R;
    second[0][7] = G;
    EXPECT_EQ(PixelRows(clip.Frame(1)), second);
    EXPECT_EQ(PixelRows(clip.Frame(2)), second);
}

TEST(AviClip, FindsFramesInRecordListsAndInAnyVideoStream)
{
    ClipLayout layout;
    layout.width = 2;
    layout.height = 1;
    // Two pixels and two bytes of padding for each row.
    layout.frames = {Bytes({1, 2, 0, 0}), Bytes({3, 3, 0, 0})};
    layout.recLists = true;
    const TAviClip inRecords = TAviClip::FromBytes(BuildAvi(layout));
    ASSERT_EQ(inRecords.FrameCount(), 2);
    EXPECT_EQ(inRecords.Frame(1).pixel(0, 0), B);

    // Video as stream 1: its chunks are 01dc; the audio's 00wb and a palette change are skipped.
    layout.recLists = false;
    layout.audioFirst = true;
    layout.frameId = "01dc";
    // These chunks come after the frames; were either taken for a frame, the count below would be
    // 3 or 4 instead of 2.
    layout.extraMovi = Chunk("00wb", QByteArray(10, '\x7f')) + Chunk("01pc", QByteArray(8, '\0'));
    const TAviClip second = TAviClip::FromBytes(BuildAvi(layout));
    ASSERT_EQ(second.FrameCount(), 2);
    EXPECT_EQ(PixelRows(second.Frame(0)), (std::vector<std::vector<QRgb>>{{R, G}}));
}

TEST(AviClip, AnEmptyChunkRepeatsThePreviousFrame)
{
    ClipLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.frames = {Bytes({1, 2, 0, 0}), QByteArray()};
    const TAviClip clip = TAviClip::FromBytes(BuildAvi(layout));
    ASSERT_EQ(clip.FrameCount(), 2);
    // Here the clip is uncompressed, where a frame would normally need its full 4 bytes; a chunk
    // of length 0 is the exception and is allowed only after a first real frame.
    EXPECT_EQ(clip.Frame(1), clip.Frame(0));
}

TEST(AviClip, TakesTheFrameDurationFromTheMainHeaderOrTheStreamRate)
{
    ClipLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.frames = {Bytes({1, 2, 0, 0})};
    // The two sources disagree on purpose: the stream's 10 frames a second would give 100000, so
    // 66666 can only come from the main header.
    layout.usPerFrame = 66666;
    layout.rate = 10;
    EXPECT_EQ(TAviClip::FromBytes(BuildAvi(layout)).MicrosecondsPerFrame(), 66666u);
    // Zero in the main header makes the stream's scale and rate count: 2 / 25 of a second is 80000
    // microseconds. With a rate of 0 as well, the duration is 0, and nothing may be divided by it.
    layout.usPerFrame = 0;
    layout.scale = 2;
    layout.rate = 25; // 12.5 frames a second
    EXPECT_EQ(TAviClip::FromBytes(BuildAvi(layout)).MicrosecondsPerFrame(), 80000u);
    layout.rate = 0;
    EXPECT_EQ(TAviClip::FromBytes(BuildAvi(layout)).MicrosecondsPerFrame(), 0u);
}

// ---- Damaged and unsupported files ----

TEST(AviClip, RefusesDamagedAndUnsupportedFiles)
{
    auto good = [] {
        ClipLayout layout;
        layout.width = 4;
        layout.height = 2;
        // Uncompressed rows of 4 pixels need no padding, so 2 rows take exactly these 8 bytes; one
        // byte fewer is a case of its own below.
        layout.frames = {QByteArray(8, '\1')};
        return layout;
    };
    auto rle = [](QByteArray stream) {
        ClipLayout layout;
        layout.width = 4;
        layout.height = 2;
        layout.compression = 1;
        layout.frames = {std::move(stream)};
        return layout;
    };
    // Each call starts from a fresh good layout, so a change made for one case cannot reach the
    // next.
    auto with = [&](const std::function<void(ClipLayout&)>& change) {
        ClipLayout layout = good();
        change(layout);
        return BuildAvi(layout);
    };
    // The good file opens, so each case below fails for its own reason.
    ASSERT_EQ(TAviClip::FromBytes(BuildAvi(good())).FrameCount(), 1);

    QByteArray frameClaimsTooMuch = BuildAvi(good());
    // The file ends with the frame's 8 bytes, and the 4 before them are its size. Only that number
    // changes, to 4096, while the lists around it keep their true sizes.
    frameClaimsTooMuch.replace(frameClaimsTooMuch.size() - 8 - 4, 4, U32(4096));

    QByteArray tenThousandAndOne;
    {
        ClipLayout layout = rle(Bytes({0, 1}));
        layout.frames.assign(MaxAviFrames + 1, QByteArray());
        tenThousandAndOne = BuildAvi(layout);
    }

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The RLE8 cases run on a bitmap of 4 x 2. An absolute run of 3 after a run of 2 would end at
    // x = 5; two ends of line leave the top row, so the run after them has no row to go to; a move
    // 3 up from the bottom row passes the top. In the case with other streams' chunks, the video
    // is stream 0 and the chunk belongs to stream 1.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("just some text, not a clip at all")},
        {"wave file", QByteArray("RIFF") + U32(4) + QByteArray("WAVE")},
        {"RIFF size past the end", QByteArray("RIFF") + U32(1000) + QByteArray("AVI ")},
        {"RIFF size too small", QByteArray("RIFF") + U32(2) + QByteArray("AVI ")},
        {"no lists", QByteArray("RIFF") + U32(4) + QByteArray("AVI ")},
        {"short main header", with([](ClipLayout& s) { s.avihSize = 40; })},
        {"short stream header", with([](ClipLayout& s) { s.strhSize = 30; })},
        {"palette shorter than stated", with([](ClipLayout& s) { s.coloursUsed = 200; })},
        {"more than 256 colours", with([](ClipLayout& s) { s.coloursUsed = 257; })},
        {"frame claims more than the file holds", frameClaimsTooMuch},
        {"frame with too few bytes", with([](ClipLayout& s) { s.frames = {QByteArray(7, '\1')}; })},
        {"first frame empty", with([](ClipLayout& s) { s.frames = {QByteArray()}; })},
        {"zero frames", with([](ClipLayout& s) { s.frames.clear(); })},
        {"only other streams' chunks",
         with([](ClipLayout& s) { s.frames.clear(); s.extraMovi = Chunk("01dc", QByteArray(8, '\1')); })},
        {"16-bit", with([](ClipLayout& s) { s.bitCount = 16; })},
        {"4-bit", with([](ClipLayout& s) { s.bitCount = 4; })},
        {"32-bit", with([](ClipLayout& s) { s.bitCount = 32; })},
        {"RLE4", with([](ClipLayout& s) { s.compression = 2; s.bitCount = 4; })},
        {"a video codec", with([](ClipLayout& s) { s.compression = 0x47504A4D; })}, // MJPG
        {"RLE8 at 24 bits", with([](ClipLayout& s) { s.compression = 1; s.bitCount = 24; })},
        {"RLE8 top-down", with([](ClipLayout& s) { s.compression = 1; s.height = -2; })},
        {"width 0", with([](ClipLayout& s) { s.width = 0; })},
        {"width negative", with([](ClipLayout& s) { s.width = -4; })},
        {"height 0", with([](ClipLayout& s) { s.height = 0; })},
        {"width 4097", with([](ClipLayout& s) { s.width = 4097; })},
        {"height -4097", with([](ClipLayout& s) { s.height = -4097; })},
        {"height INT_MIN", with([](ClipLayout& s) { s.height = INT_MIN; })},
        {"more than 10000 frames", tenThousandAndOne},
        {"decoded frames beyond the memory cap", [&] {
             // The file is tiny, since two bytes end each bitmap, but a decoded frame has 4096 x
             // 4096 pixels of 4 bytes, or 64 MiB, and two of them make 128 MiB. A small file must
             // not be able to ask for that much memory.
             ClipLayout layout = rle(Bytes({0, 1}));
             layout.width = 4096;
             layout.height = 4096;
             layout.frames = {Bytes({0, 1}), Bytes({0, 1})};
             return BuildAvi(layout);
         }()},
        {"RLE8 run past the row's end", BuildAvi(rle(Bytes({5, 1, 0, 1})))},
        {"RLE8 absolute run past the row's end", BuildAvi(rle(Bytes({2, 1, 0, 3, 1, 1, 1, 0})))},
        {"RLE8 run above the top row", BuildAvi(rle(Bytes({0, 0, 0, 0, 1, 1})))},
        {"RLE8 move past the right edge", BuildAvi(rle(Bytes({0, 2, 5, 0, 0, 1})))},
        {"RLE8 move past the top", BuildAvi(rle(Bytes({0, 2, 0, 3, 0, 1})))},
        {"RLE8 absolute run cut short", BuildAvi(rle(Bytes({0, 4, 1, 1})))},
        {"RLE8 move cut short", BuildAvi(rle(Bytes({0, 2, 1})))},
        {"RLE8 odd byte at the end", BuildAvi(rle(Bytes({4, 1, 4})))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCannotOpen(c.bytes);
    }
}

TEST(AviClip, RefusesAFileCutAnywhere)
{
    ClipLayout layout;
    layout.width = 4;
    layout.height = 2;
    layout.frames = {QByteArray(8, '\1')};
    const QByteArray whole = BuildAvi(layout);
    // Cut at every byte, as a short download leaves it, and also with the RIFF size mended to
    // the cut, so the inner lists are the ones found short.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        ExpectCannotOpen(whole.left(cut));
        ExpectCannotOpen(WithRiffSizeFitted(whole.left(cut)));
    }
}

TEST(AviClip, FromFileRefusesMissingFilesAndFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty path, a file that isn't there and a folder all have to give the same message as
    // damaged bytes do.
    for (const QString& path : {QString(), dir.filePath("missing.avi"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        try {
            TAviClip::FromFile(path);
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot open AVI"));
        }
    }
}

// Random damage to real clips either opens or gives "Cannot open AVI"; never a crash, a hang
// or another error. Half the hits land in the headers, where the sizes live.
TEST(AviClip, SurvivesRandomDamage)
{
    const QByteArray gameClip = GameClipBytes();
    ASSERT_FALSE(gameClip.isEmpty()) << "the build writes " << GameClipPath().toStdString();
    ClipLayout small;
    small.width = 8;
    small.height = 3;
    small.compression = 1;
    small.frames = {Bytes({3, 1, 0, 5, 2, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1}),
                    Bytes({0, 2, 5, 1, 1, 1, 0, 1})};
    // A small clip from our writer, with its index, stands in for the game's clip in most
    // rounds: decoding all of that clip each time would make the loop slow.
    QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(250, 10, 10), qRgb(10, 250, 10), qRgb(10, 10, 250)};
    std::vector<QImage> frames;
    for (int f = 0; f < 5; ++f) {
        QImage frame(24, 16, QImage::Format_Indexed8);
        frame.setColorTable(palette);
        frame.fill(0u);
        for (int y = 0; y < 16; ++y)
            for (int x = f; x < 24; x += 3 + y % 4)
                frame.setPixel(x, y, static_cast<uint>((x + y + f) % 4));
        frames.push_back(frame);
    }
    const QByteArray samples[] = {gameClip, BuildAvi(small), WriteRle8Avi(frames, palette, 10)};

    // The seed is fixed and std::mt19937 gives the same numbers everywhere, so a round named in a
    // failure can be run again. Adding or removing a call to random() changes all the damage after
    // it.
    std::mt19937 random(20240611u);
    auto below = [&](qsizetype n) {
        // A number from 0 to n - 1; the lower bound of 1 keeps the remainder from dividing by zero
        // when n is 0.
        return static_cast<qsizetype>(random() % static_cast<std::uint32_t>(std::max<qsizetype>(n, 1)));
    };
    // Values at the edges of signed, unsigned and 16-bit numbers, and the largest side with the
    // first one that is refused.
    const std::uint32_t extremes[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFu, 4096, 4097};
    int opened = 0;
    constexpr int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        // Every tenth round takes the game's clip, 300 of the 3000. Of the others, odd rounds take
        // the writer's clip and even ones the hand-made one. The bytes are a copy, so damage does
        // not build up from round to round.
        QByteArray bytes = samples[round % 10 == 0 ? 0 : 1 + round % 2];
        const int hits = 1 + static_cast<int>(random() % 4);
        // A cut at offset 0 leaves nothing to damage, so the hits stop there; the empty bytes are
        // still given to the reader.
        for (int h = 0; h < hits && !bytes.isEmpty(); ++h) {
            const qsizetype headers = std::min<qsizetype>(bytes.size(), 1200);
            const qsizetype at = random() % 2 ? below(headers) : below(bytes.size());
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                // A number of four bytes must fit before the end, or the replacement would make
                // the file longer; too near the end, the hit does nothing.
                if (at + 4 <= bytes.size())
                    bytes.replace(at, 4, U32(extremes[random() % std::size(extremes)]));
                break;
            case 2:
                bytes.truncate(at);
                bytes = WithRiffSizeFitted(bytes);
                break;
            default:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            }
        }
        try {
            const TAviClip clip = TAviClip::FromBytes(bytes);
            // A damaged clip that opens must still be whole enough to use: it has at least one
            // frame, and its last one can be fetched.
            ASSERT_GT(clip.FrameCount(), 0);
            ASSERT_FALSE(clip.Frame(clip.FrameCount() - 1).isNull());
            ++opened;
        } catch (const Exception& e) {
            ASSERT_EQ(e.Message(), QStringLiteral("Cannot open AVI")) << "round " << round;
        } catch (...) {
            FAIL() << "another error in round " << round;
        }
    }
    // Damage in pixels leaves a clip that still opens; the loop must have seen both outcomes.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, rounds);
}

// ---- The game's own clip and its writer ----

TEST(GameClip, FileHoldsTheDrawnFramesExactly)
{
    const TAviClip clip = TAviClip::FromFile(GameClipPath());
    const TIndexedClip& drawn = DrawnGameClip();
    ASSERT_EQ(clip.FrameSize(), QSize(ClipSide, ClipSide));
    ASSERT_EQ(clip.FrameCount(), ClipFrameCount);
    ASSERT_EQ(static_cast<int>(drawn.frames.size()), ClipFrameCount);
    EXPECT_EQ(clip.MicrosecondsPerFrame(), 1000000u / ClipFramesPerSecond);
    ASSERT_LE(drawn.palette.size(), 256);
    for (int i = 0; i < ClipFrameCount; ++i) {
        SCOPED_TRACE(i);
        // The drawn frames hold palette indices and the reader gives RGB32, so they are brought to
        // the same format before they are compared.
        const QImage expected = drawn.frames[static_cast<std::size_t>(i)].convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(clip.Frame(i) == expected);
        // Two opposite corners must show the plain background in each frame.
        EXPECT_EQ(clip.Frame(i).pixel(0, 0), ClipBackground);
        EXPECT_EQ(clip.Frame(i).pixel(ClipSide - 1, ClipSide - 1), ClipBackground);
    }
    // It moves: the flying piece is away from home in the middle of the loop.
    EXPECT_FALSE(clip.Frame(0) == clip.Frame(ClipFrameCount / 2));
}

TEST(GameClip, FileIsAStandardIndexedRle8Avi)
{
    const QByteArray bytes = GameClipBytes();
    ASSERT_GE(bytes.size(), 12);
    // Reads a little-endian number. Each byte goes through unsigned char, because a char above 127
    // could be negative and would fill the upper bits with ones. The offset isn't checked here, so
    // callers need four bytes from `at` on.
    auto u32 = [&](qsizetype at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]))
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32(4), static_cast<std::uint32_t>(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("AVI "));

    const qsizetype movi = bytes.indexOf("movi");
    // Searched from the end, since the index follows the frames and the same four letters might
    // turn up by chance in the pixel data.
    const qsizetype idx1 = bytes.lastIndexOf("idx1");
    ASSERT_GT(movi, 0);
    ASSERT_GT(idx1, movi);
    EXPECT_EQ(bytes.mid(movi - 8, 4), QByteArray("LIST"));
    // Eight bytes of id and size, then 16 into the bitmap header, where the compression is stored.
    EXPECT_EQ(u32(bytes.indexOf("strf") + 8 + 16), 1u) << "BI_RLE8";

    // Every index entry points at its frame chunk, counted from the 'movi' code; frame 0 alone
    // is a key frame.
    const qsizetype entries = u32(idx1 + 4) / 16;
    ASSERT_EQ(entries, ClipFrameCount);
    for (qsizetype i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        const qsizetype entry = idx1 + 8 + 16 * i;
        EXPECT_EQ(bytes.mid(entry, 4), QByteArray("00dc"));
        EXPECT_EQ(u32(entry + 4), i == 0 ? 0x10u : 0u);
        const qsizetype chunk = movi + u32(entry + 8);
        // Makes sure the chunk's own id and size lie inside the file before they are read.
        ASSERT_LE(chunk + 8, bytes.size());
        EXPECT_EQ(bytes.mid(chunk, 4), QByteArray("00dc"));
        EXPECT_EQ(u32(chunk + 4), u32(entry + 12));
    }
}

TEST(GameClip, IsWrittenAgainByteForByte)
{
    const TIndexedClip& drawn = DrawnGameClip();
    // Drawing and writing must give the same result each time, so the clip in the build folder has
    // to match a new one to the byte. A change in the drawing or the writer without a rebuilt clip
    // fails here.
    EXPECT_TRUE(WriteRle8Avi(drawn.frames, drawn.palette, ClipFramesPerSecond) == GameClipBytes());
}

// The writer's encoder against the reader on frames that stress its moves and run limits:
// rows wider than a run, skips longer than a move, rows changed only at their ends.
TEST(AviWriter, Rle8FramesRoundTripThroughTheReader)
{
    // The red part is the index itself, so no two colours are alike and a wrong index cannot pass
    // as the right colour.
    const QList<QRgb> palette = [] {
        QList<QRgb> colours;
        for (int i = 0; i < 256; ++i)
            colours.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
        return colours;
    }();
    auto blank = [&](int width, int height, int index) {
        QImage image(width, height, QImage::Format_Indexed8);
        image.setColorTable(palette);
        image.fill(static_cast<uint>(index));
        return image;
    };
    std::mt19937 random(7u);
    struct Case {
        const char* name;
        std::vector<QImage> frames;
    };
    std::vector<Case> cases;
    {
        // A run or a move holds at most 255 in its one byte, so a row of 600 equal pixels needs at
        // least three runs, such as 255 + 255 + 90.
        std::vector<QImage> frames{blank(600, 3, 5)};
        frames.push_back(frames.back());
        // The new frame is a copy of the one before, and setPixel gives it pixels of its own, so
        // the earlier frame stays as it was and the two differ in this pixel alone.
        frames.back().setPixel(599, 0, 9); // last pixel of the top row
        frames.push_back(frames.back());
        frames.back().setPixel(0, 2, 1); // first pixel of the bottom row
        // Between the changes at x = 0 and x = 598 lie 597 unchanged pixels, more than two moves
        // can cross.
        frames.back().setPixel(598, 2, 2);
        frames.push_back(frames.back()); // unchanged
        cases.push_back({"wide rows, changes at the ends", frames});
    }
    {
        std::vector<QImage> frames{blank(20, 600, 3)};
        frames.push_back(frames.back());
        // The stream starts at the bottom, so the change at (2, 599) comes first and this one 599
        // rows later, a climb of at least three moves: 255 + 255 + 89.
        frames.back().setPixel(10, 0, 4); // 599 rows above the bottom
        frames.back().setPixel(2, 599, 4);
        cases.push_back({"tall, long vertical skips", frames});
    }
    {
        std::vector<QImage> frames;
        for (int f = 0; f < 4; ++f) {
            // These frames start from index 0 and not from the frame before. Frame 0 is noise
            // throughout; in the later ones about a third of the pixels are drawn anew and the
            // rest are 0. Frame 2 draws from three indices only, so equal neighbours are more
            // common and runs mix with single pixels.
            QImage image = blank(37, 11, 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (f == 0 || random() % 3 == 0)
                        image.setPixel(x, y, random() % (f == 2 ? 3 : 256));
            frames.push_back(image);
        }
        cases.push_back({"noise and sparse changes", frames});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TAviClip clip = TAviClip::FromBytes(WriteRle8Avi(c.frames, palette, 10));
        // An unchanged frame must still count as one, or the frames after it would be compared
        // with the wrong pictures.
        ASSERT_EQ(clip.FrameCount(), static_cast<int>(c.frames.size()));
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_TRUE(clip.Frame(static_cast<int>(i)) == c.frames[i].convertToFormat(QImage::Format_RGB32))
                << "frame " << i;
    }
}
