#include <QApplication>
#include <gtest/gtest.h>

#include "engine/PuzzleList.h"
#include "toolkit/Random.h"

int main(int argc, char** argv)
{
    // Discovery and runs happen without a display; GUI tests use Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    PieceUnitStartup();
    RandSeed = 12345;
    const int result = RUN_ALL_TESTS();
    PieceUnitShutdown();
    return result;
}
