#pragma once
// A part of the main window that the window keeps to itself, found by the name it gives it.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

template <class T>
T* Part(const QObject& window, const QString& name)
{
    for (T* part : window.findChildren<T*>())
        if (part->Name == name)
            return part;
    ADD_FAILURE() << "the window has no part named " << name.toStdString();
    return nullptr;
}
