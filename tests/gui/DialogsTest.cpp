#include "app/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The real file dialogs, with the player's answers to the questions and to each file dialog
// that opens given in advance: a file name to accept, or "" to cancel.
class ScriptedDialogs : public TDialogs {
public:
    bool Confirm(QWidget*, const QString& text) override
    {
        questions << text;
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }

    // Runs `choose` with every file dialog that opens answered from `files`.
    QString Run(const std::function<QString()>& choose)
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            folders << QDir(dialog->directory()).absolutePath();
            const QString file = files.empty() ? QString() : files.front();
            if (!files.empty())
                files.pop_front();
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into the file name box, as the player does.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        timer.start(10);
        return choose();
    }

    std::deque<bool> answers;
    std::deque<QString> files;
    QStringList questions;
    QStringList folders;
};

} // namespace

TEST(DialogsTest, SavingOverAnExistingFileAsksAndTakesItOnlyOnYes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = dir.filePath("old.puz");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString fresh = dir.filePath("fresh.puz");
    ScriptedDialogs dialogs;
    auto save = [&] {
        return dialogs.Run([&] {
            return dialogs.SaveFile(nullptr, QStringLiteral("Сохранить игру"),
                                    QStringLiteral("Файлы головоломки (*.puz)|*.puz"), QStringLiteral("puz"),
                                    dir.path());
        });
    };

    // "Нет" brings the dialog back; another name is taken without a question.
    dialogs.files = {old, fresh};
    dialogs.answers = {false};
    EXPECT_EQ(save(), fresh);
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions.value(0).contains(old));
    EXPECT_EQ(dialogs.folders, (QStringList {QDir(dir.path()).absolutePath(), QDir(dir.path()).absolutePath()}));

    // "Нет" and then cancelled: nothing is chosen.
    dialogs.questions.clear();
    dialogs.files = {old, QString()};
    dialogs.answers = {false};
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(dialogs.questions.size(), 1);

    // "Да" takes the file.
    dialogs.questions.clear();
    dialogs.files = {old};
    dialogs.answers = {true};
    EXPECT_EQ(save(), old);
    EXPECT_EQ(dialogs.questions.size(), 1);
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old")) << "choosing a file writes nothing yet";
}
