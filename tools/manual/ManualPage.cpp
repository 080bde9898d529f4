/*
 * Turns one bilingual text source into a man page for a single language. Render walks the source
 * line by line, keeping a little state about the current section, list entry and paragraph, and
 * writes roff requests and text as it goes. Headings and entry names hold both languages in one
 * line, which Part separates; body text has a line for each language, and Render counts both kinds
 * so that a missing translation stops the build. Escaping comes before any markup is added, as the
 * markup itself consists of backslashes.
 */
#include "tools/manual/ManualPage.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Must run on raw text only: applied after the font changes are in, it would turn their
// backslashes into printed ones.
QString Escaped(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    return out;
}

QString LineStart(const QString& line)
{
    // A line of text that begins with a dot or an apostrophe would be read as a request.
    if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
        return QStringLiteral("\\&") + line;
    return line;
}

// The part of "English | Русский" for a language; the whole text when it has no "|".
QString Part(const QString& text, TManualPage::TLanguage language)
{
    // The bar separates only with a space on each side, so "a|b" stays one text for both
    // languages; the 3 below is the length of that separator.
    const int bar = text.indexOf(QStringLiteral(" | "));
    if (bar < 0)
        return text.trimmed();
    return (language == TManualPage::TLanguage::English ? text.left(bar) : text.mid(bar + 3)).trimmed();
}

} // namespace

// Turns **bold** and __italic__ into font changes: "**-v** reads __file__" becomes "\fB\-v\fR
// reads \fIfile\fR". The patterns are lazy, so two marked words on a line stay two matches.
QString TManualPage::Inline(const QString& text)
{
    QString out = Escaped(text);
    out.replace(QStringLiteral(" - "), QStringLiteral(" \\- "));
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    static const QRegularExpression italic(QStringLiteral("__(.+?)__"));
    // Within bold text the hyphens are those of options, typed as minus signs.
    QString result;
    // End of the last bold match in `out`; the text between matches is copied from here unchanged,
    // and the tail after the loop.
    qsizetype at = 0;
    for (auto it = bold.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        result += out.mid(at, m.capturedStart() - at);
        QString inner = m.captured(1);
        inner.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        result += QStringLiteral("\\fB") + inner + QStringLiteral("\\fR");
        at = m.capturedEnd();
    }
    result += out.mid(at);
    result.replace(italic, QStringLiteral("\\fI\\1\\fR"));
    return result;
}

// The whole name becomes bold with its hyphens as minus signs; ** and __ have no meaning here.
QString TManualPage::Term(const QString& term)
{
    QString inner = Escaped(term);
    inner.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    return QStringLiteral("\\fB") + inner + QStringLiteral("\\fR");
}

QDate TManualPage::ChangelogDate(const QString& changelog)
{
    // " -- Name <address>  Thu, 17 Dec 2026 00:00:00 +0000"
    static const QRegularExpression trailer(QStringLiteral("^ -- .*>  \\w{3}, (\\d{1,2} \\w{3} \\d{4}) "),
                                            QRegularExpression::MultilineOption);
    // The first match counts, which in a changelog with its newest entry on top is the latest
    // release.
    const auto m = trailer.match(changelog);
    if (!m.hasMatch())
        throw TError("the changelog has no entry with a date");
    // The C locale reads English month names such as "Dec" whatever language the user's system is
    // set to.
    const QDate date = QLocale::c().toDate(m.captured(1), QStringLiteral("d MMM yyyy"));
    if (!date.isValid())
        throw TError("the changelog's date cannot be read");
    return date;
}

QString TManualPage::Render(const QString& source, TLanguage language, const QString& version, QDate date)
{
    const bool english = language == TLanguage::English;
    const QString tag = english ? QStringLiteral("en:") : QStringLiteral("ru:");
    QString out;
    out += QStringLiteral(".\\\" Written by the build from dist/manual.txt; edit that file instead.\n");
    out += QStringLiteral(".TH QARVELO 6 \"%1\" \"Qarvelo %2\" \"%3\"\n")
               .arg(date.toString(Qt::ISODate), version, english ? QStringLiteral("Games") : QStringLiteral("Игры"));

    bool inSection = false;
    bool inItem = false;     // the text that follows belongs to a list entry
    bool paragraph = false;  // running text has been written since the last break
    bool breakDue = false;   // an empty line ended a paragraph: the next text starts a new one
    int english_ = 0, russian_ = 0, lineNo = 0, blockStart = 0;
    // Throws, so no caller goes on after it; the message carries the value of lineNo at that
    // moment.
    auto fail = [&](const char* what) {
        throw TError(QStringLiteral("dist/manual.txt:%1: %2").arg(lineNo).arg(QLatin1String(what)).toStdString());
    };
    // A block needs at least one line of each language, though not equally many: two "en:" lines
    // with one "ru:" line pass, and so does a block with no text.
    auto endBlock = [&] {
        if ((english_ > 0) != (russian_ > 0)) {
            // The error should point to where the block begins, not to the line that closed it.
            lineNo = blockStart;
            fail("a block without both languages");
        }
        english_ = russian_ = 0;
    };
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        // Skipped before the test for empty lines, so a comment inside a block does not end it.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.isEmpty()) {
            endBlock();
            // Running text after a list entry or a paragraph starts a paragraph of its own.
            if (inItem || paragraph)
                breakDue = true;
            inItem = paragraph = false;
            continue;
        }
        if (english_ == 0 && russian_ == 0)
            blockStart = lineNo;
        if (line.startsWith(QStringLiteral("== "))) {
            endBlock();
            out += QStringLiteral(".SH \"%1\"\n").arg(Escaped(Part(line.mid(3), language)));
            inSection = true;
            inItem = paragraph = breakDue = false;
        } else if (line.startsWith(QStringLiteral("-- "))) {
            if (!inSection)
                fail("an entry before any section");
            endBlock();
            out += QStringLiteral(".TP\n") + LineStart(Term(Part(line.mid(3), language))) + QLatin1Char('\n');
            inItem = true;
            paragraph = breakDue = false;
        } else if (line.startsWith(QStringLiteral("en:")) || line.startsWith(QStringLiteral("ru:"))) {
            if (!inSection)
                fail("text before any section");
            const bool isEnglish = line.startsWith(QStringLiteral("en:"));
            (isEnglish ? english_ : russian_)++;
            if (line.startsWith(tag)) {
                // For an entry, its text, an empty line and more text, the empty line clears
                // inItem and sets breakDue, so the later text gets .PP and leaves the entry's
                // indentation. An empty line straight after a heading sets nothing, and no .PP
                // follows.
                if (breakDue && !inItem)
                    out += QStringLiteral(".PP\n");
                breakDue = false;
                out += LineStart(Inline(line.mid(3).trimmed())) + QLatin1Char('\n');
                paragraph = !inItem;
            }
        } else {
            fail("a line of no known kind");
        }
    }
    // Checks the last block when the source does not end in an empty line.
    endBlock();
    return out;
}
