/*
 * Checks that a hint gets its key's text at the end of the part before the bar, and that the value
 * None leaves the hint as it was and has an empty key sequence.
 */
#include "res/HotKeys.h"

#include <gtest/gtest.h>

TEST(HotKeys, AHintNamesItsKeyInItsShortPart)
{
    struct Case {
        const char* hint;
        THotKey key;
        const char* expected;
    };
    const Case cases[] = {
        {"Разрезать|Разрезать картинку", THotKey::Reset, "Разрезать (F2)|Разрезать картинку"},
        {"Выход", THotKey::Quit, "Выход (Alt+X)"},
        {"Загрузить|Загрузить картинку", THotKey::None, "Загрузить|Загрузить картинку"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HintWithHotKey(QString::fromUtf8(c.hint), c.key), QString::fromUtf8(c.expected)) << c.hint;
    EXPECT_EQ(HotKeyText(THotKey::LoadImage), QStringLiteral("Ctrl+Alt+L"));
    EXPECT_TRUE(HotKeySequence(THotKey::None).isEmpty());
}
