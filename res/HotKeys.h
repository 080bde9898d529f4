#pragma once

#include <QKeySequence>
#include <QString>

// The window's hot keys, each written once: the key a command answers to, the key printed under
// a button's label and the one named in its hint all come from here.
enum class THotKey : unsigned char {
    None,
    Reset,        // "Разрезать"
    Spill,        // "Рассыпать"
    ShuffleBox,   // "Перемешать ящик"
    Edges,        // "Края"
    SortByColour, // "По цвету"
    Setup,        // "Выбор игры"
    LoadImage,    // any picture file
    Paste,        // the picture on the clipboard
    Quit,         // "Выход"
    Undo,         // the game a command threw away, back
};

// The key; empty for None.
QKeySequence HotKeySequence(THotKey key);

// The key as the player reads it ("F2", "Alt+X", "Ctrl+Z"); empty for None.
QString HotKeyText(THotKey key);

// A hint ("short|long") whose short part names the key: "Разрезать (F2)|Разрезать картинку".
// Unchanged for None.
QString HintWithHotKey(const QString& hint, THotKey key);
