/*
 * Checks bitmaps looked up by name: the error for an unknown name, registration of a maker
 * function, and the look of the default glyphs. Registered names go into a table shared by the
 * whole process, so a test should pick a name that no other one uses.
 */
#include "res/DefaultGlyphs.h"
#include "res/GlyphState.h"
#include "res/Palette.h"
#include "res/Resources.h"
#include "toolkit/Errors.h"

#include <gtest/gtest.h>

TEST(Resources, UnknownNameIsResourceNotFound)
{
    try {
        LoadBitmapResource(QStringLiteral("NOSUCHGLYPH"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Resource NOSUCHGLYPH not found"));
    }
    EXPECT_FALSE(BitmapResourceExists(QStringLiteral("NOSUCHGLYPH")));
}

TEST(Resources, RegisteredBitmapIsMadeOnceAndFoundInAnyCase)
{
    // Counts runs of the maker. Registering must not run it, and the second load, though its name
    // is spelt in another case, must reuse the first result.
    int made = 0;
    RegisterBitmapResource(QStringLiteral("TestSquare"), [&made] {
        ++made;
        return TBitmap::Mono(3, 3, false);
    });
    EXPECT_EQ(made, 0);
    const TBitmap first = LoadBitmapResource(QStringLiteral("TESTSQUARE"));
    const TBitmap second = LoadBitmapResource(QStringLiteral("testsquare"));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(first.Monochrome());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.Pixel(1, 1), qRgb(0, 0, 0));
}

TEST(Resources, DefaultGlyphsShowTheirLamp)
{
    struct Case {
        int state;
        QPoint lamp;
        QRgb colour;
    };
    // A sunken face shows its lamp one pixel down and right.
    const Case cases[] = {
        {gsDisabled, {15, 15}, qRgb(192, 192, 192)}, // an empty ring: face colour inside
        {gsReleased, {15, 15}, qRgb(128, 0, 0)},
        {gsMouseOver, {15, 15}, qRgb(255, 0, 0)},
        {gsPressed, {16, 16}, qRgb(255, 0, 0)},
        {gsChecked, {16, 16}, qRgb(128, 0, 0)},
    };
    for (const Case& c : cases) {
        // The state is the index into GlyphResNames, so this also checks that the names stand in
        // the order of the states.
        SCOPED_TRACE(GlyphResNames[c.state]);
        const TBitmap glyph = LoadBitmapResource(QLatin1String(GlyphResNames[c.state]));
        ASSERT_EQ(glyph.Width(), 32);
        ASSERT_EQ(glyph.Height(), 32);
        // The mask drops the alpha byte, leaving red, green and blue to compare.
        EXPECT_EQ(glyph.Pixel(c.lamp.x(), c.lamp.y()) & 0xFFFFFFu, c.colour & 0xFFFFFFu);
        for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            EXPECT_EQ(glyph.Pixel(corner.x(), corner.y()) & 0xFFFFFFu, clOlive.rgb() & 0xFFFFFFu);
    }
    // Raised faces are light above and left; sunken ones the other way round.
    EXPECT_EQ(DefaultGlyph(gsReleased).Pixel(7, 7) & 0xFFFFFFu, 0xFFFFFFu);
    // The same pixel near the upper left corner turns from white to grey (128 in each channel)
    // when the face sinks.
    EXPECT_EQ(DefaultGlyph(gsPressed).Pixel(7, 7) & 0xFFFFFFu, 0x808080u);
}
