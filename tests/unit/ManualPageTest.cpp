/*
 * Checks how one bilingual source text becomes a roff manual page in English or Russian. The tests
 * go from inline marks, through whole-page rendering, to sources that must be refused with the
 * offending line named, and end with the date taken from a changelog. Whole-page tests go through
 * one helper that fixes version and date, so the expected output stays constant.
 */
#include "tools/manual/ManualPage.h"

#include <gtest/gtest.h>

namespace {

const QDate kDate(2026, 12, 16);

QString Render(const QString& source, TManualPage::TLanguage language)
{
    return TManualPage::Render(source, language, QStringLiteral("1.2.3"), kDate);
}

} // namespace

TEST(ManualPageTest, MakesTextLiteralForManExceptItsOwnMarks)
{
    struct Case {
        const char* text;
        const char* roff;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"qarvelo - a game", "qarvelo \\- a game"},             // the dash of a NAME line
        {"full-screen", "full-screen"},                           // a hyphen in a word stays one
        {"C:\\path", "C:\\epath"},                                // a backslash is printed
        {"**--help** or __FILE__", "\\fB\\-\\-help\\fR or \\fIFILE\\fR"},
        {"**Выбор игры**", "\\fBВыбор игры\\fR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TManualPage::Inline(QString::fromUtf8(c.text)), QString::fromUtf8(c.roff)) << c.text;
    // A term is bold as a whole, and even the single dash of -h is escaped, unlike the hyphen
    // inside full-screen above.
    EXPECT_EQ(TManualPage::Term(QStringLiteral("-h, --help")), QStringLiteral("\\fB\\-h, \\-\\-help\\fR"));
}

TEST(ManualPageTest, WritesEachLanguageFromTheOneSource)
{
    // Headings and terms carry both languages around a bar, while text comes as en and ru lines.
    // The blank line after the list ends it.
    const QString source = QStringLiteral(
        "# a comment\n"
        "== NAME | ИМЯ\n"
        "en: qarvelo - game\n"
        "ru: qarvelo - игра\n"
        "\n"
        "== OPTIONS | ПАРАМЕТРЫ\n"
        "-- GAME.puz | ИГРА.puz\n"
        "en: .puz files open\n"
        "ru: файлы .puz\n"
        "\n"
        "en: After the list.\n"
        "ru: После списка.\n");
    const QString english = Render(source, TManualPage::TLanguage::English);
    // Compared whole, so order and spacing count too. The \& before .puz keeps roff from reading a
    // line that starts with a dot as a request, and .PP takes the closing text out of the .TP
    // indent.
    EXPECT_EQ(english,
              ".\\\" Written by the build from dist/manual.txt; edit that file instead.\n"
              ".TH QARVELO 6 \"2026-12-16\" \"Qarvelo 1.2.3\" \"Games\"\n"
              ".SH \"NAME\"\n"
              "qarvelo \\- game\n"
              ".SH \"OPTIONS\"\n"
              ".TP\n"
              "\\fBGAME.puz\\fR\n"
              "\\&.puz files open\n"
              ".PP\n"
              "After the list.\n");
    const QString russian = Render(source, TManualPage::TLanguage::Russian);
    EXPECT_TRUE(russian.contains(QStringLiteral(".SH \"ПАРАМЕТРЫ\"\n.TP\n\\fBИГРА.puz\\fR\nфайлы .puz\n")));
    EXPECT_TRUE(russian.contains(QStringLiteral("\"Игры\"")));
    EXPECT_FALSE(russian.contains(QStringLiteral("game")));
}

TEST(ManualPageTest, RefusesASourceThatIsNotWhole)
{
    struct Case {
        const char* what;
        const char* source;
        // The prefix the error message must start with.
        const char* line;
    };
    const Case cases[] = {
        {"English only", "== A | Б\nen: text\n\nru: текст\n", "dist/manual.txt:2:"},
        {"Russian only at the end", "== A | Б\nen: a\nru: б\n\nru: в\n", "dist/manual.txt:5:"},
        {"text before a section", "en: a\nru: б\n", "dist/manual.txt:1:"},
        {"an unknown line", "== A | Б\nde: Text\n", "dist/manual.txt:2:"},
    };
    for (const Case& c : cases) {
        try {
            // Rendered in English only, yet missing text in either language must be refused.
            Render(QString::fromUtf8(c.source), TManualPage::TLanguage::English);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TManualPage::TError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String(c.line))) << c.what << ": " << e.what();
        }
    }
}

TEST(ManualPageTest, IsDatedByTheNewestChangelogEntry)
{
    const QString changelog = QStringLiteral(
        "qarvelo (1.1.0) unstable; urgency=medium\n\n  * Later.\n\n"
        " -- Qarvelo maintainers <maintainers@qarvelo.org>  Sat, 2 Jan 2027 10:00:00 +0000\n\n"
        "qarvelo (1.0.0) unstable; urgency=medium\n\n  * First.\n\n"
        " -- Qarvelo maintainers <maintainers@qarvelo.org>  Wed, 16 Dec 2026 00:00:00 +0000\n");
    // The newest entry stands first, so its date wins over the one at the end of the text.
    EXPECT_EQ(TManualPage::ChangelogDate(changelog), QDate(2027, 1, 2));
    // A heading without its signature line gives no date, which must raise an error.
    EXPECT_THROW(TManualPage::ChangelogDate(QStringLiteral("qarvelo (1.0.0) unstable\n")), TManualPage::TError);
}
