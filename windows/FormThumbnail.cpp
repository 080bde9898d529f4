#include "windows/FormThumbnail.h"

#include "res/Palette.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/InnerFrame.h"
#include "toolkit/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

TFormThumbnail* FormThumbnail = nullptr;

namespace {

bool DrawnInside(const QWidget* parent, TFormThumbnail::TPlacement placement)
{
    using P = TFormThumbnail::TPlacement;
    return parent && (placement == P::InsideParent || (placement == P::AsPlatformAllows && !WindowsCanPlaceThemselves()));
}

} // namespace

TFormThumbnail::TFormThumbnail(int hintBarHeight, QWidget* parent, TPlacement placement)
    : TForm(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint)
{
    if (DrawnInside(parent, placement)) {
        frame_ = new TInnerFrame(parent);
        frame_->CloseHint = QStringLiteral("Закрыть|Спрятать окно с картинкой");
        // The caption strip in the look of the game's own caption panels.
        frame_->FrameColor = clTeal;
        frame_->CaptionColor = clBar;
        frame_->CaptionTextColor = clYellow;
        frame_->SetClient(this);
        // A frame of its own, known from the start.
        framed_ = true;
    }
    setWindowTitle(QStringLiteral("Подсказка"));
    SetColor(clTeal);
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
    hintBarHeight_ = hintBarHeight;
    // The design client; the 7 : 5 rule makes it 140 x 100, also before the window is shown.
    resize(DesignClient);
    FormResize(this);
    MeasureFrame();
    Place();
}

TFormThumbnail::~TFormThumbnail() = default;

void TFormThumbnail::MeasureFrame()
{
    if (frame_) {
        const QMargins frame = TInnerFrame::Extents();
        FFrameWidth = frame.left() + frame.right();
        FFrameHeight = frame.top() + frame.bottom();
        return;
    }
    FFrameWidth = frameGeometry().width() - width();
    FFrameHeight = frameGeometry().height() - height();
}

void TFormThumbnail::Place()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int outerWidth = width() + FFrameWidth;
    const int outerHeight = height() + FFrameHeight;
    // A window's position is that of its frame. Drawn inside the main window, which covers the
    // screen, the place is the same counted from the main window's corner.
    const QPoint origin = frame_ ? QPoint(0, 0) : screen.topLeft();
    const QPoint place(origin.x() + screen.width() / 2 - outerWidth / 2,
                       origin.y() + screen.height() - outerHeight - hintBarHeight_);
    if (frame_)
        frame_->PlaceAt(place);
    else
        move(place);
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

void TFormThumbnail::TakeFrame()
{
    if (framed_)
        return;
    const int width = FFrameWidth, height = FFrameHeight;
    MeasureFrame();
    if (FFrameWidth == 0 && FFrameHeight == 0)
        return;
    // Placed once with the real frame; where the player puts the window afterwards it stays.
    framed_ = true;
    if (FFrameWidth != width || FFrameHeight != height)
        Place();
}

void TFormThumbnail::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    Guarded([&] { TakeFrame(); });
}

void TFormThumbnail::moveEvent(QMoveEvent* event)
{
    TForm::moveEvent(event);
    // Being framed by the window manager shows as a move.
    if (isVisible())
        Guarded([&] { TakeFrame(); });
}

void TFormThumbnail::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    Guarded([&] { FormResize(this); });
    // A resize made while the window system is still showing the window may bring no event of
    // its own: lay the picture out for the size the window has now.
    Realign();
}
