#pragma once

#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>

class TFormMain;

// How wide the box may be. It is never narrower than the layout makes it; it grows only as far as
// the board keeps room for the whole grid, the frame round it and, beyond the frame, a margin as
// deep as a petal, so that a piece laid on an edge cell still shows whole. A page too narrow for
// that keeps the box at its narrowest.
struct TBoxWidthRange {
    int Min = 0;
    int Max = 0; // never below Min
    int Clamp(int width) const { return std::clamp(width, Min, Max); }
};
TBoxWidthRange BoxWidthRange(int narrowest, int pageWidth, int spacerWidth, int pictureWidth, int petalSize);

// The spacer between the board and the box as a handle: dragged with the mouse it widens the box
// to the left or narrows it again, a double click gives back the narrowest box. The width the
// player chose is kept per screen size in the settings and comes back at the next start; the box
// takes it as far as the picture of the game leaves room for it. The board re-centres its grid as
// for any change of its size; pieces in the box keep their places on the screen, those the box no
// longer covers moved just inside it.
class TBoxSpacer {
public:
    // Wires the form's spacer panel; the box's width at this moment is its narrowest.
    explicit TBoxSpacer(TFormMain& form);
    ~TBoxSpacer();
    TBoxSpacer(const TBoxSpacer&) = delete;
    TBoxSpacer& operator=(const TBoxSpacer&) = delete;

    int Narrowest() const { return narrowest_; }
    TBoxWidthRange Range();
    // The board's size as it is with the box at its narrowest: the room a new picture is fitted
    // to, so that the size of a game does not depend on the width of the box.
    QSize WidestBoard();
    // The board's size once the box has taken the player's width for a picture of this width at
    // this petal size: where a game about to be shown will centre its grid.
    QSize BoardFor(int pictureWidth, int petalSize);
    // Gives the box this width as far as Range() allows, keeping the pieces as said above.
    void SetWidth(int width);
    // Gives the box the player's width for the current screen, as far as Range() allows: at the
    // start, for a new picture and when the page changes size.
    void Fit();
    // The settings were replaced (another data folder): the width is read from them again.
    void SettingsChanged();

    // A width that could not be saved: kept for this session, the reason goes here.
    std::function<void(const QString& error)> OnSaveFailed;

private:
    TBoxWidthRange RangeFor(int pictureWidth, int petalSize);
    QSize Screen() const;
    int Wanted();
    void Keep(int width);
    void MouseDown(int x, bool second);
    void MouseMove(int x);
    void MouseUp();

    TFormMain& form_;
    int narrowest_ = 0;
    int wanted_ = 0;
    QSize wantedFor_; // the screen wanted_ belongs to; empty until read
    bool dragging_ = false;
    int grabX_ = 0;     // where the drag took hold, in screen coordinates
    int grabWidth_ = 0; // the box's width then
};
