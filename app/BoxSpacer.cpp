#include "app/BoxSpacer.h"

#include "app/FormMain.h"
#include "app/Settings.h"
#include "engine/Piece.h"
#include "engine/PuzzleList.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "toolkit/UpdateHold.h"

#include <QScreen>

#include <exception>
#include <utility>
#include <vector>

namespace {

// On each side of the grid: the board's bevel and the frame drawn round the grid.
constexpr int kBevelAndFrame = 2;

const QString kSpacerHint = QStringLiteral(
    "Ширина ящика|Потяните влево, чтобы расширить ящик, вправо — чтобы сузить; двойной щелчок — прежняя ширина");

} // namespace

TBoxWidthRange BoxWidthRange(int narrowest, int pageWidth, int spacerWidth, int pictureWidth, int petalSize)
{
    // A board as wide as the grid and twice the bevel, frame and margin centres the grid with
    // exactly that room on either side, whatever the parities (the origin is a truncated half).
    const int board = pictureWidth + 2 * (kBevelAndFrame + petalSize);
    return TBoxWidthRange {narrowest, std::max(narrowest, pageWidth - spacerWidth - board)};
}

TBoxSpacer::TBoxSpacer(TFormMain& form)
    : form_(form)
    , narrowest_(form.PanelBox->Width())
    , wanted_(narrowest_)
{
    TPanel* spacer = form.PanelBorder;
    spacer->Cursor = crSizeWE;
    spacer->Hint = kSpacerHint;
    spacer->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int x, int) {
        if (button == TMouseButton::mbLeft)
            MouseDown(x, (shift & ssDouble) != 0);
    };
    spacer->OnMouseMove = [this](TObject*, TShiftState, int x, int) { MouseMove(x); };
    spacer->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == TMouseButton::mbLeft)
            MouseUp();
    };
    spacer->OnDblClick = [this](TObject*) {
        Keep(narrowest_);
        SetWidth(narrowest_);
    };
    // A page laid out anew (another screen size, the page shown after a change while hidden).
    form.NotebookGame->Page(1)->OnResize = [this](TObject*) { Fit(); };
}

TBoxSpacer::~TBoxSpacer()
{
    TPanel* spacer = form_.PanelBorder;
    spacer->OnMouseDown = nullptr;
    spacer->OnMouseMove = nullptr;
    spacer->OnMouseUp = nullptr;
    spacer->OnDblClick = nullptr;
    form_.NotebookGame->Page(1)->OnResize = nullptr;
}

TBoxWidthRange TBoxSpacer::Range()
{
    return RangeFor(form_.ImageGame->Picture().Width(), PuzzleList->PetalSize());
}

TBoxWidthRange TBoxSpacer::RangeFor(int pictureWidth, int petalSize)
{
    const int page = form_.BoardSize().width() + form_.PanelBorder->Width() + form_.PanelBox->Width();
    return BoxWidthRange(narrowest_, page, form_.PanelBorder->Width(), pictureWidth, petalSize);
}

QSize TBoxSpacer::BoardFor(int pictureWidth, int petalSize)
{
    const QSize board = form_.BoardSize();
    const int box = RangeFor(pictureWidth, petalSize).Clamp(Wanted());
    return QSize(board.width() + form_.PanelBox->Width() - box, board.height());
}

QSize TBoxSpacer::WidestBoard()
{
    return form_.BoardSize() + QSize(form_.PanelBox->Width() - narrowest_, 0);
}

void TBoxSpacer::SetWidth(int width)
{
    TPanel* box = form_.PanelBox;
    const int old = box->Width();
    width = Range().Clamp(width);
    if (width == old)
        return;
    // Box pieces keep their distance from the box's right edge, which stays where it is.
    std::vector<std::pair<TPiece*, QPoint>> kept;
    for (int i = 0; i < PuzzleList->Count(); ++i) {
        TPiece* piece = PuzzleList->Items(i);
        if (piece->Parent() == box)
            kept.emplace_back(piece, QPoint(old - piece->Left(), piece->Top()));
    }
    TUpdateHold holdBox(box);
    box->SetWidth(width);
    // The board's own resize re-centres the grid only while the page shows; hidden, it is done here.
    form_.PanelImageResize(nullptr);
    // The re-centring moved the box pieces with the board's: they go back, clamped into the box.
    for (const auto& [piece, fromRight] : kept)
        piece->MoveTo(QPoint(width - fromRight.x(), fromRight.y()));
}

void TBoxSpacer::Fit()
{
    SetWidth(Wanted());
}

void TBoxSpacer::SettingsChanged()
{
    wantedFor_ = QSize();
    if (form_.isVisible())
        Fit();
}

QSize TBoxSpacer::Screen() const
{
    const QScreen* screen = form_.screen();
    return screen ? screen->size() : QSize();
}

int TBoxSpacer::Wanted()
{
    const QSize screen = Screen();
    if (wantedFor_ != screen || wantedFor_.isEmpty()) {
        wantedFor_ = screen;
        const TSettings* settings = form_.Settings();
        wanted_ = settings ? settings->BoxWidth(screen).value_or(narrowest_) : narrowest_;
    }
    return wanted_;
}

void TBoxSpacer::Keep(int width)
{
    Wanted(); // for the current screen
    wanted_ = width;
    TSettings* settings = form_.Settings();
    if (!settings)
        return;
    try {
        settings->SetBoxWidth(Screen(), width);
    } catch (const std::exception&) {
        if (OnSaveFailed)
            OnSaveFailed(ExceptionMessage(std::current_exception()));
    }
}

void TBoxSpacer::MouseDown(int x, bool second)
{
    // The second press of a double click only gives back the narrowest box (OnDblClick).
    if (second)
        return;
    dragging_ = true;
    grabX_ = form_.PanelBorder->ClientToScreen(QPoint(x, 0)).x();
    grabWidth_ = form_.PanelBox->Width();
}

void TBoxSpacer::MouseMove(int x)
{
    if (!dragging_)
        return;
    // The spacer moves with the box: the pointer is measured on the screen.
    const int screenX = form_.PanelBorder->ClientToScreen(QPoint(x, 0)).x();
    SetWidth(grabWidth_ + grabX_ - screenX);
}

void TBoxSpacer::MouseUp()
{
    if (!dragging_)
        return;
    dragging_ = false;
    const int width = form_.PanelBox->Width();
    if (width != grabWidth_)
        Keep(width);
}
