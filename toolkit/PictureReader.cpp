#include "toolkit/PictureReader.h"

#include "toolkit/BmpDecoder.h"
#include "toolkit/Errors.h"
#include "toolkit/HeifReader.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The formats Qt reads for us, by the names its readers give them.
constexpr std::array<const char*, 7> kQtFormats = {"png", "jpeg", "jpg", "webp", "tiff", "tif", "gif"};

// The most pixels one byte of a file can stand for. A JPEG spends at least one bit on every 8 x 8
// block of its first scan, whatever the picture, so 512 pixels a byte; twice that is allowed.
// Deflate (PNG, TIFF), LZW (GIF, TIFF), WebP and the HEIF codecs pack flat areas much further,
// but never past 65536 pixels a byte. A file claiming more pixels than that is damaged, however
// few bytes its header needs: it is refused before anything is allocated for it.
constexpr qint64 kJpegPixelsPerByte = 1024;
constexpr qint64 kPixelsPerByte = 65536;

// Decoded pictures are held as 32-bit pixels.
constexpr qint64 kBytesPerPixel = 4;

// JPEG's decoder reduces by 1/8 steps while it reads.
constexpr int kJpegScaleSteps = 8;

// Picture formats that Qt does not know but a player may try, by their first bytes.
struct TSignature {
    QByteArray start;
    const char* name;
};

QString ForeignFormat(const QByteArray& head)
{
    const TSignature signatures[] = {
        {QByteArrayLiteral("8BPS"), "PSD"},
        {QByteArrayLiteral("\xFF\x0A"), "JPEG XL"},
        {QByteArrayLiteral("\x00\x00\x00\x0CJXL \x0D\x0A\x87\x0A"), "JPEG XL"},
        {QByteArrayLiteral("\x00\x00\x00\x0CjP  \x0D\x0A\x87\x0A"), "JPEG 2000"},
        {QByteArrayLiteral("\xFF\x4F\xFF\x51"), "JPEG 2000"},
    };
    for (const TSignature& s : signatures)
        if (head.startsWith(s.start))
            return QString::fromLatin1(s.name);
    return QString();
}

// Reads a file front to back through a buffer of its own, a byte or a stretch at a time.
class TByteStream {
public:
    explicit TByteStream(QFile& file)
        : file_(file)
    {
    }

    int Get()
    {
        if (pos_ == size_ && !Fill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    bool Skip(qint64 count)
    {
        const qint64 here = std::min<qint64>(count, size_ - pos_);
        pos_ += static_cast<int>(here);
        count -= here;
        if (count == 0)
            return true;
        const qint64 target = file_.pos() + count;
        return target <= file_.size() && file_.seek(target);
    }

    // Steps to the next 0xFF byte; false at the end of the file.
    bool FindFF()
    {
        for (;;) {
            const void* hit = std::memchr(buffer_.data() + pos_, 0xFF, static_cast<std::size_t>(size_ - pos_));
            if (hit) {
                pos_ = static_cast<int>(static_cast<const char*>(hit) - buffer_.data());
                return true;
            }
            pos_ = size_;
            if (!Fill())
                return false;
        }
    }

private:
    bool Fill()
    {
        const qint64 got = file_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
        pos_ = 0;
        size_ = got > 0 ? static_cast<int>(got) : 0;
        return size_ > 0;
    }

    QFile& file_;
    std::array<char, 64 * 1024> buffer_ {};
    int pos_ = 0;
    int size_ = 0;
};

// Whether a JPEG goes on to its end-of-image marker. Qt's reader shows a JPEG cut short as a
// picture grey below the cut, without a word; this walks the file's segments by their lengths
// and its coded data to the next marker, and finds out.
bool JpegReachesItsEnd(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TByteStream in(file);
    if (in.Get() != 0xFF || in.Get() != 0xD8)
        return false;
    for (;;) {
        if (in.Get() != 0xFF)
            return false;
        int marker = in.Get();
        while (marker == 0xFF) // fill bytes
            marker = in.Get();
        if (marker < 0)
            return false;
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        const int high = in.Get();
        const int low = in.Get();
        if (low < 0 || ((high << 8) | low) < 2 || !in.Skip(((high << 8) | low) - 2))
            return false;
        if (marker != 0xDA)
            continue;
        // Coded data after a start of scan, up to a marker other than a stuffed zero or a restart.
        for (;;) {
            if (!in.FindFF())
                return false;
            in.Get();
            int next = in.Get();
            while (next == 0xFF)
                next = in.Get();
            if (next < 0)
                return false;
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                continue;
            if (next == 0xD9)
                return true;
            // Another segment (tables, the next scan): read it as above.
            const int h = in.Get();
            const int l = in.Get();
            if (l < 0 || ((h << 8) | l) < 2 || !in.Skip(((h << 8) | l) - 2))
                return false;
            if (next != 0xDA)
                break;
        }
    }
}

// A picture claiming more pixels than its file could hold.
void CheckClaim(const QString& path, QSize size, qint64 fileSize, qint64 pixelsPerByte)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels / pixelsPerByte > fileSize)
        throw Exception(QStringLiteral("Картинка %1 повреждена: в файле слишком мало данных для картинки %2 × %3")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height()));
}

