#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// A picture pasted from the clipboard becomes a file of its own, so that its game is saved and
// restored like any other (a saved game names its picture's file): a PNG in the player's data
// folder, named after the moment of the paste ("pasted-20250314-093015.png", numbered when that
// name is taken). Returns the file's path; throws Exception when it cannot be written.
QString KeepPastedPicture(const QImage& image, const QString& folder, const QDateTime& when);

