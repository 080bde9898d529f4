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
constexpr int kHintFontPx = 13;
constexpr int kInterval = 20, kFirstStep = 200;
// The label's widest: it comes to rest 10 pixels from the bar's left edge, 5 inside its frame.
constexpr int kRestMargin = 15;

} // namespace

THintBar::THintBar(TForm* form)
{
    panelHints_ = new TPanel(form);
    panelHints_->Name = "PanelHints";
    panelHints_->SetColor(clArea);
    panelHints_->SetBevelOuter(TPanelBevel::bvRaised);
    panelHints_->SetBevelInner(TPanelBevel::bvLowered);
    panelHints_->SetBorderWidth(kBorder);
    panelHints_->SetBounds(0, 0, 10, kHeight);
    panelHints_->SetAlign(TAlign::alBottom);
    labelHint_ = new TLabel(form);
    labelHint_->Name = "LabelHint";
    labelHint_->SetParent(panelHints_);
    labelHint_->Transparent = true;
    labelHint_->FontColor = clYellow;
    labelHint_->Font = QFont(QStringLiteral("MS Sans Serif"));
    labelHint_->Font.setPixelSize(kHintFontPx);
    labelHint_->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    labelHint_->SetAlign(TAlign::alRight);
    timerHint_ = new TTimer(form);
    timerHint_->SetInterval(kInterval);
    timerHint_->Tag = kFirstStep;
    timerHint_->OnTimer = [this](TObject* s) { TimerHintTimer(s); };
}

THintBar::~THintBar()
{
    timerHint_->SetEnabled(false);
    timerHint_->OnTimer = nullptr;
    TApplication::Instance().OnHint = nullptr;
    TApplication::Instance().OnCommand = nullptr;
}

void THintBar::Reset()
{
    labelHint_->SetWidth(0);
}

void THintBar::Slide(const QString& text)
{
    labelHint_->SetWidth(0);
    labelHint_->SetCaption(text);
    labelHint_->Tag = timerHint_->Tag;
    timerHint_->SetEnabled(true);
}

void THintBar::ShowAtOnce(const QString& text)
{
    labelHint_->SetWidth(panelHints_->Width() - kRestMargin);
    labelHint_->SetCaption(text);
    labelHint_->Update();
}

void THintBar::ClearText()
{
    const QString now = Current();
    if (now.isEmpty())
        labelHint_->SetCaption(QString());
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
    const bool shown = labelHint_->Caption() == message_;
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
    if (TApplication::Instance().Hint().isEmpty() && !message_.isEmpty() && labelHint_->Caption() == message_)
        return;
    Slide(Current());
}

void THintBar::TimerHintTimer(TObject*)
{
    const int limit = panelHints_->Width() - kRestMargin;
    const int next = labelHint_->Width() + labelHint_->Tag;
    if (next > limit) {
        labelHint_->SetWidth(limit);
        timerHint_->SetEnabled(false);
        return;
    }
    labelHint_->SetWidth(next);
    // One third of the room still free to the label's left, rounded up.
    labelHint_->Tag = static_cast<int>(std::ceil(labelHint_->Left() / 3.0));
}
