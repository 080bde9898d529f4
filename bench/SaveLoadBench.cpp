// Saves and loads a game of a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spilled
// with turns and partly put back on the board; prints the median time of each.
#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "engine/SavedGame.h"
#include "toolkit/Panel.h"
#include "toolkit/Random.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MedianMs(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Print(const char* name, double value)
{
    std::printf("%s: %.3f\n", name, value);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PieceUnitStartup();
    RandSeed = 1;
    Petals->SetLevel(0);

    QWidget window;
    window.setGeometry(0, 0, 1920, 1200);
    auto* board = new TPanel(&window);
    board->setGeometry(0, 0, 1740, 1200);
    auto* box = new TPanel(&window);
    box->setGeometry(1750, 0, 168, 1200);
    window.show();
    PuzzleList->SetBoard(board);
    PuzzleList->SetBox(box);
    PuzzleList->SetOrigin(QPoint(10, 60));

    TBitmap picture = TBitmap::Colour(1920, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            picture.SetPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));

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

    PuzzleList->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PieceUnitShutdown();
    return 0;
}
