#pragma once

#include "HeldButtons.h"

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "controls/GraphButton.h"
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The setup page of a main window whose program folder is a temporary one: each test writes
// the catalog it needs before the window is shown.
class SetupPageFixture : public ::testing::Test {
protected:
    // Says No to every question, so that nothing ever waits for a player.
    class NoDialogs : public TDialogs {
    public:
        bool Confirm(QWidget*, const QString&) override { return false; }
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path());
        root.mkpath("Data");
        root.mkpath("Pict");
        oldReporter = SetErrorReporter([this](const QString& text) { errors << text; });
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
    }

    void TearDown() override
    {
        LetGoOfHeldButtons(form.get());
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetErrorReporter(oldReporter);
        TApplication::Instance().OnHint = nullptr;
        TApplication::Instance().SetHint(QString());
        Petals->SetLevel(lvLow);
        Petals->FSelected = 0;
    }

    // list.dir exactly as given (bytes, so that any code page can be written).
    void WriteList(const QByteArray& bytes)
    {
        QFile list(root.filePath("Data/list.dir"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(bytes);
    }

    // A preview of one colour with a yellow diagonal, and its full picture.
    void WritePicture(const QString& folder, const QString& name, QColor colour, QSize size = QSize(63, 45))
    {
        root.mkpath("Data/" + folder);
        root.mkpath("Pict/" + folder);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(root.filePath("Data/" + folder + "/" + name), "BMP"));
        ASSERT_TRUE(image.save(root.filePath("Pict/" + folder + "/" + name), "BMP"));
    }

    void WritePictures(const QString& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(folder, QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')),
                         QColor::fromHsv((i * 37) % 360, 200, 200));
    }

    void ShowForm()
    {
        form = std::make_unique<TFormMain>(dir.path(), std::make_shared<NoDialogs>());
        form->FClipFile = QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Makes the window taller or shorter until `control` is `height` pixels high.
    void SetHeightOf(QWidget* control, int height)
    {
        form->resize(form->width(), form->height() + height - control->height());
        ASSERT_EQ(control->height(), height);
    }

    // A click on an image button with real mouse events, as the player makes it.
    static void ClickButton(TGraphButton* button)
    {
        TWinControl* panel = button->Parent();
        const QPoint centre = button->BoundsRect().center();
        QTest::mouseMove(panel, centre);
        QTest::mousePress(panel, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, centre);
    }

    // The control as it is on the screen now.
    static QImage Grab(QWidget* control)
    {
        return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
    QDir root;
    std::unique_ptr<TFormMain> form;
    QStringList errors;
    ErrorReporter oldReporter;
};
