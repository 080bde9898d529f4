#include "res/HotKeys.h"

QKeySequence HotKeySequence(THotKey key)
{
    switch (key) {
    case THotKey::None: break;
    case THotKey::Reset: return QKeySequence(Qt::Key_F2);
    case THotKey::Spill: return QKeySequence(Qt::Key_F3);
    case THotKey::ShuffleBox: return QKeySequence(Qt::Key_F4);
    case THotKey::Edges: return QKeySequence(Qt::Key_F5);
    case THotKey::SortByColour: return QKeySequence(Qt::Key_F6);
    case THotKey::Setup: return QKeySequence(Qt::Key_F10);
    case THotKey::LoadImage: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L);
    case THotKey::Paste: return QKeySequence(Qt::CTRL | Qt::Key_V);
    case THotKey::Quit: return QKeySequence(Qt::ALT | Qt::Key_X);
    case THotKey::Undo: return QKeySequence(Qt::CTRL | Qt::Key_Z);
    }
    return QKeySequence();
}

QString HotKeyText(THotKey key)
{
    // The portable form reads the same whatever the system's language: "Alt", not a translation.
    return HotKeySequence(key).toString(QKeySequence::PortableText);
}

QString HintWithHotKey(const QString& hint, THotKey key)
{
    if (key == THotKey::None)
        return hint;
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    const qsizetype end = bar < 0 ? hint.size() : bar;
    return hint.left(end) + QStringLiteral(" (") + HotKeyText(key) + QLatin1Char(')') + hint.mid(end);
}
