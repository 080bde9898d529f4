/*
 * Checks a box that plays a clip while it is visible and closes on a key or a click, except a
 * click on the clip itself. The fixture shows the box with the built clip before each of its
 * tests, while the missing-clip test builds its own box and error reporter.
 */
#include "windows/FormAbout.h"

#include "toolkit/Animate.h"
#include "toolkit/Errors.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class FormAboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        about = std::make_unique<TFormAbout>(QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi"));
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    }

    // Clicks a point of a window control of the box, in that control's coordinates.
    void ClickOn(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    std::unique_ptr<TFormAbout> about;
};

} // namespace

TEST_F(FormAboutTest, PlaysTheClipWhileShown)
{
    EXPECT_EQ(about->size(), QSize(340, 164));
    EXPECT_TRUE(about->Animate->Open());
    EXPECT_TRUE(about->Animate->Active());
    EXPECT_EQ(about->Animate->geometry(), QRect(9, 9, 100, 100));
    about->hide();
    // Hiding does more than stop the clip: the file name is emptied too, so showing the box has to
    // open the clip again.
    EXPECT_FALSE(about->Animate->Active());
    EXPECT_TRUE(about->Animate->FileName().isEmpty());
}

TEST_F(FormAboutTest, AnyKeyOrClickClosesItButAClickOnTheClip)
{
    ClickOn(about->Animate, QPoint(50, 50));
    EXPECT_TRUE(about->isVisible());

    struct Target {
        const char* name;
        std::function<void()> click;
    };
    // The label cases click the panel at the centre of the label's bounds, since ClickOn sends the
    // event to a window control.
    const Target targets[] = {
        {"panel", [&] { ClickOn(about->PanelMain, QPoint(200, 150)); }},
        {"title panel", [&] { ClickOn(about->PanelName, QPoint(2, 2)); }},
        {"title", [&] { ClickOn(about->PanelName, about->LabelNameFore->BoundsRect().center()); }},
        {"label", [&] { ClickOn(about->PanelMain, about->Label2->BoundsRect().center()); }},
        {"key", [&] { QTest::keyClick(about.get(), Qt::Key_Space); }},
    };
    for (const Target& t : targets) {
        // The previous target closed the box, so each round shows it again.
        about->show();
        ASSERT_TRUE(about->isVisible());
        t.click();
        EXPECT_FALSE(about->isVisible()) << t.name;
    }
}

TEST(FormAbout, AMissingClipIsReportedAndTheBoxStillShows)
{
    QStringList errors;
    // The reporter writes into a local list by reference, so the old one is put back before the
    // test returns.
    const ErrorReporter old = SetErrorReporter([&](const QString& text) { errors << text; });
    TFormAbout about(QStringLiteral("/nonexistent/qarvelo.avi"));
    about.show();
    EXPECT_EQ(errors, QStringList {QStringLiteral("Cannot open AVI")});
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.Animate->Open());
    about.hide();
    SetErrorReporter(old);
}
