// The picture catalog of the "Setup" page.
#include "app/FormMain.h"

void TFormMain::CreateCatalog()
{
}

void TFormMain::CatalogStartup()
{
}

void TFormMain::CatalogRelease()
{
}

QString TFormMain::HighlightedPicture() const
{
    return QString();
}

void TFormMain::FreeThumbnails()
{
}
