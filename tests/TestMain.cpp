#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/PuzzleList.h"
#include "toolkit/Random.h"

int main(int argc, char** argv)
{
    // Discovery and runs happen without a display; GUI tests use Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The game keeps files of the player's (autosave, records): none of them in a real home.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    PieceUnitStartup();
    RandSeed = 12345;
    const int result = RUN_ALL_TESTS();
    PieceUnitShutdown();
    return result;
}
