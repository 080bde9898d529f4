#include "app/Dialogs.h"

#include "toolkit/Control.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

bool TDialogs::Confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, TApplication::Instance().Title.trimmed(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

QFileDialog* MakeDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                        const QString& folder)
{
    auto* dialog = new QFileDialog(parent, title, folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly, false);
    // The filters come as "Description (*.ext)|*.ext|..." pairs.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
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
    return OpenFile(parent, title, filter, suffix, folder);
}

QString TDialogs::SaveFile(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                           const QString& folder)
{
    std::unique_ptr<QFileDialog> dialog(MakeDialog(parent, title, filter, suffix, folder));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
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
