#include "windows/FormThumbnail.h"

#include "res/Palette.h"
#include "toolkit/InnerFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FormThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFormThumbnail>(32);
        form->OnHidden = [this](TObject*) { ++hidden; };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QSize DragTo(QSize client)
    {
        form->resize(client);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return form->size();
    }

    std::unique_ptr<TFormThumbnail> form;
    int hidden = 0;
};

} // namespace

TEST_F(FormThumbnailTest, KeepsSevenToFiveRoundingToTheNearestPixel)
{
    struct Case {
        QSize from, to;
    };
    const Case cases[] = {
        {{140, 98}, {140, 100}},  // the width wins: 137 is not wider
        {{200, 100}, {200, 143}}, // a wider drag grows the height
        {{140, 150}, {210, 150}}, // a taller drag grows the width
        {{300, 100}, {300, 214}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragTo(c.from), c.to) << c.from.width() << "x" << c.from.height();
    // Dragging one edge inwards snaps back.
    DragTo({140, 100});
    EXPECT_EQ(DragTo({130, 100}), QSize(140, 100));
    EXPECT_EQ(DragTo({140, 95}), QSize(140, 100));
}

TEST_F(FormThumbnailTest, StaysWithinItsLimitsAndStartsAboveTheHintBar)
{
    EXPECT_EQ(form->minimumSize(), QSize(126, 90));
    EXPECT_EQ(form->maximumSize(), QSize(420, 300));
    EXPECT_EQ(DragTo({1000, 1000}), QSize(420, 300));
    EXPECT_EQ(DragTo({10, 10}), QSize(126, 90));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Подсказка"));
}

TEST_F(FormThumbnailTest, FirstShowsItsDesignClientCentredOnTheHintBarWithItsRealFrame)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TFormThumbnail fresh(32);
    // Before the window is framed its frame counts as none.
    EXPECT_EQ(fresh.size(), QSize(140, 100));
    EXPECT_EQ(fresh.pos(), QPoint(screen.width() / 2 - 70, screen.height() - 100 - 32));
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    QCoreApplication::processEvents();
    const QRect frame = fresh.frameGeometry();
    EXPECT_EQ(fresh.size(), QSize(140, 100));
    EXPECT_EQ(frame.size() - fresh.size(), QSize(fresh.FFrameWidth, fresh.FFrameHeight));
    EXPECT_EQ(frame.left(), screen.width() / 2 - frame.width() / 2);
    EXPECT_EQ(frame.bottom() + 1, screen.height() - 32);
    // Once placed, it stays where it is put.
    fresh.move(10, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(fresh.pos(), QPoint(10, 20));
}

TEST_F(FormThumbnailTest, HidingIsReported)
{
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(hidden, 1);
    form->show();
    form->hide();
    EXPECT_EQ(hidden, 2);
}

namespace {

// The hint window drawn inside a main window that covers the screen, as where windows cannot
// place themselves.
class FormThumbnailInsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = QGuiApplication::primaryScreen()->geometry();
        host.setGeometry(screen);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        form = std::make_unique<TFormThumbnail>(32, &host, TFormThumbnail::TPlacement::InsideParent);
        form->OnHidden = [this](TObject*) { ++hidden; };
        frame = form->InnerFrame();
        ASSERT_TRUE(frame);
        form->show();
        QCoreApplication::processEvents();
    }

    // Drags with the left button from a point of the frame by `delta` on the screen; the frame
    // itself may move meanwhile.
    void Drag(QPoint from, QPoint delta)
    {
        const QPoint to = frame->mapToGlobal(from) + delta;
        QTest::mousePress(frame, Qt::LeftButton, {}, from);
        QTest::mouseMove(frame, frame->mapFromGlobal(to));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(to));
        QCoreApplication::processEvents();
    }

    QRect screen;
    QWidget host;
    std::unique_ptr<TFormThumbnail> form;
    TInnerFrame* frame = nullptr;
    int hidden = 0;
};

} // namespace

