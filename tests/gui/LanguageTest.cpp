/*
 * Checks that Qt's own message box and file dialog show Russian texts once InstallQtTranslations
 * has put its translator on the application.
 */
#include "app/Language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(LanguageTest, QtsOwnDialogsSpeakRussian)
{
    QTranslator* translator = InstallQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Russian translations are not installed";
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Q"), QStringLiteral("?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    }
    {
        QFileDialog dialog;
        // Qt's own widget dialog is needed here: a native one would offer no tree view to read the
        // column titles from.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* list = dialog.findChild<QTreeView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Имя"));
        EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Размер"));
    }
    // The application object outlives this test, so the translator must not stay on it.
    qApp->removeTranslator(translator);
    delete translator;
}
