/*
 * Pairs BeginUpdate with EndUpdate; the QPointer skips EndUpdate if the control was destroyed
 * meanwhile.
 */
#include "toolkit/UpdateHold.h"

#include "toolkit/WinControl.h"

TUpdateHold::TUpdateHold(TWinControl* control)
    : control_(control)
{
    if (control_)
        control_->BeginUpdate();
}

TUpdateHold::~TUpdateHold()
{
    if (control_)
        control_->EndUpdate();
}