TEST_F(FormThumbnailInsideTest, SitsAtItsPlaceInItsOwnFrameAndFollowsShowAndHide)
{
    EXPECT_FALSE(form->isWindow());
    EXPECT_EQ(form->size(), QSize(140, 100));
    EXPECT_EQ(QSize(form->FFrameWidth, form->FFrameHeight), QSize(6, 22));
    // Centred, the frame's bottom edge on the hint bar; the client under the caption strip.
    const QRect placed(screen.width() / 2 - 73, screen.height() - 32 - 122, 146, 122);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), placed);
    EXPECT_EQ(form->mapTo(&host, QPoint(0, 0)), placed.topLeft() + QPoint(3, 19));
    // The close box only hides it, and says so once; shown again, it is where it was.
    QTest::mouseClick(frame, Qt::LeftButton, {}, frame->CloseBoxRect().center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(hidden, 1);
    form->setVisible(true);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), placed);
    form->hide();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(hidden, 2);
}

// The frame is the toolkit's; the hint window gives it the game's colours: a teal border and
// close box, the caption strip of the game's caption panels.
TEST_F(FormThumbnailInsideTest, ItsFrameWearsTheGamesColours)
{
    const QImage image = frame->grab().toImage();
    const QPoint box = frame->CloseBoxRect().topLeft();
    EXPECT_EQ(QColor(image.pixel(1, 1)), clTeal);
    EXPECT_EQ(QColor(image.pixel(TInnerFrame::BorderWidth, TInnerFrame::BorderWidth)), clBar);
    EXPECT_EQ(QColor(image.pixel(box + QPoint(1, 1))), clTeal);
}

TEST_F(FormThumbnailInsideTest, ResizesByItsBorderKeepingSevenToFiveAndTheOppositeEdges)
{
    struct Case {
        const char* what;
        QPoint from;  // in the frame as placed, 146 x 122
        QPoint delta;
        QSize client;
    };
    const Case cases[] = {
        {"right edge outwards", {145, 60}, {60, 0}, {200, 143}},
        {"left edge inwards snaps back", {0, 60}, {10, 0}, {140, 100}},
        {"top-left corner outwards", {1, 1}, {-70, -50}, {210, 150}},
        {"bottom-right corner far out stops at the limit", {145, 121}, {900, 900}, {420, 300}},
        {"bottom edge inwards snaps back", {70, 121}, {0, -20}, {140, 100}},
        {"bottom-right corner far in stops at the limit", {145, 121}, {-500, -500}, {126, 90}},
    };
    for (const Case& c : cases) {
        form->resize(140, 100);
        frame->PlaceAt(QPoint(300, 300));
        const QRect before = frame->geometry();
        Drag(c.from, c.delta);
        EXPECT_EQ(form->size(), c.client) << c.what;
        const QRect after = frame->geometry();
        EXPECT_EQ(after.size(), c.client + QSize(6, 22)) << c.what;
        // The edges opposite the dragged ones stay put.
        if (c.from.x() < TInnerFrame::BorderWidth)
            EXPECT_EQ(after.right(), before.right()) << c.what;
        else
            EXPECT_EQ(after.left(), before.left()) << c.what;
        if (c.from.y() < TInnerFrame::BorderWidth)
            EXPECT_EQ(after.bottom(), before.bottom()) << c.what;
        else
            EXPECT_EQ(after.top(), before.top()) << c.what;
    }
}

TEST_F(FormThumbnailInsideTest, MovesByItsCaptionAndStaysInsideTheMainWindow)
{
    const QPoint caption(20, 10);
    const QRect start = frame->geometry();
    Drag(caption, {-30, -40});
    EXPECT_EQ(frame->pos(), start.topLeft() + QPoint(-30, -40));
    EXPECT_EQ(frame->size(), start.size());
    Drag(caption, {-5000, -5000});
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    Drag(caption, {5000, 5000});
    EXPECT_EQ(frame->geometry().bottomRight(), QPoint(screen.width() - 1, screen.height() - 1));
    EXPECT_EQ(hidden, 0);
}
