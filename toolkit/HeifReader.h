#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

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
    ~THeifReader();
    THeifReader(const THeifReader&) = delete;
    THeifReader& operator=(const THeifReader&) = delete;

    // Upright, as the picture will be shown.
    QSize Size() const { return size_; }
    // Decodes the whole picture; throws for a damaged or cut-short one.
    QImage Read();

private:
    QString path_;
    heif_context* context_ = nullptr;
    heif_image_handle* handle_ = nullptr;
    QSize size_;
};
