/*
 * Builds the catalog's themes; their order here becomes the line order of list.dir.
 */
#include "tools/catalog/Themes.h"

std::vector<Theme> AllThemes()
{
    return { LandscapeTheme(), FractalTheme(), MosaicTheme(), NightSkyTheme(), FlowerTheme(), PatternTheme() };
}
