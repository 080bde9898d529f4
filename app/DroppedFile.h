#pragma once

#include <QString>

class QMimeData;

// What another program hands the game by drag and drop (or leaves on the clipboard as a copied
// file): its first URL, when that is a file on this machine. A saved game goes by its extension,
// as on the command line; anything else is taken for a picture and read as one. Remote URLs are
// never fetched: they count as nothing.
struct TDroppedFile {
    enum class TKind { None, SavedGame, Picture };

    TKind Kind = TKind::None;
    QString Path; // absolute

    static TDroppedFile From(const QMimeData* data);
};
