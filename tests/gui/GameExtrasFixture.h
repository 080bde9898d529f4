#pragma once

// The main window with a data folder of its own for the autosave and the records, and the hint
// window: the game as a player keeps it from one start to the next.
#include "MainWindowFixture.h"

#include "app/AutoSave.h"
#include "controls/GraphButton.h"
#include "toolkit/IniFile.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "windows/FormThumbnail.h"

#include <QFile>
#include <QFileInfo>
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

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GameExtrasTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(data.isValid());
        thumbnail = std::make_unique<TFormThumbnail>(32);
        FormThumbnail = thumbnail.get();
        thumbnail->OnHidden = [this](TObject*) { form->GraphButtonThumbnail->SetChecked(false); };
        form->UseDataFolder(data.path());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        FormThumbnail = nullptr;
        thumbnail.reset();
        MainWindowFixture::TearDown();
    }

    // A 240 x 240 picture besides the fixture's two: 4 x 4 pieces at LOW, four of them inside.
    void WriteCatalog() override
    {
        MainWindowFixture::WriteCatalog();
        WritePicture("sea/c.bmp", QSize(240, 240), Qt::darkGreen);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(form.get(), key, mods); }

    void OpenPicture(const QString& name)
    {
        dialogs->files = {QDir(dir.path()).filePath("Pict/" + name)};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    }

    // Ends the program as the player does: Alt+X and "Да".
    void Quit()
    {
        dialogs->answers = {true};
        Key(Qt::Key_X, Qt::AltModifier);
    }

    // Starts the program again on the same folders, as the next start does (or on another data
    // folder).
    void Restart(const QString& dataFolder = QString())
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = std::make_unique<TFormMain>(dir.path(), dialogs);
        form->FClipFile = QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
        FormMain = form.get();
        form->UseDataFolder(dataFolder.isEmpty() ? data.path() : dataFolder);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->RestoreAutoSave();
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

    // Every autosave syncs the disk, and the next one waits a multiple of what the last one cost:
    // on a memory file system the sync costs nothing, so the tests' short delays hold however busy
    // the machine's disk is.
    static QString DataTemplate()
    {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) + QStringLiteral("/qarvelo-data-XXXXXX");
    }
    QTemporaryDir data {DataTemplate()};
    std::unique_ptr<TFormThumbnail> thumbnail;
};

