#pragma once

#include "toolkit/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files that come from outside the program (the catalog's list.dir, saved games) may have
// been made on the original platform in Windows-1251 or here in UTF-8; both must open.

// Files larger than this are refused before they are read: no catalog or saved game comes near
// it (a 2304-piece saved game is a few hundred KB), and a stray huge file must not eat memory or time.
inline constexpr qint64 MaxExternalFileSize = 16 * 1024 * 1024;

// Thrown when a file exceeds MaxExternalFileSize, so that a caller can turn it into its own
// "damaged file" message.
class EFileTooLarge : public Exception {
public:
    using Exception::Exception;
};

// Valid UTF-8 (after an optional UTF-8 byte order mark, which is dropped) is decoded as UTF-8;
// anything else as Windows-1251. The choice is made for the whole text, never per line.
QString DecodeExternalText(const QByteArray& bytes);

// Reads a whole file as text: the bytes up to the first NUL (the rest is ignored), decoded with
// DecodeExternalText. Only regular files are read, so a FIFO or device never blocks or streams.
// Throws Exception "Cannot open file <path>" when the file cannot be opened or read, and
// EFileTooLarge when it is bigger than MaxExternalFileSize.
QString ReadTextFile(const QString& path);
// The same text as UTF-8 bytes, for readers that work on bytes: a UTF-8 file comes back as it
// stands, without its byte order mark, and no QString is made of it.
QByteArray ReadTextFileUtf8(const QString& path);

// The lines of a text file as ReadTextFile gives it. A line ends at CR, LF or CR LF; a line end
// at the very end does not start another, empty line, but empty lines inside are kept.
QStringList ReadTextLines(const QString& path);

// Splits text into lines by the rule of ReadTextLines.
QStringList SplitTextLines(const QString& text);
