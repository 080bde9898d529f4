// Saves and loads a game of a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spilled
// with turns and partly put back on the board; prints the median time of each.
#include "BenchSupport.h"

#include "engine/Piece.h"
#include "engine/SavedGame.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PieceUnitStartup();
    {
        BenchGame game;
        TBitmap& picture = game.picture;
        TPanel* board = game.board;
        PuzzleList->Cut(&picture);
        PuzzleList->Spill(true);
        // Every third piece back on the board, so both kinds of section are in the file.
        for (int i = 0; i < PuzzleList->Count(); i += 3) {
            TPiece* piece = PuzzleList->Items(i);
            piece->SetParent(board);
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.puz"));
        const TGameHeader header {QStringLiteral("/home/player/Pictures/bench.bmp"), 0, true};
        const int runs = 7;
        const double save = MedianMs(runs, [&] { SaveGame(path, header); });
        const double load = MedianMs(runs, [&] {
            TIniFile ini = OpenSavedGame(path);
            PuzzleList->Clear();
            ReadGameHeader(ini);
            PuzzleList->LoadFromIni(ini, &picture);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });

        Print("pieces", PuzzleList->Count());
        Print("file_kb", QFileInfo(path).size() / 1024.0);
        Print("save_ms", save);
        Print("load_ms", load);

    }
    PieceUnitShutdown();
    return 0;
}
