/*
 * Puts the window's questions to the player through Qt's message box and file dialogs. MakeDialog
 * builds the common file dialog with its filters and Russian labels; the open and save calls set
 * its mode, run it and return the first chosen path, or an empty string on cancel. For pictures,
 * MakePictureDialog adds a TPicturePreview that follows the highlighted file.
 */
#include "app/Dialogs.h"

#include "toolkit/Application.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Errors.h"
#include "toolkit/PictureReader.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

bool TDialogs::Confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, TApplication::Instance().Title.trimmed(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Anything but the Yes button counts as No, closing the box included.
    return box.clickedButton() == yes;
}

namespace {

constexpr QSize kPictureDialogSize {860, 480};

// The caller owns the dialog although it also has a Qt parent: the callers hold it in a
// unique_ptr, and deleting it takes it off the parent's list of children.
QFileDialog* MakeDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                        const QString& folder)
{
    auto* dialog = new QFileDialog(parent, title, folder);
    // Qt's own widget dialog is needed, because MakePictureDialog places the preview in its
    // layout.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly, false);
    // The filters come as "Description (*.ext)|*.ext|..." pairs.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in twos: "Pictures (all)|*.bmp;*.png" becomes "Pictures (*.bmp *.png)". The
    // description is cut at its first bracket, semicolons turn into the spaces Qt expects, and a
    // last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i].section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (")
                + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Открыть"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    return dialog;
}

} // namespace

QString TDialogs::OpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                           const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog(MakeDialog(parent, title, filter, suffix, folder));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

QString TDialogs::OpenPicture(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                              const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog = MakePictureDialog(parent, title, filter, suffix, folder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

TPicturePreview::TPicturePreview(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    // A fixed area keeps the dialog's layout still while pictures of different shapes come and go.
    picture_->setFixedSize(PictureArea);
    picture_->setAlignment(Qt::AlignCenter);
    size_ = new QLabel(this);
    size_->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture_);
    layout->addWidget(size_);
    layout->addStretch();
}

void TPicturePreview::ShowFile(const QString& path)
{
    // Cleared first, so that each early return below leaves the preview empty.
    picture_->clear();
    size_->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Read as the game reads it, upright and no larger than the preview needs: what the game
    // refuses shows nothing, and no error box.
    QSize size;
    QSize fitted;
    TBitmap bitmap;
    try {
        TPictureReader reader(path);
        size = reader.Size();
        // Keeps the proportions: 4000 × 1000 becomes 200 × 50 in the 200 × 150 area. A strip of
        // 3000 × 2 would come to a height of 0, which expandedTo lifts to 1.
        fitted = size.scaled(PictureArea, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        bitmap = TBitmap::FromImage(reader.Read(fitted));
    } catch (...) {
        return;
    }
    // Scaled to exactly the fitted size, whatever size the reader gave; the text below it states
    // the picture's full size.
    picture_->setPixmap(
        QPixmap::fromImage(bitmap.Image().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    size_->setText(QStringLiteral("%1 × %2 пикс.").arg(size.width()).arg(size.height()));
}

QPixmap TPicturePreview::Picture() const
{
    return picture_->pixmap();
}

QString TPicturePreview::SizeText() const
{
    return size_->text();
}

std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent, const QString& title, const QString& filter,
                                               const QString& suffix, const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog(MakeDialog(parent, title, filter, suffix, folder));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The dialog owns the preview as its child. The column number columnCount() is one past the
    // last, so the preview gets a new column at the right.
    auto* preview = new TPicturePreview(dialog.get());
    // Beside the list, in the row that holds it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
    // Room for the list's columns beside the preview.
    dialog->resize(dialog->sizeHint().expandedTo(kPictureDialogSize));
    // With the preview as context object the connection ends when the preview does, so the
    // captured pointer is not used after that.
    QObject::connect(dialog.get(), &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { Guarded([&] { preview->ShowFile(path); }); });
    return dialog;
}

QString TDialogs::SaveFile(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                           const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog(MakeDialog(parent, title, filter, suffix, folder));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Replaces the label for opening that MakeDialog has set.
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
    // Qt's own overwrite question is off because the loop asks through the virtual Confirm, so a
    // derived class can answer it. A No shows the dialog again; a new name, a Yes or a cancel ends
    // the loop.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        const QString name = dialog->selectedFiles().first();
        if (!QFileInfo::exists(name)
            || Confirm(parent, QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(name)))
            return name;
    }
}
