#include "windows/FormThumbnail.h"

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
