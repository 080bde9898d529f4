/*
 * Draws a button from one glyph per state and turns mouse, key and click events into a repaint
 * with the right glyph. Event handlers change the flags FDown, FMouseInside and FChecked,
 * GlyphIndex maps them to a state, and Paint draws the glyph that GetGlyph returns for it, loading
 * it on first use. Check boxes and radio buttons change their check in Click, before the base
 * class's Click runs. Mouse messages reach the handlers through WndProc, which drops the pointer
 * state when the button is disabled or out of view.
 */
#include "controls/GraphButton.h"

#include "res/ButtonArt.h"
#include "res/Resources.h"
#include "toolkit/Application.h"
#include "toolkit/PressKey.h"
#include "toolkit/WinControl.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCreatedSize = 32;
// The focus frame takes the glyph's outline and the outer half of its bevel.
constexpr int kFocusFrameWidth = 2;

// One bit per glyph state: with set 5 (binary 101), indexes 0 and 2 are loaded and 1 is not. The
// set is an unsigned char, so an index must stay below 8.
bool IsLoaded(unsigned char set, int index)
{
    return (set >> index) & 1u;
}

} // namespace

TGraphButton::TGraphButton(QObject* owner)
    : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), kCreatedSize, kCreatedSize);
}

TGraphButton::~TGraphButton() = default;

void TGraphButton::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    SizeToGlyphs();
}

void TGraphButton::SetStyle(TGraphButtonStyle value)
{
    if (value == FStyle)
        return;
    // Cleared while the old style still holds: SetChecked refuses a gbl_Button, so a check carried
    // into that style could not be removed.
    FChecked = false;
    FStyle = value;
    Redraw();
}

void TGraphButton::SetChecked(bool value)
{
    if (FStyle == gbl_Button || value == FChecked)
        return;
    // Set before the siblings are visited. Their SetChecked(false) skips this loop, so unchecking
    // does not spread further.
    FChecked = value;
    if (value && FStyle == gbl_RadioButton && Parent()) {
        // A copy: a sibling's redraw must not meet a list that changes under it.
        const std::vector<TControl*> siblings = Parent()->Controls();
        for (TControl* control : siblings) {
            auto* other = dynamic_cast<TGraphButton*>(control);
            if (other && other != this && other->Style() == gbl_RadioButton)
                other->SetChecked(false);
        }
    }
    Redraw();
}

void TGraphButton::SetTransparentColor(const QColor& value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    Redraw();
}

void TGraphButton::SetEraseBackground(bool value)
{
    if (value == FEraseBackground)
        return;
    FEraseBackground = value;
    Redraw();
}

// The button keeps ownership of the returned bitmap. An index out of range gives null.
TBitmap* TGraphButton::GetGlyph(int index)
{
    if (index < 0 || index >= GlyphStateCount)
        return nullptr;
    if (!IsLoaded(FGlyphLoaded, index)) {
        TBitmap loaded = LoadBitmapResource(QString::fromLatin1(GlyphResNames[index]));
        if (loaded.Empty())
            // Blank in the transparent colour, so it paints nothing.
            loaded = TBitmap::Colour(Width(), Height(), FTransparentColor.rgb());
        // Filling the existing bitmap, not replacing it, keeps pointers from earlier calls valid.
        if (FGlyphs[index])
            *FGlyphs[index] = std::move(loaded);
        else
            FGlyphs[index] = std::make_unique<TBitmap>(std::move(loaded));
        FGlyphLoaded |= 1u << index;
    }
    return FGlyphs[index].get();
}

// The caller checks the index. A null source empties the bitmap and clears its bit, so the next
// GetGlyph goes back to the resource.
void TGraphButton::AssignGlyph(int index, const TBitmap* source)
{
    if (!FGlyphs[index])
        FGlyphs[index] = std::make_unique<TBitmap>();
    if (source) {
        *FGlyphs[index] = *source;
        FGlyphLoaded |= 1u << index;
    } else {
        FGlyphs[index]->FreeImage();
        FGlyphLoaded &= ~(1u << index);
    }
    Redraw();
}

void TGraphButton::SetGlyph(int index, const TBitmap* source)
{
    if (index < 0 || index >= GlyphStateCount)
        return;
    try {
        AssignGlyph(index, source);
    } catch (...) {
        // A glyph that cannot be taken leaves the button as far as it got.
    }
    SizeToGlyphs();
}

// Unlike SetGlyph, this leaves the button's size alone even with FAutoSize on, and lets exceptions
// through.
void TGraphButton::LoadGlyph(int index, const TBitmap& stored)
{
    if (index < 0 || index >= GlyphStateCount)
        return;
    if (!FGlyphs[index])
        FGlyphs[index] = std::make_unique<TBitmap>();
    *FGlyphs[index] = stored;
    FGlyphLoaded |= 1u << index;
    Invalidate();
}

// Takes the largest width and the largest height separately: glyphs of 40 x 20 and 30 x 28 give 40
// x 28. States not yet loaded do not count, and without a usable size the bounds stay.
void TGraphButton::SizeToGlyphs()
{
    if (!FAutoSize)
        return;
    int width = 0, height = 0;
    for (const auto& glyph : FGlyphs) {
        if (!glyph)
            continue;
        width = std::max(width, glyph->Width());
        height = std::max(height, glyph->Height());
    }
    if (width > 0 && height > 0)
        SetBounds(Left(), Top(), width, height);
}

