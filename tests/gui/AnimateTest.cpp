#include "toolkit/Animate.h"
#include "tools/clip/AviWriter.h"

#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QList<QRgb> kColours = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

// A clip of `count` flat frames, frame i in colour i, at 100 frames a second.
QString WriteClip(const QTemporaryDir& dir, const QString& name, int count, QSize size)
{
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(size, QImage::Format_Indexed8);
        frame.setColorTable(kColours);
        frame.fill(static_cast<uint>(i % kColours.size()));
        frames.push_back(frame);
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteRle8Avi(frames, kColours, 100)) < 0)
        return {};
    return path;
}

struct AnimateTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        threeFrames = WriteClip(dir, "three.avi", 3, QSize(20, 10));
        ASSERT_FALSE(threeFrames.isEmpty());
        animate.SetColor(kBackground);
        animate.resize(30, 15);
    }

    void ExpectCannotOpen(const QString& name)
    {
        try {
            animate.SetFileName(name);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot open AVI"));
        }
        EXPECT_FALSE(animate.Open());
        EXPECT_TRUE(animate.FileName().isEmpty());
        EXPECT_FALSE(animate.Active());
        EXPECT_EQ(animate.ClipSize(), QSize());
    }

    const QColor kBackground = QColor(0, 120, 120);
    QTemporaryDir dir;
    QString threeFrames;
    TAnimate animate;
};

} // namespace

TEST_F(AnimateTest, ShowsTheFirstFrameAtTheTopLeftOverItsBackground)
{
    animate.SetFileName(threeFrames);
    EXPECT_TRUE(animate.Open());
    EXPECT_EQ(animate.FileName(), threeFrames);
    EXPECT_FALSE(animate.Active());
    EXPECT_EQ(animate.ClipSize(), QSize(20, 10));
    EXPECT_EQ(animate.FrameCount(), 3);
    EXPECT_EQ(animate.size(), QSize(30, 15)) << "no auto size unless asked";

    const QImage shown = animate.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), kColours[0]);
    EXPECT_EQ(shown.pixel(19, 9), kColours[0]);
    EXPECT_EQ(shown.pixel(20, 0), kBackground.rgb());
    EXPECT_EQ(shown.pixel(0, 10), kBackground.rgb());
    EXPECT_EQ(shown.pixel(29, 14), kBackground.rgb());
}

TEST_F(AnimateTest, PlaysEveryFrameInOrderAndStartsOverAfterTheLast)
{
    animate.SetFileName(threeFrames);
    QSignalSpy spy(&animate, &TAnimate::FrameChanged);
    animate.SetActive(true);
    EXPECT_TRUE(animate.Active());
    EXPECT_EQ(animate.CurrentFrame(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 7; }, 10000));
    animate.Stop();
    EXPECT_FALSE(animate.Active());

    std::vector<int> shown;
    for (const QList<QVariant>& call : spy)
        shown.push_back(call.at(0).toInt());
    shown.resize(7);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));

    // Stopping keeps the frame it was on, on screen too, and no further frame follows.
    const int stoppedAt = animate.CurrentFrame();
    const qsizetype calls = spy.count();
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), calls);
    EXPECT_EQ(animate.CurrentFrame(), stoppedAt);
    EXPECT_EQ(animate.grab().toImage().pixel(5, 5), kColours[stoppedAt]);

    // Playing again starts from the first frame.
    animate.Play();
    EXPECT_EQ(animate.CurrentFrame(), 0);
    EXPECT_EQ(animate.grab().toImage().pixel(5, 5), kColours[0]);
}

TEST_F(AnimateTest, AFileThatCannotBeOpenedLeavesTheControlEmpty)
{
    ExpectCannotOpen(dir.filePath("missing.avi"));

    // A clip that was playing is closed by the failed open.
    animate.SetFileName(threeFrames);
    animate.Play();
    QFile junk(dir.filePath("junk.avi"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF\x04\0\0\0AVI ", 12);
    junk.close();
    ExpectCannotOpen(junk.fileName());
    EXPECT_EQ(animate.grab().toImage().pixel(0, 0), kBackground.rgb());
}

TEST_F(AnimateTest, AnEmptyNameClosesTheClipAndStopsIt)
{
    animate.SetFileName(threeFrames);
    animate.Play();
    animate.SetFileName(QString());
    EXPECT_FALSE(animate.Open());
    EXPECT_FALSE(animate.Active());
    EXPECT_TRUE(animate.FileName().isEmpty());
    EXPECT_EQ(animate.grab().toImage().pixel(0, 0), kBackground.rgb());

    // Without a clip there is nothing to play.
    animate.Play();
    EXPECT_FALSE(animate.Active());
}

TEST_F(AnimateTest, OpeningAnotherClipWhilePlayingPlaysItFromItsStart)
{
    const QString four = WriteClip(dir, "four.avi", 4, QSize(8, 8));
    animate.SetFileName(threeFrames);
    animate.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return animate.CurrentFrame() != 0; }, 10000));
    animate.SetFileName(four);
    EXPECT_TRUE(animate.Active());
    EXPECT_EQ(animate.CurrentFrame(), 0);
    EXPECT_EQ(animate.FrameCount(), 4);
    QSignalSpy spy(&animate, &TAnimate::FrameChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 4; }, 10000));
    EXPECT_EQ(spy.at(3).at(0).toInt(), 0) << "wraps after four frames";
}

TEST_F(AnimateTest, AutoSizeTakesTheSizeOfTheClip)
{
    animate.SetAutoSize(true);
    animate.SetFileName(threeFrames);
    EXPECT_EQ(animate.size(), QSize(20, 10));
    animate.SetFileName(QString());
    EXPECT_EQ(animate.size(), QSize(20, 10)) << "closing keeps the size";
}

TEST_F(AnimateTest, PlaysTheGameClipAtItsOwnRate)
{
    animate.SetFileName(QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi"));
    EXPECT_EQ(animate.ClipSize(), QSize(100, 100));
    EXPECT_EQ(animate.FrameInterval(), 83); // 12 frames a second
}

TEST_F(AnimateTest, ACentredClipShowsEveryNewFrameWhereItIsPainted)
{
    TAnimate centred;
    centred.Center = true;
    centred.SetColor(kBackground);
    centred.resize(60, 40);
    centred.SetFileName(threeFrames);
    centred.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&centred));
    // What the screen shows in the middle of the centred 20 x 10 frame at (20, 15), not a fresh
    // rendering of the whole control.
    auto onScreen = [&] {
        return centred.screen()->grabWindow(centred.winId()).toImage().pixel(30, 20);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == kColours[0]; }, 2000));
    QSignalSpy spy(&centred, &TAnimate::FrameChanged);
    centred.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, 2000));
    centred.Stop();
    const QRgb expected = kColours[centred.CurrentFrame()];
    ASSERT_NE(expected, kColours[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == expected; }, 1000));
}
