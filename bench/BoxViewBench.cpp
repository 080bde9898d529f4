// How much of a spilled box a player can see: the share of box pieces whose core no other piece
// covers, right after a spill (and after sorting that spill by colour) of the 432-piece HIGH game of a catalog picture (720 x 540) in the
// real window on a 1920 x 1080 screen, with the box at its narrowest and at its widest. Each
// figure is the mean over a number of spills. Reads the catalog of the build folder above it, or
// of the folder given as the first argument. Also times a step of a drag of the spacer.
#include "BenchSupport.h"

#include "app/BoxSpacer.h"
#include "app/FormMain.h"
#include "app/GameSession.h"
#include "controls/GraphButton.h"
#include "engine/Piece.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The share of the panel's pieces whose core shows whole: every pixel of the piece inside its
// core square lies inside the panel and under no opaque pixel of a piece stacked above it.
double WholeCoreShare(const TWinControl& panel)
{
    const int cs = PuzzleList->CellSize(), ps = PuzzleList->PetalSize();
    QImage covered(panel.size(), QImage::Format_Grayscale8);
    covered.fill(0);
    int pieces = 0, whole = 0;
    const auto& stack = panel.GraphicControls();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto* piece = dynamic_cast<const TPiece*>(*it);
        if (!piece)
            continue;
        ++pieces;
        const QImage& image = piece->FImage.Image();
        const QPoint at = piece->BoundsRect().topLeft();
        const QRect core(at + QPoint(ps, ps), QSize(cs, cs));
        bool shows = covered.rect().contains(core);
        for (int y = core.top(); shows && y <= core.bottom(); ++y)
            for (int x = core.left(); shows && x <= core.right(); ++x)
                shows = qAlpha(image.pixel(x - at.x(), y - at.y())) == 0 || covered.constScanLine(y)[x] == 0;
        whole += shows;
        for (int y = 0; y < image.height(); ++y) {
            if (at.y() + y < 0 || at.y() + y >= covered.height())
                continue;
            uchar* line = covered.scanLine(at.y() + y);
            for (int x = 0; x < image.width(); ++x)
                if (at.x() + x >= 0 && at.x() + x < covered.width() && qAlpha(image.pixel(x, y)) != 0)
                    line[at.x() + x] = 1;
        }
    }
    return pieces ? static_cast<double>(whole) / pieces : 0;
}

struct TShares {
    double Spilled = 0;
    double Sorted = 0; // the same spills sorted by colour
};

// The mean shares over `spills` fresh cuts and spills of the current picture.
TShares MeanShares(TFormMain& form, int spills)
{
    TShares sum;
    for (int i = 0; i < spills; ++i) {
        form.GraphButtonResetClick(nullptr);
        form.GraphButtonSpillClick(nullptr);
        sum.Spilled += WholeCoreShare(*form.PanelBox);
        form.GraphButtonSortByColourClick(nullptr);
        sum.Sorted += WholeCoreShare(*form.PanelBox);
    }
    return TShares {sum.Spilled / spills, sum.Sorted / spills};
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QString screens = home.filePath("screen.json");
    {
        QFile json(screens);
        if (!json.open(QIODevice::WriteOnly))
            return 1;
        json.write(R"({"windowFrameMargins":false,"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1.0}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    // Nothing of a real player's files is read or written.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    QApplication app(argc, argv);
    const QString programDir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                        : QDir(QCoreApplication::applicationDirPath()).filePath("..");
    const QString picture = QDir(programDir).filePath("Pict/landscapes/alpine_summer.bmp");
    if (!QFile::exists(picture)) {
        std::fprintf(stderr, "no catalog picture %s\n", qPrintable(picture));
        return 1;
    }
    // An error is printed, never shown in a box that no one could close.
    SetErrorReporter([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    PieceUnitStartup();
    RandSeed = 1;
    {
        TFormMain form(programDir);
        form.FClipFile = QDir(programDir).filePath("qarvelo.avi");
        FormMain = &form;
        form.show();
        QCoreApplication::processEvents();
        form.GraphButtonLevelHigh->SetChecked(true);
        form.Session().StartGame(picture);
        const int pieces = PuzzleList->Count();
        const int spills = 20;
        const TShares narrow = MeanShares(form, spills);
        const int widest = form.BoxSpacer().Range().Max;
        form.BoxSpacer().SetWidth(widest);
        const TShares wide = MeanShares(form, spills);
        // One step of a drag of the spacer (the box 10 px wider or narrower, the board re-centred,
        // both repainted) against a spill of the same game, measured in turns.
        form.GraphButtonResetClick(nullptr);
        form.GraphButtonSpillClick(nullptr);
        int step = 0;
        const std::vector<double> stepAndSpill = MedianMsTakingTurns(15, {
            [&] {
                form.BoxSpacer().SetWidth(widest - 10 * (++step % 2));
                form.repaint();
            },
            [&] {
                form.GraphButtonResetClick(nullptr);
                form.GraphButtonSpillClick(nullptr);
                form.repaint();
            },
        });
        Print("pieces", pieces);
        Print("box_narrowest_px", form.BoxSpacer().Narrowest());
        Print("box_widest_px", widest);
        Print("whole_cores_spilled_narrowest_box_share", narrow.Spilled);
        Print("whole_cores_spilled_widest_box_share", wide.Spilled);
        Print("spilled_widest_to_narrowest_ratio", narrow.Spilled > 0 ? wide.Spilled / narrow.Spilled : 0);
        Print("whole_cores_sorted_narrowest_box_share", narrow.Sorted);
        Print("whole_cores_sorted_widest_box_share", wide.Sorted);
        Print("spacer_step_ms", stepAndSpill[0]);
        Print("cut_and_spill_ms", stepAndSpill[1]);
        Print("spacer_step_to_cut_and_spill_ratio", stepAndSpill[0] / stepAndSpill[1]);
        FormMain = nullptr;
    }
    PieceUnitShutdown();
    return 0;
}
