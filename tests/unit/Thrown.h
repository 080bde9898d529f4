#pragma once
// What a call throws, for tests of the game's error messages.
#include "toolkit/Errors.h"

#include <QString>

#include <functional>

// The message of the exception of type E that `body` throws; "<nothing thrown>" when it throws
// none.
template <class E = Exception>
QString MessageOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<nothing thrown>");
}
