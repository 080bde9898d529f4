#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

struct heif_context;
struct heif_image_handle;

// HEIC, HEIF and AVIF pictures through libheif: the primary image of the file, turned, mirrored
// and cropped as the file says (its own boxes say so, not an EXIF tag).
class THeifReader {
public:
    // Whether the file's first bytes make it a HEIF file (HEIC, AVIF and their kin).
    static bool Recognises(const QByteArray& head);
    // Whether libheif can read that kind of HEIF file.
    static bool Supported(const QByteArray& head);
    // The name a player knows the file's kind by: "AVIF" or "HEIC".
    static QString FormatName(const QByteArray& head);

    // Reads the file's boxes (not its pixels). Throws Exception, naming `path`, when the file is
    // damaged or its codec is not there.
    explicit THeifReader(const QString& path);
    THeifReader(const THeifReader&) = delete;
    THeifReader& operator=(const THeifReader&) = delete;

    // Upright, as the picture will be shown.
    QSize Size() const { return size_; }
    // Decodes the whole picture; throws for a damaged or cut-short one.
    QImage Read();

private:
    struct TContextFree {
        void operator()(heif_context* context) const;
    };
    struct THandleRelease {
        void operator()(heif_image_handle* handle) const;
    };

    QString path_;
    // Held so that a constructor that throws half way frees what it had.
    std::unique_ptr<heif_context, TContextFree> context_;
    std::unique_ptr<heif_image_handle, THandleRelease> handle_;
    QSize size_;
};
