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

// A board and a box on a window, wired to a puzzle list of the test's own (which hears the level
// changes as the program's list does), and a picture to cut. A fixture whose code under test works
// on the program's list sets `list` to it before SetUp; that list is reset by hand afterwards.
class PuzzleFixture : public ::testing::Test {
protected:
    static constexpr QPoint kOrigin {100, 50};

    void SetUp() override
    {
        if (!list) {
            ownList = std::make_unique<TPuzzleList>();
            list = ownList.get();
        }
        programLevelListener = Petals->FOnLevelChange;
        Petals->FOnLevelChange = [l = list](TObject*) { l->Clear(); };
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
        list->SetBoard(board);
        list->SetBox(box);
        list->FOnSolved = nullptr;
        list->FBusy = false;
        list->SetOrigin(kOrigin);
        Petals->FSelected = 0;
        RandSeed = 2024;
    }

    void TearDown() override
    {
        list->Clear();
        if (!ownList) {
            list->FOnSolved = nullptr;
            list->FBusy = false;
            list->FPicture = nullptr;
            list->SetBoard(nullptr);
            list->SetBox(nullptr);
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
        Petals->FOnLevelChange = programLevelListener;
        ownList.reset();
    }

    // A picture whose every pixel differs from its neighbours, cut at a level; at a device pixel
    // ratio above 1 it carries a sharper copy of that ratio, whose every pixel differs too.
    void Cut(int level, int cols, int rows, qreal ratio = 1)
    {
        Petals->SetLevel(static_cast<std::uint8_t>(level));
        const int cs = list->CellSize();
        picture = TBitmap::Colour(cols * cs, rows * cs);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.SetPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y * 3) & 255));
        GiveSharpCopy(ratio);
        list->Cut(&picture);
    }

    // Gives the picture a sharper copy for a screen of the device pixel ratio (none at 1).
    void GiveSharpCopy(qreal ratio)
    {
        QImage sharp(DevicePixels(picture.Width(), ratio), DevicePixels(picture.Height(), ratio), QImage::Format_RGB32);
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x)
                sharp.setPixel(x, y, qRgb((x * 3) & 255, (y * 11) & 255, (x * 5 + y) & 255));
        sharp.setDevicePixelRatio(ratio);
        picture.SetDevice(sharp);
    }

    QPoint Home(const TPiece* piece) const
    {
        const int cs = list->CellSize();
        const int ps = list->PetalSize();
        return QPoint(piece->FCol * cs - ps + list->FOrigin.x(), piece->FRow * cs - ps + list->FOrigin.y());
    }

    std::unique_ptr<TPuzzleList> ownList;
    TPuzzleList* list = nullptr;
    TNotifyEvent programLevelListener;
    std::unique_ptr<QWidget> window;
    TPanel* board = nullptr;
    TPanel* box = nullptr;
    TBitmap picture;
};
