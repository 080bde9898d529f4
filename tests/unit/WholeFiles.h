#pragma once
// Reading and writing a test's files whole, with none of the game's own care.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The file's bytes; "<unreadable>" when it cannot be read, so that a missing file and an empty
// one differ.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    // A new file rather than a truncated one: the file system flushes a truncated file on close,
    // which makes thousands of rewrites crawl.
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
