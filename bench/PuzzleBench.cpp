// Cuts a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spills it and repaints the
// board and the box offscreen; compares each figure with a plain baseline measured in the same run.
#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/Panel.h"
#include "toolkit/Random.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

    const int runs = 7;
    const double cut = MedianMs(runs, [&] {
        PuzzleList->Cut(&picture);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const int pieces = PuzzleList->Count();
    const std::size_t imageBytes = static_cast<std::size_t>(pieces) * 50 * 50 * 4;
    std::vector<char> from(imageBytes, 1), to(imageBytes);
    const double copy = MedianMs(runs, [&] { std::memcpy(to.data(), from.data(), imageBytes); });

    QImage boardShot(board->size(), QImage::Format_ARGB32_Premultiplied);
    const double boardPaint = MedianMs(runs, [&] { board->render(&boardShot); });

    const double spill = MedianMs(1, [&] { PuzzleList->Spill(true); });
    QImage boxShot(box->size(), QImage::Format_ARGB32_Premultiplied);
    const double boxPaint = MedianMs(runs, [&] { box->render(&boxShot); });

    // The same images drawn plainly at the same places, with nothing else.
    std::vector<std::pair<QPoint, QImage>> plain;
    for (int i = 0; i < pieces; ++i) {
        TPiece* p = PuzzleList->Items(i);
        plain.emplace_back(p->BoundsRect().topLeft(), p->FImage.Image());
    }
    const double plainPaint = MedianMs(runs, [&] {
        QPainter painter(&boxShot);
        painter.fillRect(boxShot.rect(), QColor(0, 96, 96));
        for (const auto& [at, image] : plain)
            painter.drawImage(at, image);
    });

    Print("pieces", pieces);
    Print("cut_ms", cut);
    Print("memcpy_ms", copy);
    Print("cut_to_memcpy_ratio", cut / copy);
    Print("spill_ms", spill);
    Print("board_repaint_ms", boardPaint);
    Print("box_repaint_ms", boxPaint);
    Print("plain_draw_ms", plainPaint);
    Print("box_repaint_to_plain_draw_ratio", boxPaint / plainPaint);

    PuzzleList->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PieceUnitShutdown();
    return 0;
}
