// Cuts a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spills it, repaints the board
// and the box offscreen and drags a piece across a full board; compares each figure with a plain
// baseline measured in the same run. With --peak-rss it only plays the game once and prints the
// peak resident memory of its own process: the parent runs it so as to measure a fresh process,
// once on a plain screen and once on a screen of device pixel ratio 2, where the game's picture
// and piece images hold four times the pixels.
#include "BenchSupport.h"

#include "engine/Piece.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>

#include <sys/resource.h>

#include <cstring>

namespace {

// Starts the engine, cuts, spills, paints board and box once; prints the peak RSS in MiB.
int PeakRssChild()
{
    PieceUnitStartup();
    {
        BenchGame game;
        game.Cut();
        PuzzleList->Spill(true);
        game.window.repaint();
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        Print("game_peak_rss_mib", usage.ru_maxrss / 1024.0); // ru_maxrss is in KiB on Linux
    }
    PieceUnitShutdown();
    return 0;
}

double PeakRssMib(const char* scaleFactor)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scaleFactor));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-rss")});
    if (!child.waitForFinished(120000))
        return -1;
    const QString prefix = QStringLiteral("game_peak_rss_mib: ");
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toDouble();
    return -1;
}

// Moves one piece 200 small steps on the board, each step followed by the hit test of the pointer
// feedback and the repaint of what the step uncovered and covered; the processor time of the steps.
// The run starts on a freshly painted board with nothing kept of what lies under the piece, as a
// drag of a newly picked piece does, so whatever the window keeps to repaint the steps is made
// within the timed steps.
double DragMs(TPiece* piece, TPanel* board)
{
    const QPoint start(200, 200);
    const int cs = PuzzleList->CellSize();
    const int ps = PuzzleList->PetalSize();
    piece->BringToFront();
    piece->MoveTo(start);
    board->Invalidate();
    QCoreApplication::processEvents();
    const double begin = ThreadCpuMs();
    for (int i = 0; i < 200; ++i) {
        const QPoint to = start + QPoint(3 * i, 2 * i);
        piece->MoveTo(to);
        board->ControlAtPos(to + QPoint(ps + cs / 2, ps + cs / 2), true);
        QCoreApplication::processEvents();
    }
    return ThreadCpuMs() - begin;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--peak-rss") == 0)
        return PeakRssChild();
    const double peakRss = PeakRssMib("1");
    const double peakRssRatio2 = PeakRssMib("2");
    PieceUnitStartup();
    {
        BenchGame game;
        TPanel* board = game.board;
        TPanel* box = game.box;

        const int runs = 7;
        game.Cut();
        const int pieces = PuzzleList->Count();
        const std::size_t imageBytes = static_cast<std::size_t>(pieces) * 50 * 50 * 4;
        std::vector<char> from(imageBytes, 1), to(imageBytes);
        const std::vector<double> cutAndCopy = MedianMsTakingTurns(runs, {
            [&] { game.Cut(); },
            [&] { std::memcpy(to.data(), from.data(), imageBytes); },
        });
        const double cut = cutAndCopy[0], copy = cutAndCopy[1];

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

        // In each round every piece is spilled onto the board for one drag, then all but the
        // dragged one go back to the box for another: the two take turns, as the machine's speed
        // may drift during the run.
        TPiece* dragged = PuzzleList->Items(pieces / 2);
        std::vector<double> full, empty;
        for (int round = 0; round < 5; ++round) {
            PuzzleList->FBusy = true;
            for (int i = 0; i < pieces; ++i)
                PuzzleList->Items(i)->SetParent(board);
            PuzzleList->FBusy = false;
            full.push_back(DragMs(dragged, board));
            PuzzleList->FBusy = true;
            for (int i = 0; i < pieces; ++i)
                if (PuzzleList->Items(i) != dragged)
                    PuzzleList->Items(i)->SetParent(box);
            PuzzleList->FBusy = false;
            empty.push_back(DragMs(dragged, board));
        }
        const double dragFull = Median(full);
        const double dragEmpty = Median(empty);

        Print("pieces", pieces);
        Print("cut_ms", cut);
        Print("memcpy_ms", copy);
        Print("cut_to_memcpy_ratio", cut / copy);
        Print("spill_ms", spill);
        Print("board_repaint_ms", boardPaint);
        Print("box_repaint_ms", boxPaint);
        Print("plain_draw_ms", plainPaint);
        Print("box_repaint_to_plain_draw_ratio", boxPaint / plainPaint);
        Print("drag_full_board_ms", dragFull);
        Print("drag_empty_board_ms", dragEmpty);
        Print("drag_full_to_empty_ratio", dragFull / dragEmpty);
        Print("game_peak_rss_mib", peakRss);
        Print("game_peak_rss_ratio2_mib", peakRssRatio2);
        Print("peak_rss_ratio2_to_ratio1", peakRssRatio2 / peakRss);
    }
    PieceUnitShutdown();
    return 0;
}
