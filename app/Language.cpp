/*
 * Holds the locale variables at Russian while Qt reads them, then puts the saved values back and
 * loads Qt's Russian texts.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace {

const char* const kRussian = "ru_RU.UTF-8";

} // namespace

TRussianLanguage::TRussianLanguage()
{
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        // A variable set to an empty string is saved as empty, not as absent, so Install() knows
        // which to put back and which to remove.
        if (qEnvironmentVariableIsSet(kCategories[i]))
            saved_[i] = qgetenv(kCategories[i]);
        if (i == 0)
            qunsetenv(kCategories[i]);
        else
            qputenv(kCategories[i], kRussian);
    }
}

void TRussianLanguage::Install(QCoreApplication& app)
{
    // Qt keeps what it reads now; the player's own settings come back for everything else.
    (void)QLocale::system();
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        if (saved_[i])
            qputenv(kCategories[i], *saved_[i]);
        else
            qunsetenv(kCategories[i]);
    }
    // An empty name makes the C library read the environment, so this must follow the loop above;
    // before it, the Russian values would be taken.
    std::setlocale(LC_ALL, "");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    InstallQtTranslations(app);
}

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    // The application owns it; after a failed load it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    app.installTranslator(translator);
    return translator;
}
