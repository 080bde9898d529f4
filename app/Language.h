#pragma once

#include <QByteArray>

#include <array>
#include <optional>

class QCoreApplication;
class QTranslator;

// The program speaks Russian whatever the system's locale: Qt's own dialogs and message boxes
// take Qt's Russian translations, and the dates and sizes they show take the Russian formats.
//
// Qt reads the system locale from the environment once, at its first use. The object is made
// before the application object, so that Qt reads Russian; Install() then gives the environment
// and the C library's locale back to what the player has, so that nothing outside Qt changes.
class TRussianLanguage {
public:
    TRussianLanguage();
    TRussianLanguage(const TRussianLanguage&) = delete;
    TRussianLanguage& operator=(const TRussianLanguage&) = delete;

    void Install(QCoreApplication& app);

private:
    // LC_ALL would override the others: it is left out while Qt reads them.
    static constexpr std::array<const char*, 5> kCategories {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MEASUREMENT",
                                                             "LC_MESSAGES"};
    std::array<std::optional<QByteArray>, kCategories.size()> saved_;
};

// Loads Qt's own Russian texts (Debian package qt6-translations-l10n) into the application;
// nullptr when they are not installed, and Qt's texts stay English.
QTranslator* InstallQtTranslations(QCoreApplication& app);
