// The petal chooser of the "Setup" page.
#include "app/FormMain.h"

void TFormMain::CreatePetalChooser()
{
}

void TFormMain::FillPetalList()
{
}
