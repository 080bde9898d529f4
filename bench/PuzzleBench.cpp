// Cuts a 1920 x 1080 picture at level HIGH (64 x 36 = 2304 pieces), spills it and repaints the
// board and the box offscreen; compares each figure with a plain baseline measured in the same run.
#include "BenchSupport.h"

#include "engine/Piece.h"

#include <QApplication>
#include <QPainter>

#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PieceUnitStartup();
    {
        BenchGame game;
        TBitmap& picture = game.picture;
        TPanel* board = game.board;
        TPanel* box = game.box;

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

    }
    PieceUnitShutdown();
    return 0;
}
