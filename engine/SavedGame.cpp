#include "engine/SavedGame.h"

#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/Cursors.h"
#include "toolkit/Errors.h"
#include "toolkit/PictureFile.h"
#include "toolkit/TextFile.h"
#include "toolkit/UpdateHold.h"

#include <QFileInfo>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

const std::array<QString, 4> SideKeyNames = {
    QStringLiteral("Petal top"),
    QStringLiteral("Petal right"),
    QStringLiteral("Petal bottom"),
    QStringLiteral("Petal left"),
};

namespace {

const QString GameSection = QStringLiteral("Game");
const QString ImageKey = QStringLiteral("Image");
const QString LevelKey = QStringLiteral("Level");
const QString SpilledKey = QStringLiteral("Spilled");
const QString CountKey = QStringLiteral("Count");
const QString OriginXKey = QStringLiteral("Left offset");
const QString OriginYKey = QStringLiteral("Right offset"); // the vertical origin, despite its name
const QString ParentKey = QStringLiteral("Parent");
const QString LeftKey = QStringLiteral("Left");
const QString TopKey = QStringLiteral("Top");
const QString OrientationKey = QStringLiteral("Orientation");
const QString FittedWidthKey = QStringLiteral("Fitted width");
const QString FittedHeightKey = QStringLiteral("Fitted height");

// The keys of a piece's section, in the order they are written.
enum TPieceKey : std::size_t { pkParent, pkPetals, pkLeft = pkPetals + 4, pkTop, pkOrientation, PieceKeyCount };

const TIniFile::TKeys& PieceKeys()
{
    static const TIniFile::TKeys keys {ParentKey,       SideKeyNames[0], SideKeyNames[1], SideKeyNames[2],
                                       SideKeyNames[3], LeftKey,         TopKey,          OrientationKey};
    return keys;
}

// The name of a piece's section: its index in decimal.
struct TPieceSection {
    explicit TPieceSection(int index)
        : size(static_cast<std::size_t>(std::to_chars(text, text + sizeof text, index).ptr - text))
    {
    }
    std::string_view View() const { return std::string_view(text, size); }
    char text[12];
    std::size_t size;
};

// The petal fields of a piece, indexed by side like SideKeyNames.
constexpr std::array<int TPiece::*, 4> SideFields = {
    &TPiece::FPetalTop,
    &TPiece::FPetalRight,
    &TPiece::FPetalBottom,
    &TPiece::FPetalLeft,
};

constexpr int DefaultLevel = 2;

// A board piece shifted into the current grid must stay well inside int, as the placement
// rules add margins and offsets to it.
constexpr std::int64_t MaxShiftedCoordinate = std::numeric_limits<int>::max() / 4;

[[noreturn]] void Damaged()
{
    throw Exception(QStringLiteral("Файл головоломки испорчен"));
}

bool IsSavedCoordinate(std::int64_t value)
{
    return -MaxSavedCoordinate <= value && value <= MaxSavedCoordinate;
}

bool IsShiftedCoordinate(std::int64_t value)
{
    return -MaxShiftedCoordinate <= value && value <= MaxShiftedCoordinate;
}

// Every value of a piece is checked before any piece is touched, so that a damaged file never
// leaves a half-restored puzzle behind.
TSavedPiece ReadPiece(const TIniFile& ini, int index, int shapes)
{
    std::array<std::optional<int>, PieceKeyCount> values;
    ini.ReadNumbers(TPieceSection(index).View(), PieceKeys(), values);
    TSavedPiece saved;

    if (const std::optional<int> parent = values[pkParent]) {
        if (*parent != 0 && *parent != 1)
            Damaged();
        saved.OnBoard = *parent == 1;
    }

    // A petal id must be there, and be one of the shapes' (negative for a socket).
    for (std::size_t side = 0; side < SideKeyNames.size(); ++side) {
        const std::optional<int> id = values[pkPetals + side];
        if (!id || *id < -shapes || *id > shapes)
            Damaged();
        saved.Petals[side] = *id;
    }

    if (const std::optional<int> orientation = values[pkOrientation]) {
        if (*orientation < 0 || *orientation > 3)
            Damaged();
        saved.Orientation = static_cast<std::uint8_t>(*orientation);
    }

    saved.Left = values[pkLeft];
    saved.Top = values[pkTop];
    if ((saved.Left && !IsSavedCoordinate(*saved.Left)) || (saved.Top && !IsSavedCoordinate(*saved.Top)))
        Damaged();
    return saved;
}

// How far the grid has moved since the save along one axis; a missing origin means no shift.
std::int64_t ReadShift(const TIniFile& ini, const QString& key, int origin)
{
    const std::optional<int> saved = ini.ReadNumber(GameSection, key);
    if (!saved)
        return 0;
    if (!IsSavedCoordinate(*saved))
        Damaged();
    const std::int64_t shift = static_cast<std::int64_t>(origin) - *saved;
    if (!IsShiftedCoordinate(shift))
        Damaged();
    return shift;
}

// Sets a flag for its lifetime and clears it however the operation ends.
struct TBusyScope {
    explicit TBusyScope(bool& flag)
        : busy(flag)
    {
        busy = true;
    }
    ~TBusyScope() { busy = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    bool& busy;
};

} // namespace

void TPuzzleList::SaveToIni(TIniFile& ini)
{
    THourGlass hourglass;
    // A piece's section takes about a hundred bytes: eight keys of a few digits.
    constexpr std::size_t PieceSectionBytes = 128;
    ini.Reserve(static_cast<std::size_t>(Count()), static_cast<std::size_t>(Count()) * PieceSectionBytes);
    ini.WriteInteger(GameSection, CountKey, Count());
    ini.WriteInteger(GameSection, OriginXKey, FOrigin.x());
    ini.WriteInteger(GameSection, OriginYKey, FOrigin.y());
    for (int i = 0; i < Count(); ++i) {
        const TPiece* piece = Items(i);
        std::array<int, PieceKeyCount> values;
        values[pkParent] = FBoard && piece->Parent() == FBoard ? 1 : 0;
        // The ids of the current orientation, stored with it and restored without turning.
        for (std::size_t side = 0; side < SideFields.size(); ++side)
            values[pkPetals + side] = piece->*SideFields[side];
        values[pkLeft] = piece->Left();
        values[pkTop] = piece->Top();
        values[pkOrientation] = piece->FOrientation;
        ini.WriteIntegers(TPieceSection(i).View(), PieceKeys(), values);
    }
}

TSavedPieces ReadSavedPieces(const TIniFile& ini, const TSavedGrid& grid)
{
    // The grid follows from the picture and the level; a file made for another grid is useless.
    const int count = grid.Cols * grid.Rows;
    if (ini.ReadInteger(GameSection, CountKey, 0) != count)
        Damaged();
    const std::int64_t dX = ReadShift(ini, OriginXKey, grid.Origin.x());
    const std::int64_t dY = ReadShift(ini, OriginYKey, grid.Origin.y());

    TSavedPieces saved;
    saved.Pieces.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TSavedPiece piece = ReadPiece(ini, i, grid.ShapeCount);
        if (piece.OnBoard) {
            // A missing position leaves a board piece at home, where the pieces are made.
            const int homeLeft = (i % grid.Cols) * grid.CellSize - grid.PetalSize + grid.Origin.x();
            const int homeTop = (i / grid.Cols) * grid.CellSize - grid.PetalSize + grid.Origin.y();
            if (!IsShiftedCoordinate(piece.Left.value_or(homeLeft) + dX)
                || !IsShiftedCoordinate(piece.Top.value_or(homeTop) + dY))
                Damaged();
        }
        saved.Pieces.push_back(piece);
    }
    saved.Shift = QPoint(static_cast<int>(dX), static_cast<int>(dY));
    return saved;
}

