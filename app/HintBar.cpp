#include "app/HintBar.h"

#include "res/Palette.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Timer.h"
#include "toolkit/WinControl.h"

#include <cmath>

namespace {

constexpr int kHeight = 32, kBorder = 3;
constexpr int kFontPx = 13;
constexpr int kInterval = 20, kFirstStep = 200;
// The label's widest: it comes to rest 10 pixels from the bar's left edge, 5 inside its frame.
constexpr int kRestMargin = 15;

} // namespace

THintBar::THintBar(TForm* form)
{
    PanelHints_ = new TPanel(form);
    PanelHints_->Name = "PanelHints";
    PanelHints_->SetColor(clArea);
    PanelHints_->SetBevelOuter(TPanelBevel::bvRaised);
    PanelHints_->SetBevelInner(TPanelBevel::bvLowered);
    PanelHints_->SetBorderWidth(kBorder);
    PanelHints_->SetBounds(0, 0, 10, kHeight);
    PanelHints_->SetAlign(TAlign::alBottom);
    LabelHint_ = new TLabel(form);
    LabelHint_->Name = "LabelHint";
    LabelHint_->SetParent(PanelHints_);
    LabelHint_->Transparent = true;
    LabelHint_->FontColor = clYellow;
    LabelHint_->Font = QFont(QStringLiteral("MS Sans Serif"));
    LabelHint_->Font.setPixelSize(kFontPx);
    LabelHint_->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    LabelHint_->SetAlign(TAlign::alRight);
    TimerHint_ = new TTimer(form);
    TimerHint_->SetInterval(kInterval);
    TimerHint_->Tag = kFirstStep;
    TimerHint_->OnTimer = [this](TObject* s) { TimerHintTimer(s); };
}

THintBar::~THintBar()
{
    TimerHint_->SetEnabled(false);
    TimerHint_->OnTimer = nullptr;
    TApplication::Instance().OnHint = nullptr;
    TApplication::Instance().OnCommand = nullptr;
}

void THintBar::Reset()
{
    LabelHint_->SetWidth(0);
}

void THintBar::Slide(const QString& text)
{
    LabelHint_->SetWidth(0);
    LabelHint_->SetCaption(text);
    LabelHint_->Tag = TimerHint_->Tag;
    TimerHint_->SetEnabled(true);
}

void THintBar::ShowAtOnce(const QString& text)
{
    LabelHint_->SetWidth(PanelHints_->Width() - kRestMargin);
    LabelHint_->SetCaption(text);
    LabelHint_->Update();
}

void THintBar::ClearText()
{
    const QString now = Current();
    if (now.isEmpty())
        LabelHint_->SetCaption(QString());
    else
        Slide(now);
}

void THintBar::Say(const QString& text)
{
    // What happened may have taken away what lay under the pointer (the pieces of a solved puzzle).
    TWinControl::ShowHintUnderPointer();
    message_ = text;
    Slide(text);
}

void THintBar::EndMessage()
{
    if (message_.isEmpty())
        return;
    const bool shown = LabelHint_->Caption() == message_;
    message_.clear();
    if (shown)
        Slide(Current());
}

QString THintBar::Current() const
{
    const QString& hint = TApplication::Instance().Hint();
    return hint.isEmpty() ? message_ : hint;
}

void THintBar::ShowHintText(TObject*)
{
    // The message already in the bar stays as it is where the pointer finds no hint.
    if (TApplication::Instance().Hint().isEmpty() && !message_.isEmpty() && LabelHint_->Caption() == message_)
        return;
    Slide(Current());
}

void THintBar::TimerHintTimer(TObject*)
{
    const int limit = PanelHints_->Width() - kRestMargin;
    const int next = LabelHint_->Width() + LabelHint_->Tag;
    if (next > limit) {
        LabelHint_->SetWidth(limit);
        TimerHint_->SetEnabled(false);
        return;
    }
    LabelHint_->SetWidth(next);
    // One third of the room still free to the label's left, rounded up.
    LabelHint_->Tag = static_cast<int>(std::ceil(LabelHint_->Left() / 3.0));
}
