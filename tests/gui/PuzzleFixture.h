#pragma once

#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/Panel.h"
#include "toolkit/Random.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A board and a box on a window, wired to the puzzle list, and a picture to cut.
class PuzzleFixture : public ::testing::Test {
protected:
    static constexpr QPoint kOrigin {100, 50};

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1000, 700);
        board = new TPanel(window.get());
        board->setGeometry(0, 0, 800, 700);
        board->SetColor(QColor(0, 120, 120));
        board->SetBevelOuter(TPanelBevel::bvNone);
        box = new TPanel(window.get());
        box->setGeometry(820, 0, 168, 700);
        box->SetColor(QColor(0, 96, 96));
        box->SetBevelOuter(TPanelBevel::bvNone);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        PuzzleList->SetBoard(board);
        PuzzleList->SetBox(box);
        PuzzleList->FOnSolved = nullptr;
        PuzzleList->FBusy = false;
        PuzzleList->SetOrigin(kOrigin);
        Petals->FSelected = 0;
        RandSeed = 2024;
    }

    void TearDown() override
    {
        PuzzleList->Clear();
        PuzzleList->FOnSolved = nullptr;
        PuzzleList->FBusy = false;
        PuzzleList->FPicture = nullptr;
        PuzzleList->SetBoard(nullptr);
        PuzzleList->SetBox(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
    }

    // A picture whose every pixel differs from its neighbours, cut at a level.
    void Cut(int level, int cols, int rows)
    {
        Petals->SetLevel(static_cast<std::uint8_t>(level));
        const int cs = PuzzleList->CellSize();
        picture = TBitmap::Colour(cols * cs, rows * cs);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y * 3) & 255));
        PuzzleList->Cut(&picture);
    }

    QPoint Home(const TPiece* piece) const
    {
        const int cs = PuzzleList->CellSize();
        const int ps = PuzzleList->PetalSize();
        return QPoint(piece->FCol * cs - ps + PuzzleList->FOrigin.x(), piece->FRow * cs - ps + PuzzleList->FOrigin.y());
    }

    std::unique_ptr<QWidget> window;
    TPanel* board = nullptr;
    TPanel* box = nullptr;
    TBitmap picture;
};
