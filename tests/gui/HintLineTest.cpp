/*
 * Walks the main window through one continuous session of pointer moves, clicks and shortcuts, and
 * after each step compares the hint line with the text expected there. The steps are a table run
 * in order: page, game, finished time and pointer position carry over from one to the next, so
 * moving or dropping a row changes what later rows start from. The fixture slows the slide timer
 * to one tick a day, and the test ticks it by hand between steps. A label width of zero straight
 * after a step therefore tells a text that slides in anew from one left standing.
 */
#include "MainWindowFixture.h"

#include "controls/GraphButton.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"

#include <QCursor>

#include <functional>

namespace {

// What the hint line says after each thing the player does, with the pointer moved as the
// window system moves it and keys sent through the window.
class HintLineTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base class must run first: the lines below already use the form.
        MainWindowFixture::SetUp();
        ASSERT_TRUE(data.isValid());
        form->Session().UseDataFolder(data.path());
        // The slide moves on only when the test ticks it, however long a step takes.
        form->HintBar().TimerHint()->SetInterval(24 * 60 * 60 * 1000);
        form->activateWindow();
        // Activation is only a request to the window system, so wait for it before sending keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Sent to the native window rather than a widget, so Qt's own focus and shortcut handling
    // picks the receiver.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    static QPoint Centre(const TGraphButton* button) { return button->ClientToScreen(button->ClientRect().center()); }

    void PointerTo(QPoint global)
    {
        QCursor::setPos(global);
        // Moving the cursor only queues events; they are delivered here, so the hint has reacted
        // before the caller looks.
        QCoreApplication::processEvents();
    }

    // A press and a release where the pointer is.
    void Click()
    {
        const QPoint global = QCursor::pos();
        // Looked up at the moment of the click, because an earlier click may have changed the page
        // under a resting pointer.
        QWidget* under = QApplication::widgetAt(global);
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
    }

    void OpenPicture(const QString& name)
    {
        // The answer must be waiting before the shortcut asks for a file.
        dialogs->files = {QDir(dir.path()).filePath("Pict/" + name)};
        Key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    }

    // Spilled, played for `seconds` and solved.
    void SpillAndSolve(int seconds)
    {
        Key(Qt::Key_F3);
        // 61 seconds become 61000 ms, which the hint shows as 1:01.
        form->Session().PlayClock().SetElapsedMs(seconds * 1000);
        LayEveryPieceAtHome(form->PanelImage);
        // CheckSolved throws EAbort once the puzzle is solved, so it runs inside Guarded.
        Guarded([] { PuzzleList->CheckSolved(); });
    }

    QTemporaryDir data;
};

} // namespace

TEST_F(HintLineTest, AFinishedGameIsNamedUntilThePlayerStartsSomethingNewAndNothingStaleStays)
{
    OpenPicture("sea/a.bmp");
    // Parked on another button, so that the first step really enters GraphButtonReset.
    PointerTo(Centre(form->GraphButtonQuit));
    const QPoint board = form->PanelImage->mapToGlobal(QPoint(8, 8)); // the box holds the pieces
    // Each faster than the one before: a record every time.
    auto finished = [](const char* time) { return QStringLiteral("Картинка собрана за %1 — это рекорд!").arg(time); };
    struct Step {
        const char* what;
        std::function<void()> act;
        QString shown;
        bool slides; // the text slides in anew
    };
    const Step steps[] = {
        {"the pointer over a button", [&] { PointerTo(Centre(form->GraphButtonReset)); }, "Разрезать картинку", true},
        {"the pointer on the empty board", [&] { PointerTo(board); }, "", true},
        {"the puzzle is solved", [&] { SpillAndSolve(61); }, finished("1:01"), true},
        {"the pointer moves on over the empty board", [&] { PointerTo(board + QPoint(30, 20)); }, finished("1:01"), false},
        {"the pointer over a button", [&] { PointerTo(Centre(form->GraphButtonReset)); }, "Разрезать картинку", true},
        {"and back over the board", [&] { PointerTo(board); }, finished("1:01"), true},
        {"a command: F4", [&] { Key(Qt::Key_F4); }, "", true},
        {"solved again", [&] { Key(Qt::Key_F2); SpillAndSolve(50); }, finished("0:50"), true},
        {"the pointer over «Выбор игры»", [&] { PointerTo(Centre(form->GraphButtonSetup)); },
         "Выбрать, сохранить, загрузить игру", true},
        {"a click on it: on the setup page the pointer lies over «Восстановить игру»", [&] { Click(); },
         "Загрузить сохраненную на диске игру", true},
        {"the pointer over «Загрузить»", [&] { PointerTo(Centre(form->GraphButtonGame)); },
         "Загрузить картинку и начать игру", true},
        {"a click on it: on the game page the pointer lies over «Разрезать»", [&] { Click(); },
         "Разрезать картинку", true},
        {"solved with the pointer on a button", [&] { SpillAndSolve(40); }, finished("0:40"), true},
        {"off the button onto the board: the time, as it is", [&] { PointerTo(board); }, finished("0:40"), false},
        {"a new picture", [&] { OpenPicture("sea/b.bmp"); }, "", true},
        {"the spill's wait gives way to the button under the pointer",
         [&] { PointerTo(Centre(form->GraphButtonSpill)); Click(); }, "Рассыпать картинку", true},
        {"the pointer over «Свернуть»", [&] { PointerTo(Centre(form->GraphButtonMinimize)); },
         "Минимизировать игровое окно", true},
        {"minimised, and back with the pointer elsewhere",
         [&] {
             Click();
             ASSERT_TRUE(form->isMinimized());
             // Where the pointer went meanwhile is known only to the window system.
             QCursor::setPos(Centre(form->GraphButtonQuit));
             // No pointer events are processed after the cursor jumps, so the text has to come
             // from where the pointer is found on restoring.
             form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
         },
         "Завершить работу программы", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The slide before has come to rest.
        for (int tick = 0; tick < 40 && form->HintBar().TimerHint()->Enabled(); ++tick)
            form->HintBar().TimerHintTimer(nullptr);
        // A failed ASSERT inside a step leaves only that lambda; the checks below still run.
        s.act();
        EXPECT_EQ(form->HintBar().LabelHint()->Caption().toStdString(), s.shown.toStdString());
        // Read before any tick: a restarted slide still has width 0, while a text left alone keeps
        // the width it came to rest with.
        EXPECT_EQ(form->HintBar().LabelHint()->Width() == 0, s.slides);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
