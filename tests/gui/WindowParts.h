#pragma once
// A part of the main window that the window keeps to itself, found by the name it gives it.
#include <QObject>
#include <QString>

template <class T>
T* Part(const QObject& window, const QString& name)
{
    for (T* part : window.findChildren<T*>())
        if (part->Name == name)
            return part;
    return nullptr;
}
