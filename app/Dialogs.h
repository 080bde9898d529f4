#pragma once

#include <QString>

class QWidget;

// The questions and file choices the main window puts to the player. The game shows real
// dialogs; tests put answers of their own in their place.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text);
    // An existing file, or "" when cancelled. The dialog starts in `folder`.
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& defaultSuffix, const QString& folder);
    // An existing picture, shown beside the list while it is highlighted; "" when cancelled.
    virtual QString OpenPicture(QWidget* parent, const QString& title, const QString& filter,
                                const QString& defaultSuffix, const QString& folder);
    // A file to write, asking before overwriting an existing one; "" when cancelled.
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& defaultSuffix, const QString& folder);
};
