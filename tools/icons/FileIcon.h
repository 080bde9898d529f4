#pragma once

#include <QImage>

#include <array>

// The sizes of the hicolor theme a desktop looks for first.
inline constexpr std::array<int, 8> IconSizes {16, 22, 24, 32, 48, 64, 128, 256};

// A saved game as a file: a sheet of paper with a folded corner, the game's piece on it;
// size x size on a transparent background.
QImage SavedGameIconImage(int size);
