/*
 * Tests the running Qt platform plugin's name to tell Wayland apart.
 */
#include "toolkit/WindowPlacement.h"

#include <QGuiApplication>

bool WindowsCanPlaceThemselves()
{
    // A prefix test, so variants such as "wayland-egl" count as Wayland too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
