#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class QFileDialog;
class QLabel;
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

// The preview beside the picture dialog's list: the highlighted file's picture scaled to fit,
// and its size in pixels. A file the game cannot open as a picture shows an empty preview.
class TPicturePreview : public QFrame {
    Q_OBJECT
public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    static constexpr QSize PictureArea {200, 150};

    void ShowFile(const QString& path);
    // What is shown: the scaled picture (null when empty) and the size text ("" when empty).
    QPixmap Picture() const;
    QString SizeText() const;

private:
    QLabel* picture_ = nullptr;
    QLabel* size_ = nullptr;
};

// The open dialog for pictures, with its preview.
std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent, const QString& title, const QString& filter,
                                               const QString& defaultSuffix, const QString& folder);