void TGraphButton::Click()
{
    if (FStyle == gbl_CheckBox)
        SetChecked(!FChecked);
    else if (FStyle == gbl_RadioButton && !FChecked)
        SetChecked(true);
    // After a click the button shows released (or checked) until the pointer moves again.
    auto endPress = [this] {
        if (FDown) {
            FDown = false;
            FMouseInside = false;
            Redraw();
        }
    };
    try {
        TApplication::Instance().CommandStarted(this);
        TGraphicControl::Click();
    } catch (...) {
        endPress();
        throw;
    }
    endPress();
}

// The order of the tests is the priority: disabled, checked, held down, hovered. A button held
// down with the pointer dragged off shows gsMouseOver, not gsPressed.
int TGraphButton::GlyphIndex() const
{
    if (!Enabled())
        return gsDisabled;
    if (FChecked)
        return FMouseInside ? gsPressed : gsChecked;
    if (FDown)
        return FMouseInside ? gsPressed : gsMouseOver;
    return FMouseInside ? gsMouseOver : gsReleased;
}

void TGraphButton::SetEnabled(bool enabled)
{
    // Otherwise a button enabled again later would still look hovered or held down.
    if (!enabled)
        ForgetPointer();
    TGraphicControl::SetEnabled(enabled);
}

void TGraphButton::SetVisible(bool visible)
{
    if (!visible)
        ForgetPointer();
    TGraphicControl::SetVisible(visible);
}

void TGraphButton::ForgetPointer()
{
    if (MouseCapture())
        SetMouseCapture(false);
    FDown = false;
    FMouseInside = false;
}

void TGraphButton::WndProc(TMouseMessage& message)
{
    // The capture outlives what made the button reachable: when a hot key hides its notebook
    // page while it is held down, the release would still click a button nobody can see. Such
    // a button lets the mouse go instead.
    if (!Enabled() || !Visible() || !Parent() || !Parent()->isVisible()) {
        ForgetPointer();
        return;
    }
    Dispatch(message);
}

void TGraphButton::Paint(QPainter& canvas)
{
    TGraphicControl::Paint(canvas);
    const int index = GlyphIndex();
    DrawGlyph(canvas, index);
    if (Focused() && Enabled() && TWinControl::FocusCues(Parent()))
        DrawFocusFrame(canvas, index);
}

bool TGraphButton::KeyDown(const QKeyEvent& event)
{
    if (!IsPressKey(event))
        return false;
    // A held key presses once.
    if (!event.isAutoRepeat())
        Click(); // may hide or disable this button, or change its page: nothing after this line
    // Repeats count as handled too, though they do not click.
    return true;
}

void TGraphButton::DrawGlyph(QPainter& canvas, int index)
{
    const TBitmap* glyph = GetGlyph(index);
    if (!glyph || glyph->Empty())
        return;
    // Centred by the glyph's own size, not its sharper copy's. A glyph wider than the button
    // starts left of it: 32 / 2 - 40 / 2 = -4.
    const int x = Width() / 2 - glyph->Width() / 2;
    const int y = Height() / 2 - glyph->Height() / 2;
    // Pixels of the transparent colour become fully transparent; all others stay as they are. A
    // glyph's sharper copy for the screen is drawn over the glyph's own rectangle.
    const QImage& device = glyph->Device();
    QImage image = (device.isNull() ? glyph->ToImage() : device).convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so the match is on red, green and blue alone.
    const QRgb key = FTransparentColor.rgb() & 0x00FFFFFFu;
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0x00FFFFFFu) == key)
                line[col] = 0;
    }
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (device.isNull())
        canvas.drawImage(x, y, image);
    else
        canvas.drawImage(QRect(x, y, glyph->Width(), glyph->Height()), image);
    canvas.restore();
}

void TGraphButton::DrawFocusFrame(QPainter& canvas, int index)
{
    const TBitmap* glyph = GetGlyph(index);
    const QSize size = glyph && !glyph->Empty() ? QSize(glyph->Width(), glyph->Height()) : QSize(Width(), Height());
    const QRect frame(Width() / 2 - size.width() / 2, Height() / 2 - size.height() / 2, size.width(), size.height());
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setPen(QPen(clAqua, 0)); // the aqua of the lists' highlight frame
    canvas.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, hence
    // the extra -1. For a 32 x 32 glyph the rings cover pixels 0 to 31, then 1 to 30.
    for (int ring = 0; ring < kFocusFrameWidth; ++ring)
        canvas.drawRect(frame.adjusted(ring, ring, -1 - ring, -1 - ring));
    canvas.restore();
}

void TGraphButton::Redraw()
{
    if (FEraseBackground)
        Invalidate();
    else
        Update();
}

// Leaves FMouseInside alone: the pressed look depends on an earlier MouseMove having found the
// pointer inside.
void TGraphButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft && !FDown) {
        FDown = true;
        Redraw();
    }
}

void TGraphButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    const bool inside = ClientRect().contains(x, y);
    if (inside == FMouseInside)
        return;
    FMouseInside = inside;
    // Capture is taken on hover so that the move leaving the button still arrives here. During a
    // press it is left as it is, so dragging off does not lose the release.
    if (!FDown)
        SetMouseCapture(inside);
    Redraw();
}

void TGraphButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    // If a Click during the call above has already ended the press, FDown is false and nothing is
    // redrawn twice.
    if (button == TMouseButton::mbLeft && FDown) {
        FDown = false;
        FMouseInside = false;
        Redraw();
    }
}

// Fills all states at once, so GetGlyph finds each one loaded and does not turn to the resources.
void LoadStoredGlyphs(TGraphButton& button, const QString& buttonName, qreal ratio)
{
    button.SetTransparentColor(ButtonTransparentColor(buttonName));
    for (int state = 0; state < GlyphStateCount; ++state)
        button.LoadGlyph(state, ButtonGlyph(buttonName, state, ratio));
}