void TPuzzleList::LoadFromIni(TIniFile& ini, const TBitmap* picture)
{
    try {
        const int cs = CellSize();
        TSavedGrid grid;
        grid.Cols = picture ? picture->Width() / cs : 0;
        grid.Rows = picture ? picture->Height() / cs : 0;
        grid.CellSize = cs;
        grid.PetalSize = PetalSize();
        grid.ShapeCount = Petals->ShapeCount();
        grid.Origin = FOrigin;
        RestorePieces(ReadSavedPieces(ini, grid), picture);
    } catch (...) {
        Clear();
        throw;
    }
}

void TPuzzleList::RestorePieces(const TSavedPieces& read, const TBitmap* picture)
{
    THourGlass hourglass;
    // Pieces land in place one by one; a complete puzzle is reported by the next move, not here.
    TBusyScope busy {FBusy};
    try {
        FPicture = picture;
        CreatePieces(false);
        // Read for another grid than the picture and the level give.
        if (static_cast<std::size_t>(Count()) != read.Pieces.size())
            Damaged();
        const std::vector<TSavedPiece>& pieces = read.Pieces;
        const QPoint shift = read.Shift;
        TUpdateHold holdBoard(FBoard);
        TUpdateHold holdBox(FBox);
        // A cut puts each piece on the board at a random place before its home; the places are
        // drawn all the same, so that a game seeded for a repeatable run draws the numbers it drew
        // before. Each piece then joins the panel it was saved on, in order, once, at its place.
        if (FBoard)
            for (int i = 0; i < Count(); ++i)
                static_cast<void>(Items(i)->RandomPosition(*FBoard));
        for (int i = 0; i < Count(); ++i) {
            TPiece* piece = Items(i);
            const TSavedPiece& saved = pieces[static_cast<std::size_t>(i)];
            for (std::size_t side = 0; side < SideFields.size(); ++side)
                piece->*SideFields[side] = saved.Petals[side];
            piece->FOrientation = saved.Orientation;
            // A piece is given its place before it joins its panel where it can, so that the panel
            // notes it once, where it ends up.
            const int width = piece->Width(), height = piece->Height();
            if (saved.OnBoard) {
                piece->SetBounds(saved.Left.value_or(piece->Left()), saved.Top.value_or(piece->Top()), width, height);
                piece->TGraphicControl::SetParent(FBoard);
                // Keeps the piece where it was relative to the grid, which may lie elsewhere now.
                if (FBoard)
                    piece->MoveBy(shift);
            } else if (FBox && saved.Left && saved.Top) {
                piece->SetBounds(*saved.Left, *saved.Top, width, height);
                piece->TGraphicControl::SetParent(FBox); // to the front of the box
                // The random place the box would give it is drawn all the same, as a load always
                // has, so that a game seeded for a repeatable run draws the numbers it drew before.
                static_cast<void>(piece->RandomPosition());
            } else {
                piece->SetParent(FBox); // to the front of the box, at a random place
                piece->SetBounds(saved.Left.value_or(piece->Left()), saved.Top.value_or(piece->Top()), width, height);
            }
        }
        // The images are made in a pass of their own, as a cut makes them: placing a piece between
        // two images runs the panels' code and data through the caches that the images' making
        // keeps busy, and made a restore a tenth slower.
        for (int i = 0; i < Count(); ++i)
            Items(i)->BuildImage();
        // The pieces placed straight into the box above have reported no move of their own.
        if (Count() > 0)
            Changed();
    } catch (...) {
        Clear();
        throw;
    }
}

