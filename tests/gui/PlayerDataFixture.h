#pragma once

#include "MainWindowFixture.h"

#include <QFileInfo>

// The main window with a data folder of the test's own, so that nothing the test makes the game
// keep (settings, autosave, records) reaches the windows of other tests; with the player's ways of
// starting a game and of starting the program again.
class PlayerDataFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(data.isValid());
        form->Session().UseDataFolder(data.path());
    }

    // A 240 x 240 picture besides the fixture's two: 4 x 4 pieces at LOW, four of them inside.
    void WriteCatalog() override
    {
        MainWindowFixture::WriteCatalog();
        WritePicture("sea/c.bmp", QSize(240, 240), Qt::darkGreen);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(form.get(), key, mods); }

    // Starts a game from a picture file, as Ctrl+Alt+L and the picture dialog do.
    void OpenPicture(const QString& name)
    {
        dialogs->files = {QDir(dir.path()).filePath("Pict/" + name)};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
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
        form->Session().UseDataFolder(dataFolder.isEmpty() ? data.path() : dataFolder);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Session().RestoreAutoSave();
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
};
