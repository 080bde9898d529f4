#include "MainWindowFixture.h"

#include "app/CommandLine.h"
#include "controls/GraphButton.h"
#include "engine/SavedGame.h"
#include "toolkit/Image.h"
#include "toolkit/IniFile.h"
#include "toolkit/Notebook.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = TCommandLine::TFileKind;

TEST(CommandLineParse, ArgumentsBecomeAnActionOrAFile)
{
    const QString cwd = QDir::currentPath() + QLatin1Char('/');
    struct Case {
        QStringList args;
        bool exit;
        int exitCode;
        Kind kind;
        QString file;
        QString output; // a part of the printed text
    };
    const Case cases[] = {
        {{}, false, 0, Kind::None, {}, {}},
        {{"game.puz"}, false, 0, Kind::SavedGame, cwd + "game.puz", {}},
        {{"../Игры/ДОМ.PUZ"}, false, 0, Kind::SavedGame, QDir::cleanPath(cwd + "../Игры/ДОМ.PUZ"), {}},
        {{"/tmp/мои картинки/море и небо.png"}, false, 0, Kind::Picture, "/tmp/мои картинки/море и небо.png", {}},
        {{"picture.bmp"}, false, 0, Kind::Picture, cwd + "picture.bmp", {}},
        {{"a folder/"}, false, 0, Kind::Picture, cwd + "a folder/", {}},
        // After "--" a leading dash names a file; before it, an option.
        {{"--", "-dash.bmp"}, false, 0, Kind::Picture, cwd + "-dash.bmp", {}},
        {{"--", "--help"}, false, 0, Kind::Picture, cwd + "--help", {}},
        {{"-dash.bmp"}, true, 2, Kind::None, {}, "неизвестный параметр «-d»"},
        {{"--bogus"}, true, 2, Kind::None, {}, "неизвестный параметр «--bogus»\nПодробнее: qarvelo --help"},
        {{"--help=yes"}, true, 2, Kind::None, {}, "параметр «--help» пишется без значения"},
        {{"a.puz", "b.bmp"}, true, 2, Kind::None, {}, "можно открыть только один файл"},
        {{""}, true, 2, Kind::None, {}, "пустое имя файла"},
        {{"--version"}, true, 0, Kind::None, {}, "Qarvelo, версия 9.8.7\n"},
        {{"-v", "game.puz"}, true, 0, Kind::None, {}, "Qarvelo, версия 9.8.7\n"},
        {{"--help"}, true, 0, Kind::None, {}, "Использование: qarvelo [параметры] [файл]"},
        {{"-h"}, true, 0, Kind::None, {}, "-v, --version  показать версию программы и выйти"},
    };
    for (const Case& c : cases) {
        const QString name = c.args.join(' ');
        const TCommandLine got = ParseCommandLine(QStringList {"qarvelo"} + c.args, QStringLiteral("9.8.7"));
        EXPECT_EQ(got.Exit, c.exit) << name.toStdString();
        EXPECT_EQ(got.ExitCode, c.exitCode) << name.toStdString();
        EXPECT_EQ(got.Kind, c.kind) << name.toStdString();
        EXPECT_EQ(got.File, c.file) << name.toStdString();
        if (c.output.isEmpty()) {
            EXPECT_TRUE(got.Output.isEmpty()) << name.toStdString();
        } else {
            EXPECT_TRUE(got.Output.contains(c.output)) << name.toStdString() << ": " << got.Output.toStdString();
        }
    }
}

