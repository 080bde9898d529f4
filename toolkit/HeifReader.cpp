/*
 * Reads a HEIF picture in two stages: the constructor opens the file and takes its primary image's
 * handle and size, and Read decodes the pixels from that handle into a QImage. The static tests
 * need only the first bytes of a file, so a caller can choose a reader before making one. Errors
 * from libheif go through Refuse, which turns them into the toolkit's picture exceptions.
 */
#include "toolkit/HeifReader.h"

#include "toolkit/BmpDecoder.h"
#include "toolkit/Errors.h"

#include <libheif/heif.h>

#include <QFile>

#include <cstring>
#include <memory>

namespace {

const uint8_t* Bytes(const QByteArray& head)
{
    return reinterpret_cast<const uint8_t*>(head.constData());
}

// libheif's verdict on a file, as the player is told it.
[[noreturn]] void Refuse(const QString& path, const heif_error& error)
{
    // Refuse does not return and its cases have no break, so each helper called here has to throw;
    // one that returned would run into the next case.
    switch (error.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
        UnsupportedPictureFormat(path, QStringLiteral("HEIF"));
    case heif_error_Memory_allocation_error:
        TooLargePicture(path);
    case heif_error_Input_does_not_exist:
        CannotReadPicture(path);
    default:
        DamagedPicture(path);
    }
}

struct HeifImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

struct HeifOptionsRelease {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

} // namespace

bool THeifReader::Recognises(const QByteArray& head)
{
    // Anything but a plain no counts, so a file of a kind that libheif cannot decode is still
    // recognised, and Supported tells the two apart.
    return head.size() >= 12 && heif_check_filetype(Bytes(head), static_cast<int>(head.size())) != heif_filetype_no;
}

bool THeifReader::Supported(const QByteArray& head)
{
    return head.size() >= 12
        && heif_check_filetype(Bytes(head), static_cast<int>(head.size())) == heif_filetype_yes_supported;
}

QString THeifReader::FormatName(const QByteArray& head)
{
    if (head.size() >= 12) {
        const heif_brand2 brand = heif_read_main_brand(Bytes(head), static_cast<int>(head.size()));
        if (brand == heif_fourcc_to_brand("avif") || brand == heif_fourcc_to_brand("avis"))
            return QStringLiteral("AVIF");
        if (brand == heif_fourcc_to_brand("mif1") || brand == heif_fourcc_to_brand("msf1"))
            return QStringLiteral("HEIF");
    }
    // Also the answer for a head shorter than 12 bytes and for a brand not named above.
    return QStringLiteral("HEIC");
}

void THeifReader::TContextFree::operator()(heif_context* context) const
{
    heif_context_free(context);
}

void THeifReader::THandleRelease::operator()(heif_image_handle* handle) const
{
    heif_image_handle_release(handle);
}

THeifReader::THeifReader(const QString& path)
    : path_(path)
    , context_(heif_context_alloc())
{
    if (!context_)
        TooLargePicture(path);
    const QByteArray name = QFile::encodeName(path);
    heif_error error = heif_context_read_from_file(context_.get(), name.constData(), nullptr);
    if (error.code != heif_error_Ok)
        Refuse(path, error);
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(context_.get(), &handle);
    // Owned before the error is looked at, so that a throw from Refuse still releases it.
    handle_.reset(handle);
    if (error.code != heif_error_Ok || !handle_)
        Refuse(path, error);
    size_ = QSize(heif_image_handle_get_width(handle_.get()), heif_image_handle_get_height(handle_.get()));
    if (size_.isEmpty())
        DamagedPicture(path);
}

QImage THeifReader::Read()
{
    std::unique_ptr<heif_decoding_options, HeifOptionsRelease> options(heif_decoding_options_alloc());
    // Turning and cropping are left to libheif, which keeps the decoded picture in line with the
    // size the handle reported.
    options->ignore_transformations = 0;
    // The copy below counts one byte to a channel, so deeper pictures have to come down to 8 bits.
    options->convert_hdr_to_8bit = 1;
    // A file cut short or damaged is refused, not shown half grey.
    options->strict_decoding = 1;
    const bool alpha = heif_image_handle_has_alpha_channel(handle_.get()) != 0;
    heif_image* decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle_.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok)
        Refuse(path_, error);
    std::unique_ptr<heif_image, HeifImageRelease> image(decoded);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!plane || width <= 0 || height <= 0)
        DamagedPicture(path_);
    QImage result(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (result.isNull())
        TooLargePicture(path_);
    // Rows are copied one at a time because the two strides may differ: QImage pads rows to 4
    // bytes, so an RGB row 5 pixels wide has 15 bytes of data in a 16-byte line.
    const std::size_t row = std::size_t(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(result.scanLine(y), plane + std::size_t(y) * std::size_t(stride), row);
    return result;
}
