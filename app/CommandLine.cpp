/*
 * Turns the argument list into one TCommandLine and later carries it out. ParseCommandLine ends in
 * a failure, a help or version text, a file with its kind, or nothing to open. OpenCommandLineFile
 * then hands the file to the window's session, as a game to load or a picture to start on.
 */
#include "app/CommandLine.h"

#include "app/FormMain.h"
#include "app/GameSession.h"
#include "toolkit/Errors.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString kUsage = QStringLiteral("Использование: qarvelo [параметры] [файл]");
const QString kHelpHint = QStringLiteral("Подробнее: qarvelo --help");

QString HelpText()
{
    return kUsage + QStringLiteral(
        "\n"
        "Пазл: картинка разрезается на кусочки, и их нужно собрать снова.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     показать эту справку и выйти\n"
        "  -v, --version  показать версию программы и выйти\n"
        "\n"
        "Файл:\n"
        "  ИГРА.puz       продолжить сохранённую игру\n"
        "  КАРТИНКА       начать новую игру на картинке на выбранном уровне сложности;\n"
        "                 открываются BMP, PNG, JPEG, WebP, TIFF, GIF, HEIC, HEIF и AVIF\n"
        "\n"
        "Имя файла, которое начинается с «-», пишется после «--».\n");
}

// Builds the result for a refused command line: code 2, the message after the program's name, and
// the help hint on a line of its own.
TCommandLine Failure(const QString& message)
{
    TCommandLine result;
    result.Exit = true;
    result.ExitCode = 2;
    result.Output = QStringLiteral("qarvelo: ") + message + QLatin1Char('\n') + kHelpHint + QLatin1Char('\n');
    return result;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList {QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);
    parser.addPositionalArgument(QStringLiteral("file"), QString());

    // parse() only returns false on a fault, where process() would print a message of its own and
    // end the program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            // Only the first unknown option is named, with the dashes it was typed with: x is
            // shown as «-x», fast as «--fast».
            return Failure(QStringLiteral("неизвестный параметр «%1%2»")
                               .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        // The only other fault with these two options: a value given to one of them.
        for (const QString& argument : arguments.mid(1)) {
            // After «--» come file names only, so a dash and an equals sign there do not make an
            // option.
            if (argument == QStringLiteral("--"))
                break;
            if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('='))) {
                // The part before the first equals sign: «--help=yes» is reported as «--help».
                const QString option = argument.section(QLatin1Char('='), 0, 0);
                return Failure(QStringLiteral("параметр «%1» пишется без значения").arg(option));
            }
        }
        return Failure(QStringLiteral("неверная командная строка"));
    }
    TCommandLine result;
    // Tested before the version and before the files are counted, so "-v -h" prints the help, and
    // so does "--help a b" in spite of its two names.
    if (parser.isSet(help)) {
        result.Exit = true;
        result.Output = HelpText();
        return result;
    }
    if (parser.isSet(showVersion)) {
        result.Exit = true;
        result.Output = QStringLiteral("Qarvelo, версия %1\n").arg(version);
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return Failure(QStringLiteral("можно открыть только один файл, а названо %1").arg(files.size()));
    // No file leaves Exit false and Kind at None, which is the plain start on the setup page.
    if (files.isEmpty())
        return result;
    const QString& file = files.first();
    if (file.isEmpty())
        return Failure(QStringLiteral("пустое имя файла"));
    // Saved games keep the picture's path, so every path is made whole against the working folder.
    result.File = QFileInfo(file).absoluteFilePath();
    // Only the ending decides, in capitals or not: GAME.PUZ is a saved game, while puz.png is a
    // picture.
    result.Kind = file.endsWith(QStringLiteral(".puz"), Qt::CaseInsensitive) ? TCommandLine::TFileKind::SavedGame
                                                                             : TCommandLine::TFileKind::Picture;
    return result;
}

// Call it once the window has been shown: StartedUp() is false until then, and the file would be
// dropped without a message.
void OpenCommandLineFile(TFormMain& form, const TCommandLine& commandLine)
{
    // Without its catalog the program is already ending: it opens nothing more.
    if (!form.StartedUp())
        return;
    Guarded([&] {
        switch (commandLine.Kind) {
        case TCommandLine::TFileKind::None:
            break;
        case TCommandLine::TFileKind::SavedGame:
            form.Session().LoadGameFrom(commandLine.File);
            break;
        case TCommandLine::TFileKind::Picture:
            form.Session().StartGame(commandLine.File);
            break;
        }
    });
}