void CheckMemory(const QString& path, QSize decoded)
{
    if (qint64(decoded.width()) * decoded.height() * kBytesPerPixel > PictureMemoryLimit())
        TooLargePicture(path);
}

} // namespace

qint64 PictureMemoryLimit()
{
    qint64 availableKb = 0;
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, info)) {
            long long kb = 0;
            if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) {
                availableKb = kb;
                break;
            }
        }
        std::fclose(info);
    }
    return std::max(MaxPictureBytes, availableKb * 1024 / 2);
}

TPictureReader::TPictureReader(const QString& path)
    : path_(path)
    , file_(path)
{
    // Only regular files: a FIFO or a device would block or never end.
    if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly))
        CannotReadPicture(path);
    const qint64 fileSize = file_.size();
    const QByteArray head = file_.peek(64);
    if (head.startsWith("BM")) {
        kind_ = TKind::Bmp;
        bmp_ = DecodeBmp(file_, fileSize, path);
        size_ = bmp_.size();
        return;
    }
    if (THeifReader::Recognises(head)) {
        if (!THeifReader::Supported(head))
            UnsupportedPictureFormat(path, THeifReader::FormatName(head));
        kind_ = TKind::Heif;
        file_.close();
        heifReader_ = std::make_unique<THeifReader>(path);
        size_ = heifReader_->Size();
        CheckClaim(path, size_, fileSize, kPixelsPerByte);
        return;
    }
    OpenWithQt(fileSize);
}

TPictureReader::~TPictureReader() = default;

void TPictureReader::OpenWithQt(qint64 fileSize)
{
    kind_ = TKind::Qt;
    qtReader_ = std::make_unique<QImageReader>(&file_);
    qtReader_->setDecideFormatFromContent(true);
    qtFormat_ = qtReader_->format();
    if (qtFormat_.isEmpty()) {
        const QString foreign = ForeignFormat(file_.peek(16));
        if (!foreign.isEmpty())
            UnsupportedPictureFormat(path_, foreign);
        NotAPicture(path_);
    }
    if (std::find(kQtFormats.begin(), kQtFormats.end(), qtFormat_) == kQtFormats.end())
        UnsupportedPictureFormat(path_, QString::fromLatin1(qtFormat_).toUpper());
    const QSize stored = qtReader_->size();
    if (!stored.isValid() || stored.isEmpty())
        DamagedPicture(path_);
    const bool jpeg = qtFormat_ == "jpeg" || qtFormat_ == "jpg";
    CheckClaim(path_, stored, fileSize, jpeg ? kJpegPixelsPerByte : kPixelsPerByte);
    if (jpeg && !JpegReachesItsEnd(path_))
        DamagedPicture(path_);
    transformation_ = qtReader_->transformation();
    size_ = transformation_.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
}

QImage TPictureReader::Read(QSize atLeast)
{
    switch (kind_) {
    case TKind::Bmp:
        return std::move(bmp_);
    case TKind::Heif:
        CheckMemory(path_, size_);
        return heifReader_->Read();
    case TKind::Qt:
        break;
    }
    return ReadWithQt(atLeast);
}

QImage TPictureReader::ReadWithQt(QSize atLeast)
{
    // Everything below is in the file's own orientation; the reader turns the picture last.
    const bool turned = transformation_.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = turned ? size_.transposed() : size_;
    const QSize need = turned ? atLeast.transposed() : atLeast;
    QSize decoded = stored;
    if ((qtFormat_ == "jpeg" || qtFormat_ == "jpg") && !need.isEmpty()) {
        // Asked for m/8 of its size (rounded down), the JPEG reader decodes at m/8 (its own
        // sizes round up) and trims the odd pixel; so the smallest m whose size still holds `need`.
        for (int m = 1; m < kJpegScaleSteps; ++m) {
            const QSize step(int(qint64(stored.width()) * m / kJpegScaleSteps),
                             int(qint64(stored.height()) * m / kJpegScaleSteps));
            if (step.width() >= need.width() && step.height() >= need.height()) {
                decoded = step;
                break;
            }
        }
    }
    CheckMemory(path_, decoded);
    if (decoded != stored)
        qtReader_->setScaledSize(decoded);
    qtReader_->setAutoTransform(true);
    QImageReader::setAllocationLimit(static_cast<int>(std::min<qint64>(PictureMemoryLimit() / (1024 * 1024), INT_MAX)));
    QImage image = qtReader_->read();
    if (image.isNull())
        DamagedPicture(path_);
    // Qt's reader gives a file named "…@2x.png" a device pixel ratio of 2, and a painter would then
    // draw the picture at half its size; a player's picture is just its pixels.
    image.setDevicePixelRatio(1);
    return image;
}
