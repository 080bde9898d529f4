#pragma once

#include "HeldButtons.h"

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/GameSession.h"
#include "engine/Petals.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Random.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Answers the window's questions and file choices from queues the test fills.
// Lays every piece of the puzzle on its home cell of `board`, the right way up, without any
// completion check on the way (the caller makes the last one).
inline void LayEveryPieceAtHome(TWinControl* board)
{
    PuzzleList->FBusy = true;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        TPiece* p = PuzzleList->Items(i);
        p->SetParent(board);
        p->SetOrientation(0);
        const int cs = PuzzleList->CellSize(), ps = PuzzleList->PetalSize();
        p->SetBounds(p->FCol * cs - ps + PuzzleList->FOrigin.x(), p->FRow * cs - ps + PuzzleList->FOrigin.y(),
                     p->Width(), p->Height());
    }
    PuzzleList->FBusy = false;
}

class FakeDialogs : public TDialogs {
public:
    bool Confirm(QWidget*, const QString& text) override
    {
        questions.push_back(text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString OpenFile(QWidget*, const QString& title, const QString& filter, const QString& suffix,
                     const QString& folder) override
    {
        return Next(title, filter, suffix, folder);
    }
    QString OpenPicture(QWidget*, const QString& title, const QString& filter, const QString& suffix,
                        const QString& folder) override
    {
        return Next(title, filter, suffix, folder);
    }
    QString SaveFile(QWidget*, const QString& title, const QString& filter, const QString& suffix,
                     const QString& folder) override
    {
        return Next(title, filter, suffix, folder);
    }

    std::deque<bool> answers;
    std::deque<QString> files;
    QStringList questions;
    QStringList dialogs; // title|filter|suffix of every dialog shown
    QStringList folders; // the folder each started in

private:
    QString Next(const QString& title, const QString& filter, const QString& suffix, const QString& folder)
    {
        dialogs.push_back(title + QLatin1Char('|') + filter + QLatin1Char('|') + suffix);
        folders.push_back(folder);
        if (files.empty())
            return QString();
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

// The main window on a program folder of its own with a small catalog, shown offscreen.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteCatalog();
        errors.clear();
        oldReporter = SetErrorReporter([this](const QString& text) { errors << text; });
        dialogs = std::make_shared<FakeDialogs>();
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
        PuzzleList->FBusy = false;
        RandSeed = 99;
        form = std::make_unique<TFormMain>(dir.path(), dialogs);
        form->FClipFile = QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
        FormMain = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The pointer rests where nothing has a hint (the header's border), whatever the test before
        // left it over: the hint bar speaks of what lies under it.
        QCursor::setPos(form->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        LetGoOfHeldButtons(form.get());
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetErrorReporter(oldReporter);
        TApplication::Instance().OnHint = nullptr;
        TApplication::Instance().SetHint(QString());
        Petals->SetLevel(lvLow);
        PuzzleList->FBusy = false;
        PuzzleList->FPicture = nullptr;
    }

    // A catalog of one theme with two pictures (100 x 70 and 120 x 60).
    virtual void WriteCatalog()
    {
        QDir root(dir.path());
        root.mkpath("Data/sea");
        root.mkpath("Pict/sea");
        QFile list(root.filePath("Data/list.dir"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("sea=Море\r\n");
        list.close();
        WritePicture("sea/a.bmp", QSize(100, 70), Qt::blue);
        WritePicture("sea/b.bmp", QSize(120, 60), Qt::red);
    }

    void WritePicture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, x % size.height(), qRgb(255, 255, 0));
        ASSERT_TRUE(image.save(QDir(dir.path()).filePath("Data/" + name), "BMP"));
        ASSERT_TRUE(image.save(QDir(dir.path()).filePath("Pict/" + name), "BMP"));
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TFormMain> form;
    QStringList errors;
    ErrorReporter oldReporter;
};
