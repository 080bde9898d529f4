#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// One picture of the catalog: its file name (without ".bmp") and how to draw it at full size.
struct Picture {
    QString name;
    std::function<QImage()> render;
};

// One line of list.dir and the pictures under Data/<folder>/ and Pict/<folder>/.
struct Theme {
    QString folder; // ASCII
    QString title;  // shown in the theme list
    std::vector<Picture> pictures;
};

Theme LandscapeTheme();
Theme FractalTheme();
Theme MosaicTheme();
Theme NightSkyTheme();
Theme FlowerTheme();
Theme PatternTheme();

// Every theme, in the order of the theme list.
std::vector<Theme> AllThemes();
