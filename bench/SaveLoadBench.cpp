// Saves and loads a game of a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spilled
// with turns and partly put back on the board; compares the load with the cut it contains and
// the save with writing the same bytes through the writer every file of the game goes through (a
// temporary file synced and renamed over the target, the folder synced), and shows what a plain
// QSaveFile, which syncs nothing, takes for them.
#include "BenchSupport.h"

#include "engine/Piece.h"
#include "engine/SavedGame.h"
#include "toolkit/WholeFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PieceUnitStartup();
    {
        BenchGame game;
        TPanel* board = game.board;
        const int runs = 7;
        game.Cut();
        PuzzleList->Spill(true);
        // Every third piece back on the board, so both kinds of section are in the file.
        for (int i = 0; i < PuzzleList->Count(); i += 3) {
            TPiece* piece = PuzzleList->Items(i);
            piece->SetParent(board);
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.puz"));
        const TGameHeader header {QStringLiteral("/home/player/Pictures/bench.bmp"), 0, true};
        SaveGame(path, header);
        QFile saved(path);
        saved.open(QIODevice::ReadOnly);
        const QByteArray bytes = saved.readAll();
        const QString copyPath = dir.filePath(QStringLiteral("copy.puz"));

        // Each round cuts a new game, restores the saved one over it and saves that again (the
        // same bytes), then writes those bytes plainly, and with a QSaveFile.
        const std::vector<double> ms = MedianMsTakingTurns(runs, {
            [&] { game.Cut(); },
            [&] {
                TIniFile ini = OpenSavedGame(path);
                PuzzleList->Clear();
                ReadGameHeader(ini);
                PuzzleList->LoadFromIni(ini, &game.picture);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            [&] { SaveGame(path, header); },
            [&] { WriteWholeFile(copyPath, bytes); },
            [&] {
                QSaveFile file(copyPath);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(copyPath));
            },
        });
        const double cut = ms[0], load = ms[1], save = ms[2], write = ms[3], saveFile = ms[4];
        QFile again(path);
        if (!again.open(QIODevice::ReadOnly) || again.readAll() != bytes)
            std::fprintf(stderr, "the restored game was saved with other bytes\n");

        Print("pieces", PuzzleList->Count());
        Print("file_kb", bytes.size() / 1024.0);
        Print("cut_ms", cut);
        Print("load_ms", load);
        Print("load_to_cut_ratio", load / cut);
        Print("write_ms", write);
        Print("qsavefile_ms", saveFile);
        Print("save_ms", save);
        Print("save_to_write_ratio", save / write);
    }
    PieceUnitShutdown();
    return 0;
}