// The program itself: texts for a terminal, printed without a window system, and the exit code.
TEST(CommandLineProgram, PrintsHelpVersionAndErrorsAndEnds)
{
    struct Case {
        QStringList args;
        const char* platform; // "" for none: no window system at all
        int exitCode;
        QString out;
        QString err;
    };
    const Case cases[] = {
        // xcb without a display: Qt would fail to start, so nothing may need it.
        {{"--version"}, "xcb", 0, QStringLiteral("Qarvelo, версия " QARVELO_VERSION_TEXT "\n"), {}},
        {{"--help"}, "xcb", 0, QStringLiteral("Использование: qarvelo [параметры] [файл]\n"), {}},
        // An unknown option is told once Qt has taken its own options out ...
        {{"--bogus"}, "offscreen", 2, {}, QStringLiteral("qarvelo: неизвестный параметр «--bogus»\n")},
        {{"-platform", "offscreen", "--bogus"}, "offscreen", 2, {}, QStringLiteral("неизвестный параметр «--bogus»")},
        // ... or at once where no window system could start.
        {{"--bogus"}, "", 2, {}, QStringLiteral("qarvelo: неизвестный параметр «--bogus»\n")},
    };
    for (const Case& c : cases) {
        QProcess game;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (*c.platform)
            env.insert("QT_QPA_PLATFORM", c.platform);
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(QARVELO_BUILD_DIR "/qarvelo"), c.args);
        ASSERT_TRUE(game.waitForFinished(20000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        const QString out = QString::fromLocal8Bit(game.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        if (c.out.isEmpty()) {
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        } else {
            EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        }
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
        }
    }
}

// What the player sees once the program has started.
struct StartedState {
    int page;
    bool continueEnabled;
    bool saveEnabled;
    int pieces;
    bool operator==(const StartedState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StartedState& s)
{
    return out << "{page " << s.page << ", continue " << s.continueEnabled << ", save " << s.saveEnabled
               << ", pieces " << s.pieces << "}";
}

class CommandLineTest : public MainWindowFixture {
protected:
    StartedState Now() const
    {
        return StartedState {form->NotebookGame->PageIndex(), form->GraphButtonContinue->Enabled(),
                      form->GraphButtonSave->Enabled(), PuzzleList->Count()};
    }

    // A fresh start of the program, with the level the player left checked.
    void Restart()
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Petals->SetLevel(lvLow);
        form = std::make_unique<TFormMain>(dir.path(), dialogs);
        form->FClipFile = QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
        FormMain = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // What a saved game that cannot be restored is refused with.
    QString Refused(const QString& name, const QString& reason) const
    {
        return QStringLiteral("Не удалось восстановить игру из файла %1.\n%2").arg(Path(name), reason);
    }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void Start(const QStringList& args)
    {
        errors.clear();
        const QString cwd = QDir::currentPath();
        // Relative names are taken from the working folder, as in a terminal.
        QDir::setCurrent(dir.path());
        const TCommandLine commandLine = ParseCommandLine(QStringList {"qarvelo"} + args, QStringLiteral("1"));
        QDir::setCurrent(cwd);
        ASSERT_FALSE(commandLine.Exit);
        OpenCommandLineFile(*form, commandLine);
    }
};

TEST_F(CommandLineTest, EachFileStartsInItsOwnWindowState)
{
    // A game saved at the high level (12 pieces of 30 px on the 100 x 70 picture), spilled.
    form->GraphButtonLevelHigh->Click();
    form->Session().StartGame(Path("Pict/sea/a.bmp"));
    form->GraphButtonSpill->Click();
    SaveGame(Path("game.puz"), TGameHeader {form->Session().ImageFile(), Petals->FLevel, true});
    QFile::copy(Path("game.puz"), Path("damaged.puz"));
    {
        TIniFile ini(Path("damaged.puz"));
        ini.WriteInteger("Game", "Count", 5);
        ini.UpdateFile();
    }
    QDir(dir.path()).mkpath("мои картинки");
    QImage picture(100, 70, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(Path("мои картинки/море и небо.png"), "PNG"));
    ASSERT_TRUE(picture.save(Path("-dash.bmp"), "BMP"));
    QDir(dir.path()).mkpath("folder.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.puz")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.bmp")).constData(), 0600), 0);

    const StartedState setup {0, false, false, 0};
    struct Case {
        QStringList args;
        StartedState state;
        QString error; // "" for none
    };
    const Case cases[] = {
        {{}, setup, {}},
        // Restored at its own level while the low level stays checked; Continue and Save at hand.
        {{"game.puz"}, {1, true, true, 12}, {}},
        // At the checked level, normal after the restart below: 45 px cells, 3 x 2 pieces.
        {{Path("Pict/sea/a.bmp")}, {1, true, true, 6}, {}},
        {{"мои картинки/море и небо.png"}, {1, true, true, 6}, {}},
        {{"--", "-dash.bmp"}, {1, true, true, 6}, {}},
        {{"damaged.puz"}, setup, Refused("damaged.puz", QStringLiteral("Файл головоломки испорчен"))},
        {{"missing.puz"}, setup, Refused("missing.puz", QStringLiteral("Файл не найден"))},
        {{"missing.png"}, setup, QStringLiteral("Не удается прочитать картинку %1").arg(Path("missing.png"))},
        {{"folder.bmp"}, setup, QStringLiteral("Не удается прочитать картинку %1").arg(Path("folder.bmp"))},
        // Named pipes are refused without being opened: opening one would wait for a writer.
        {{"pipe.puz"}, setup, Refused("pipe.puz", QStringLiteral("Файл не удаётся прочитать"))},
        {{"pipe.bmp"}, setup, QStringLiteral("Не удается прочитать картинку %1").arg(Path("pipe.bmp"))},
        {{"game.puz.bmp"}, setup, QStringLiteral("Не удается прочитать картинку %1").arg(Path("game.puz.bmp"))},
    };
    for (const Case& c : cases) {
        const std::string name = c.args.join(' ').toStdString();
        Restart();
        form->GraphButtonLevelNormal->Click();
        Start(c.args);
        EXPECT_EQ(Now(), c.state) << name;
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList {c.error}) << name;
        if (c.state.page == 1) {
            EXPECT_FALSE(form->ImageGame->Picture().Image().isNull()) << name;
            EXPECT_TRUE(QFileInfo(form->Session().ImageFile()).isAbsolute()) << name;
        }
        // The checked level stays the player's choice for the next new game.
        EXPECT_TRUE(form->GraphButtonLevelNormal->Checked()) << name;
    }
    // The restored game keeps its pieces where they were: the board takes input, as saved.
    Restart();
    Start({"game.puz"});
    EXPECT_EQ(Petals->FLevel, lvHigh);
    EXPECT_TRUE(form->PanelImage->isEnabled());
}

TEST_F(CommandLineTest, NothingOpensWhenTheCatalogIsMissing)
{
    QDir(dir.path()).rename("Data", "Data.gone");
    form.reset();
    form = std::make_unique<TFormMain>(dir.path(), dialogs);
    FormMain = form.get();
    form->show(); // no waiting here: that would run the quit the failed start queues
    ASSERT_EQ(errors.size(), 1);
    Start({Path("Pict/sea/a.bmp")});
    EXPECT_EQ(Now(), (StartedState {0, false, false, 0}));
    EXPECT_TRUE(errors.isEmpty());
    // The program still ends at once, with its quit already queued (the fallback would end it with 1).
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(CommandLineTest, AFileWithoutReadPermissionIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: read permission does not stop root from reading the file";
    form->Session().StartGame(Path("Pict/sea/a.bmp"));
    SaveGame(Path("locked.puz"), TGameHeader {form->Session().ImageFile(), Petals->FLevel, false});
    QFile::copy(Path("Pict/sea/a.bmp"), Path("locked.bmp"));
    for (const QString& name : {QStringLiteral("locked.puz"), QStringLiteral("locked.bmp")})
        ASSERT_EQ(chmod(QFile::encodeName(Path(name)).constData(), 0), 0);
    for (const QString& name : {QStringLiteral("locked.puz"), QStringLiteral("locked.bmp")}) {
        Restart();
        Start({name});
        EXPECT_EQ(Now(), (StartedState {0, false, false, 0})) << name.toStdString();
        ASSERT_EQ(errors.size(), 1) << name.toStdString();
        EXPECT_TRUE(errors[0].contains(Path(name))) << errors[0].toStdString();
    }
}

} // namespace
