/*
 * Keeps the single application object, which calls its optional handlers on hint changes and
 * commands, and splits hint texts at their first bar.
 */
#include "toolkit/Application.h"

TApplication& TApplication::Instance()
{
    static TApplication app;
    return app;
}

void TApplication::SetHint(const QString& hint)
{
    if (hint == hint_)
        return;
    // Stored before the handler runs, so that the handler can read the new text.
    hint_ = hint;
    if (OnHint)
        OnHint(nullptr);
}

void TApplication::CommandStarted(TObject* sender)
{
    if (OnCommand)
        OnCommand(sender);
}

QString GetShortHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    // Without a bar both functions return the whole hint.
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}
