#include "windows/FormThumbnail.h"

#include "toolkit/Errors.h"
#include "toolkit/PaintBox.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

TFormThumbnail* FormThumbnail = nullptr;

namespace {

constexpr QSize kDesignOuter {148, 127};

} // namespace

TFormThumbnail::TFormThumbnail(int hintBarHeight, QWidget* parent)
    : TForm(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Подсказка"));
    SetColor(QColor(0, 128, 128));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    // The window manager enforces the limits on the client area itself.
    setMinimumSize(MinClient);
    setMaximumSize(MaxClient);
    Image = new TImage(this);
    Image->Name = "Image";
    Image->SetParent(this);
    Image->Stretch = true;
    Image->SetAlign(TAlign::alClient);
    OnHide = [this](TObject* sender) {
        if (OnHidden)
            OnHidden(sender);
    };
    FormCreate(hintBarHeight);
}

void TFormThumbnail::FormCreate(int hintBarHeight)
{
    // The frame is what the window system adds around the client area; before the window is
    // first shown it is not known yet and counts as none.
    FFrameWidth = frameGeometry().width() - width();
    FFrameHeight = frameGeometry().height() - height();
    resize(kDesignOuter.width() - FFrameWidth, kDesignOuter.height() - FFrameHeight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int outerWidth = width() + FFrameWidth;
    const int outerHeight = height() + FFrameHeight;
    move(screen.width() / 2 - outerWidth / 2, screen.height() - outerHeight - hintBarHeight);
}

void TFormThumbnail::FormResize(TObject*)
{
    const int w = width();
    const int h = height();
    const int matchingWidth = static_cast<int>(std::lround(h * (1.0 / 300) * 420));
    const int matchingHeight = static_cast<int>(std::lround(w * (1.0 / 420) * 300));
    if (matchingWidth > w)
        resize(matchingWidth, h);
    else if (matchingHeight != h)
        resize(w, matchingHeight);
}

void TFormThumbnail::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    Guarded([&] { FormResize(this); });
    // A resize made while the window system is still showing the window may bring no event of
    // its own: lay the picture out for the size the window has now.
    Realign();
}
