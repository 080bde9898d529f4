#include "PuzzleFixture.h"

#include "toolkit/UpdateHold.h"

#include <QScreen>

#include <functional>

namespace {

using UnderlayTest = PuzzleFixture;

// What the screen shows of the board, as painted step by step.
QImage OnScreen(QWidget* window, QWidget* board)
{
    return window->screen()->grabWindow(window->winId()).toImage().copy(board->geometry()).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The top piece moves over a pile and keeps a picture of what lies beneath it; then something
// beneath changes, and its next moves over the same place must show exactly what a fresh paint of
// the board shows, not the picture from before.
TEST_F(UnderlayTest, MovesOnTopShowWhatAFreshPaintShowsAfterAnyChangeBeneath)
{
    struct Case {
        const char* name;
        std::function<void(TPiece* top, TPiece* other)> change;
    };
    const Case cases[] = {
        {"another piece moves", [this](TPiece*, TPiece* o) { o->SetBounds(o->Left() + 9, o->Top() + 5, o->Width(), o->Height()); }},
        {"another piece turns", [this](TPiece*, TPiece* o) { o->Turn(true); }},
        {"another piece leaves", [this](TPiece*, TPiece* o) { o->SetParent(box); }},
        {"another piece hides", [this](TPiece*, TPiece* o) { o->SetVisible(false); }},
        {"another piece goes to the bottom", [this](TPiece*, TPiece* o) { o->SendToBack(); }},
        {"another piece comes on top and goes", [this](TPiece* top, TPiece* o) { o->BringToFront(); top->BringToFront(); }},
        {"the top piece goes to the bottom", [this](TPiece* top, TPiece*) { top->SendToBack(); }},
        {"another piece moves while updates are held",
         [this](TPiece*, TPiece* o) {
             TUpdateHold hold(board);
             o->SetBounds(o->Left() - 6, o->Top() + 8, o->Width(), o->Height());
         }},
        {"the board changes colour", [this](TPiece*, TPiece*) { board->SetColor(QColor(90, 20, 40)); }},
        {"the top piece turns", [this](TPiece* top, TPiece*) { top->Turn(false); }},
        // The change and the move land in one repaint that lies wholly where the top piece asked
        // for it: only the change's own notice can tell the picture that the piece beneath differs.
        {"a piece beneath turns as the top one moves off it", [this](TPiece* top, TPiece* o) {
             o->SetBounds(top->Left() + 1, top->Top(), o->Width(), o->Height());
             QCoreApplication::processEvents();
             top->SetBounds(top->Left() + 1, top->Top(), top->Width(), top->Height());
             QCoreApplication::processEvents();
             o->Turn(true);
             top->SetBounds(top->Left() + 60, top->Top() + 40, top->Width(), top->Height());
         }},
        {"a frame is drawn and erased", [this](TPiece*, TPiece* o) {
             board->DrawFocusRect(o->BoundsRect());
             QCoreApplication::processEvents();
             board->DrawFocusRect(o->BoundsRect());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cut(0, 6, 5);
        list->FBusy = true;
        // A pile around (160, 160), so that every move on top passes over several pieces.
        for (int i = 0; i < list->Count(); ++i) {
            TPiece* piece = list->Items(i);
            piece->SetParent(board);
            piece->SetBounds(130 + (i * 13) % 60, 130 + (i * 29) % 60, piece->Width(), piece->Height());
        }
        TPiece* top = list->Items(list->Count() - 1);
        TPiece* other = list->Items(list->Count() / 2);
        top->BringToFront();
        auto sweep = [&] {
            for (int i = 0; i < 40; ++i) {
                top->SetBounds(100 + 3 * i, 110 + 2 * i, top->Width(), top->Height());
                QCoreApplication::processEvents();
            }
        };
        sweep();
        ASSERT_GT(board->UnderlayBytes(), 0u) << "the moves must be painted from the picture";
        c.change(top, other);
        QCoreApplication::processEvents();
        sweep();
        EXPECT_EQ(OnScreen(window.get(), board), board->grab().toImage().convertToFormat(QImage::Format_RGB32));
        list->FBusy = false;
        list->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        board->SetColor(QColor(0, 120, 120));
    }
}
