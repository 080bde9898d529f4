#pragma once

// The main window with a data folder of its own for the autosave and the records, and the hint
// window: the game as a player keeps it from one start to the next.
#include "PlayerDataFixture.h"

#include "app/AutoSave.h"
#include "controls/GraphButton.h"
#include "toolkit/IniFile.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "unit/WholeFiles.h"
#include "windows/FormThumbnail.h"

#include <QFile>
#include <QWidget>

#include <functional>
#include <map>

// Where a piece lies and how it faces.
struct PieceState {
    bool onBoard;
    QPoint pos;
    int orientation;
    std::array<int, 4> petals;
    bool operator==(const PieceState&) const = default;
};

inline std::vector<PieceState> Pieces()
{
    std::vector<PieceState> pieces;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        const TPiece* p = PuzzleList->Items(i);
        pieces.push_back({p->Parent() == PuzzleList->FBoard, p->BoundsRect().topLeft(), p->FOrientation,
                          {p->FPetalTop, p->FPetalRight, p->FPetalBottom, p->FPetalLeft}});
    }
    return pieces;
}

class GameSessionTest : public PlayerDataFixture {
protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        thumbnail = std::make_unique<TFormThumbnail>(32);
        FormThumbnail = thumbnail.get();
        thumbnail->OnHidden = [this](TObject*) { form->GraphButtonThumbnail->SetChecked(false); };
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        FormThumbnail = nullptr;
        thumbnail.reset();
        PlayerDataFixture::TearDown();
    }

    // Ends the program as the player does: Alt+X and "Да".
    void Quit()
    {
        dialogs->answers = {true};
        Key(Qt::Key_X, Qt::AltModifier);
    }

    QString AutoSaveFile() const { return TAutoSave::FileNameIn(data.path()); }

    // Lays every piece at home and lets the last check report the solved puzzle.
    void Solve()
    {
        LayEveryPieceAtHome(form->PanelImage);
        Guarded([] { PuzzleList->CheckSolved(); });
    }

    // A piece dropped on the board by the player, away from home.
    static void DropOnBoard(TPiece* piece, QPoint at)
    {
        Guarded([&] { PuzzleList->PanelDragDrop(PuzzleList->FBoard, piece, at.x(), at.y()); });
    }

    std::unique_ptr<TFormThumbnail> thumbnail;
};

