/*
 * Makes picture files that Qt's writers are not used for: JPEGs with an Exif orientation, GIFs
 * with several frames, and HEIC or AVIF through libheif. JpegWithOrientation only writes the tag;
 * to get a file that shows a given upright picture, the image must first go through
 * StoredForOrientation with the same number. Exif numbers are written here high byte first and GIF
 * numbers low byte first, hence the two sets of Put helpers.
 */
#include "unit/PictureSamples.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QFile>
#include <QTransform>

#include <cstring>
#include <map>

namespace {

void Put16BE(QByteArray& b, int v)
{
    b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

void Put32BE(QByteArray& b, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

void Put16LE(QByteArray& b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

} // namespace

// The image is stored as it is, and the orientation goes into a segment inserted into the finished
// JPEG.
QByteArray JpegWithOrientation(const QImage& image, int orientation, int quality)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
    }
    // APP1 "Exif": a big-endian TIFF header and one IFD with the orientation tag (0x0112, SHORT).
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A", 4);
    // Where the tag directory starts, counted from "MM": right behind this 8-byte header.
    Put32BE(exif, 8);
    Put16BE(exif, 1);
    Put16BE(exif, 0x0112);
    Put16BE(exif, 3);
    Put32BE(exif, 1);
    // A SHORT fills only the first half of the four-byte value field; the two zeros after it fill
    // the rest.
    Put16BE(exif, orientation);
    Put16BE(exif, 0);
    Put32BE(exif, 0);
    QByteArray segment("\xFF\xE1", 2);
    // The segment's length counts its own two bytes but not the marker: 32 bytes of Exif data give
    // 34.
    Put16BE(segment, int(exif.size()) + 2);
    // The first two bytes are the JPEG's start marker, which has to stay in front.
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

QImage StoredForOrientation(const QImage& upright, int orientation)
{
    // The stored picture, turned by the tag's transformation, gives the upright one; so the
    // stored one is the upright one under the inverse.
    const bool mirror = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    int degrees = 0; // clockwise, after the mirror, to make the stored picture upright
    switch (orientation) {
    case 3: case 4: degrees = 180; break;
    case 6: case 7: degrees = 90; break;
    case 5: case 8: degrees = 270; break;
    default: break;
    }
    // Upright is the stored picture mirrored and then turned, so going back turns first and
    // mirrors second. For orientation 6, 96 x 160 upright is turned 90 degrees anticlockwise and
    // stored as 160 x 96. The mirror is its own inverse.
    QImage stored = upright.transformed(QTransform().rotate(-degrees));
    if (mirror)
        stored = stored.mirrored(true, false);
    return stored;
}

// Needs at least one frame, and the frames together may use at most 256 colours: a higher index
// would collide with the codes 256 and 257. The first frame sets the size of the whole picture.
QByteArray GifOf(const std::vector<QImage>& frames)
{
    const QImage& first = frames.front();
    QByteArray gif("GIF89a");
    Put16LE(gif, first.width());
    Put16LE(gif, first.height());
    gif.append(char(0xF7)).append('\0').append('\0'); // a global table of 256 colours
    std::map<QRgb, int> index;
    std::vector<QRgb> colours;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb c = frame.pixel(x, y) | 0xFF000000;
                // The insertion succeeds only for a colour not met before, so its number is also
                // its place in colours.
                if (index.emplace(c, int(colours.size())).second)
                    colours.push_back(c);
            }
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(colours.size()) ? colours[std::size_t(i)] : 0;
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    for (const QImage& frame : frames) {
        gif.append(char(0x2C));
        Put16LE(gif, 0);
        Put16LE(gif, 0);
        Put16LE(gif, frame.width());
        Put16LE(gif, frame.height());
        gif.append('\0');
        gif.append(char(8)); // LZW minimum code size
        // Every code 9 bits: a clear code before the table could grow past them.
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto put = [&](int code) {
            // Codes are packed from the lowest bit up. At most 7 bits are left over from the call
            // before, so 16 at most are waiting here.
            bits |= quint32(code) << count;
            count += 9;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        int sinceClear = 0;
        put(256);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // A decoder adds a table entry for each code after the first, starting at 258.
                // After 250 codes it has reached 506, still below 512, where codes would become 10
                // bits wide.
                if (sinceClear == 250) {
                    put(256);
                    sinceClear = 0;
                }
                put(index[frame.pixel(x, y) | 0xFF000000]);
                ++sinceClear;
            }
        put(257);
        // Writes the last bits, padded with zeros; without them the end code could be cut off.
        if (count > 0)
            data.append(char(bits & 0xFF));
        // GIF data comes in blocks of at most 255 bytes, each led by its length; the zero after
        // the loop ends the list.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append('\0');
    }
    gif.append(char(0x3B));
    return gif;
}

// Returns false when a step fails, for example when libheif has no encoder for the format. Later
// steps are then skipped, but whatever was made is still released, since both pointers stay null
// until they are filled.
bool WriteHeif(const QString& path, const QImage& image, bool avif)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, avif ? heif_compression_AV1 : heif_compression_HEVC,
                                                  &encoder).code == heif_error_Ok;
    heif_image* picture = nullptr;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, 90);
        ok = heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture)
                 .code == heif_error_Ok
            && heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code
                == heif_error_Ok;
    }
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        // Copied row by row because libheif's rows may be longer than the width * 3 bytes of
        // pixels.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
        ok = heif_context_encode_image(context, picture, encoder, nullptr, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (picture)
        heif_image_release(picture);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

