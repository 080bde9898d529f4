#pragma once

#include "res/GlyphState.h"
#include "res/Palette.h"
#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

#include <QColor>

#include <array>
#include <memory>

enum class TGraphButtonStyle : unsigned char {
    gbl_Button = 0,      // push button
    gbl_CheckBox = 1,    // toggles Checked on every click
    gbl_RadioButton = 2, // checks itself and unchecks its radio siblings on a click
};
inline constexpr TGraphButtonStyle gbl_Button = TGraphButtonStyle::gbl_Button;
inline constexpr TGraphButtonStyle gbl_CheckBox = TGraphButtonStyle::gbl_CheckBox;
inline constexpr TGraphButtonStyle gbl_RadioButton = TGraphButtonStyle::gbl_RadioButton;

// The game's image button: a windowless control that shows one of five glyphs by its state
// (see TGlyphState); pixels of a glyph in TransparentColor are not painted. It follows the
// pointer by taking the mouse capture while the pointer is over it, and repaints at once on
// every change of state.
//
// Glyphs are owned by the button. A glyph not assigned is the default resource of its state
// (GlyphResNames), loaded the first time that state is painted.
class TGraphButton : public TGraphicControl {
    Q_OBJECT
public:
    explicit TGraphButton(QObject* owner = nullptr);
    ~TGraphButton() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TGraphButtonStyle Style() const { return FStyle; }
    // A change of style unchecks the button.
    void SetStyle(TGraphButtonStyle value);
    bool Checked() const { return FChecked; }
    // A push button is never checked; checking a radio button unchecks its radio siblings.
    // Fires no OnClick.
    void SetChecked(bool value);
    QColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(const QColor& value);
    bool EraseBackground() const { return FEraseBackground; }
    void SetEraseBackground(bool value);

    // The glyph of a state, loading the default resource when none is held; null above 4.
    // Throws Exception("Resource ... not found") when the default resource is missing.
    TBitmap* GetGlyph(int index);
    // The glyph properties' write: copies `source` (the caller keeps its own); null drops the
    // glyph so that the default resource comes back at the next paint of that state. Then fits
    // the size to the glyphs. Errors are swallowed.
    void SetGlyph(int index, const TBitmap* source);
    TBitmap* GlyphDisabled() { return GetGlyph(gsDisabled); }
    TBitmap* GlyphReleased() { return GetGlyph(gsReleased); }
    TBitmap* GlyphMouseOver() { return GetGlyph(gsMouseOver); }
    TBitmap* GlyphPressed() { return GetGlyph(gsPressed); }
    TBitmap* GlyphChecked() { return GetGlyph(gsChecked); }
    void SetGlyphDisabled(const TBitmap* source) { SetGlyph(gsDisabled, source); }
    void SetGlyphReleased(const TBitmap* source) { SetGlyph(gsReleased, source); }
    void SetGlyphMouseOver(const TBitmap* source) { SetGlyph(gsMouseOver, source); }
    void SetGlyphPressed(const TBitmap* source) { SetGlyph(gsPressed, source); }
    void SetGlyphChecked(const TBitmap* source) { SetGlyph(gsChecked, source); }

    // Reads a stored glyph as the window layout does: it counts as loaded and the button keeps
    // its size.
    void LoadGlyph(int index, const TBitmap& stored);

    // With AutoSize, the size of the largest glyph held (glyphs never loaded do not count).
    void SizeToGlyphs();

    // Runs the button's command: toggles a check box, checks a radio button, fires OnClick,
    // and then ends a press in progress (also when the handler fails).
    void Click() override;

    // The glyph the current state shows.
    int GlyphIndex() const;
    bool Down() const { return FDown; }
    bool MouseInside() const { return FMouseInside; }

    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void WndProc(TMouseMessage& message) override;
    void Paint(QPainter& canvas) override;
    // Space and Enter press the focused button: its command runs as on a click.
    bool KeyDown(const QKeyEvent& event) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void AssignGlyph(int index, const TBitmap* source);
    void DrawGlyph(QPainter& canvas, int index);
    // The keyboard focus: a frame two pixels wide over the glyph's edge, drawn only while focus
    // frames show.
    void DrawFocusFrame(QPainter& canvas, int index);
    void Redraw();
    void ForgetPointer();

    QColor FTransparentColor = clOlive; // that of the default glyphs
    bool FDown = false;
    bool FMouseInside = false;
    bool FEraseBackground = false;
    std::array<std::unique_ptr<TBitmap>, GlyphStateCount> FGlyphs;
    unsigned char FGlyphLoaded = 0; // bit i: glyph i holds a loaded or assigned picture
    bool FAutoSize = true;
    TGraphButtonStyle FStyle = gbl_Button;
    bool FChecked = false;
};

// Gives a button of the main window its stored glyphs and transparent colour (res/ButtonArt.h),
// with sharper copies for a screen of the given device pixel ratio when it is above 1.
// Throws Exception for a name without stored glyphs.
void LoadStoredGlyphs(TGraphButton& button, const QString& buttonName, qreal ratio = 1);
