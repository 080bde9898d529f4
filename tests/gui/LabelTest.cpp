#include "toolkit/Label.h"
#include "toolkit/Panel.h"

#include <gtest/gtest.h>

// An opaque label fills its rectangle with its own colour, or with its parent's when it has none
// (not with the black an empty colour would paint).
TEST(Label, AnOpaqueLabelTakesItsParentsColourUnlessGivenOne)
{
    const QColor parentColour(10, 90, 30), ownColour(200, 100, 50);
    TPanel panel;
    panel.SetBevelOuter(TPanelBevel::bvNone);
    panel.SetColor(parentColour);
    panel.resize(60, 20);
    auto* plain = new TLabel(&panel);
    auto* coloured = new TLabel(&panel);
    coloured->Color = ownColour;
    for (TLabel* label : {plain, coloured})
        label->SetParent(&panel);
    plain->SetBounds(0, 0, 30, 20);
    coloured->SetBounds(30, 0, 30, 20);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(5, 5)), parentColour);
    EXPECT_EQ(QColor(image.pixel(35, 5)), ownColour);
}
