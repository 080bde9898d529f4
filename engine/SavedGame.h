#pragma once

#include "toolkit/IniFile.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A saved game is an INI file: section "Game" with the picture, the level, the spilled flag, the
// piece count and the grid origin, then one section per piece named by its index ("0", "1", ...).
// The pieces are written and read by TPuzzleList::SaveToIni and TPuzzleList::LoadFromIni; the
// three keys of the game itself by the functions below.
//
// LoadFromIni cuts a fresh grid from the fitted picture and the current level, checks every value
// of the file against it, and only then restores the pieces. A file that does not fit the grid or
// holds a value the game never writes (a petal id naming no shape, an orientation outside 0..3,
// a parent other than 0 or 1, a position or origin beyond MaxSavedCoordinate) throws Exception
// "Файл головоломки испорчен" and leaves the puzzle empty. Values that are not numbers fall back to
// the reader's defaults, except the petal ids, whose absence is itself the damage. FBusy is false
// afterwards on every path, so a loaded complete puzzle is reported by the next move, not by the load.

// Keys of a piece's petal ids, indexed by side (0 top, 1 right, 2 bottom, 3 left).
extern const std::array<QString, 4> SideKeyNames;

// Positions and origins of a larger magnitude are taken for damage: no screen comes near them,
// and shifting a piece by them must stay far from the limits of int.
inline constexpr int MaxSavedCoordinate = 1'000'000;

// The keys "Image", "Level" and "Spilled" of section "Game".
struct TGameHeader {
    QString Image;        // path of the picture; empty: the game has no pieces to restore
    int Level = 2;        // 0 HIGH, 1 NORMAL, 2 LOW
    bool Spilled = false; // the board takes input
    // The game picture's size when the picture was scaled down to fit the board it was started
    // on; empty when it was not. A scaled game comes back with the same grid on any board.
    QSize Fitted = QSize();
};

// One piece as a saved game gives it, every value checked.
struct TSavedPiece {
    bool OnBoard = true;
    std::array<int, 4> Petals {}; // indexed by side
    std::uint8_t Orientation = 0;
    std::optional<int> Left; // missing: the piece keeps the position it has
    std::optional<int> Top;
};

// The grid a saved game's pieces are restored onto, known from the picture, the level and the
// board before any piece is made.
struct TSavedGrid {
    int Cols = 0;
    int Rows = 0;
    int CellSize = 0;
    int PetalSize = 0;
    int ShapeCount = 0; // of the level
    QPoint Origin;      // where the grid will lie on the board
};

// The pieces of a saved game, read and checked against the grid they are meant for.
struct TSavedPieces {
    std::vector<TSavedPiece> Pieces;
    QPoint Shift; // how far the grid lies from where it lay at the save
};

// Reads the "Count", the origin and every piece of a saved game and checks them against `grid`,
// as LoadFromIni does, without touching the current game: what passes restores without an error.
// Throws Exception "Файл головоломки испорчен".
TSavedPieces ReadSavedPieces(const TIniFile& ini, const TSavedGrid& grid);

// Writes "Image", "Level" and "Spilled", in this order, then the fit keys of a scaled picture.
void WriteGameHeader(TIniFile& ini, const TGameHeader& header);

// Missing keys give "", 2 and false; a value that is not a number counts as missing. A level
// outside 0..2 throws Exception "Файл головоломки испорчен".
TGameHeader ReadGameHeader(const TIniFile& ini);

// "Fitted width" and "Fitted height", written only for a picture scaled down to fit the board,
// so that the file of any other game holds no more than the keys above.
void WriteFitKeys(TIniFile& ini, QSize fitted);
// Empty when both keys are missing. Only one of them, a value that is not a positive number or a
// picture beyond the limits of pictures throws Exception "Файл головоломки испорчен".
QSize ReadFitKeys(const TIniFile& ini);

// Reads a saved game for loading. Throws Exception with the reason, in Russian and without the
// file's name, which the caller gives: a missing or unreadable file, and one too big to be a saved
// game ("Файл головоломки испорчен"). Nothing of the current game is touched.
TIniFile OpenSavedGame(const QString& path);

// Whether a file holds a saved game at all: every saved game starts with the section "Game", and
// an empty file or one of other text has none. (Read as a game, it would pass for one without a
// picture.)
bool IsSavedGame(const TIniFile& ini);

// Saves the current game whole: the header, then PuzzleList->SaveToIni, into a new file that
// replaces the old one only once it is written completely (WriteWholeFile). A failure throws
// EWriteFailed, whose Russian message names the file and what failed, and leaves the old file as
// it was. `extra` may add keys of its own after the
// pieces (the autosave does); a saved game chosen by the player has none.
using TExtraKeys = std::function<void(TIniFile&)>;
void SaveGame(const QString& path, const TGameHeader& header, const TExtraKeys& extra = {});
// The same game in memory, for the file `path`, not yet written (its UpdateFile writes it).
TIniFile MakeSavedGame(const QString& path, const TGameHeader& header, const TExtraKeys& extra = {});
