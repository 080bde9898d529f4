#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The manual page qarvelo(6) in one language, written as man(7) text from the one source that
// holds both languages (dist/manual.txt, whose head comment gives its form). A source whose
// blocks lack a language, or that names no section first, is refused with the line it stopped at.
class TManualPage {
public:
    enum class TLanguage { English, Russian };

    struct TError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Throws TError when the source is not well formed.
    static QString Render(const QString& source, TLanguage language, const QString& version, QDate date);

    // Text for man(7): backslashes and line-leading dots made literal, **bold** and __italic__
    // turned into font changes, a lone " - " into the dash of a man page.
    static QString Inline(const QString& text);
    // A term shown in bold, its hyphens as the minus signs options are typed with.
    static QString Term(const QString& term);

    // The date of the newest entry of a Debian changelog; throws TError when it has none.
    static QDate ChangelogDate(const QString& changelog);
};