void WriteGameHeader(TIniFile& ini, const TGameHeader& header)
{
    ini.WriteString(GameSection, ImageKey, header.Image);
    ini.WriteInteger(GameSection, LevelKey, header.Level);
    ini.WriteBool(GameSection, SpilledKey, header.Spilled);
    WriteFitKeys(ini, header.Fitted);
}

TGameHeader ReadGameHeader(const TIniFile& ini)
{
    TGameHeader header;
    header.Image = ini.ReadString(GameSection, ImageKey, QString());
    header.Level = ini.ReadInteger(GameSection, LevelKey, DefaultLevel);
    if (header.Level < 0 || header.Level >= static_cast<int>(LevelResNames.size()))
        Damaged();
    header.Spilled = ini.ReadBool(GameSection, SpilledKey, false);
    header.Fitted = ReadFitKeys(ini);
    return header;
}

void WriteFitKeys(TIniFile& ini, QSize fitted)
{
    if (fitted.isEmpty())
        return;
    ini.WriteInteger(GameSection, FittedWidthKey, fitted.width());
    ini.WriteInteger(GameSection, FittedHeightKey, fitted.height());
}

QSize ReadFitKeys(const TIniFile& ini)
{
    const std::optional<int> width = ini.ReadNumber(GameSection, FittedWidthKey);
    const std::optional<int> height = ini.ReadNumber(GameSection, FittedHeightKey);
    if (!ini.ValueExists(GameSection, FittedWidthKey) && !ini.ValueExists(GameSection, FittedHeightKey))
        return QSize();
    if (!width || !height || *width <= 0 || *height <= 0 || *width > MaxPictureSide || *height > MaxPictureSide
        || std::int64_t(*width) * *height * 4 > MaxPictureBytes)
        Damaged();
    return QSize(*width, *height);
}

TIniFile OpenSavedGame(const QString& path)
{
    // An INI object on a missing file is empty; loading that would pass for a game without pieces.
    const QFileInfo info(path);
    if (!info.exists())
        throw Exception(QStringLiteral("Файл не найден"));
    try {
        return TIniFile(path);
    } catch (const EFileTooLarge&) {
        Damaged();
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Файл не удаётся прочитать"));
    }
}

bool IsSavedGame(const TIniFile& ini)
{
    return ini.SectionExists(GameSection);
}

TIniFile MakeSavedGame(const QString& path, const TGameHeader& header, const TExtraKeys& extra)
{
    TIniFile ini = TIniFile::Create(path);
    WriteGameHeader(ini, header);
    PuzzleList->SaveToIni(ini);
    if (extra)
        extra(ini);
    return ini;
}

void SaveGame(const QString& path, const TGameHeader& header, const TExtraKeys& extra)
{
    THourGlass hourglass;
    MakeSavedGame(path, header, extra).UpdateFile();
}
