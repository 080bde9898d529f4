/*
 * Builds a fixed-size dialog in its constructor, with absolute pixel positions throughout, and
 * ties the clip's playback to the dialog's visibility. Showing it runs FormShow, which centres the
 * box and loads and starts the clip; hiding it runs FormHide, which stops and unloads it. Clicks
 * on the panels and labels all go to PanelMainClick, which, like a key press, only hides the form,
 * so one instance can be shown again.
 */
#include "windows/FormAbout.h"

#include "res/Palette.h"
#include "toolkit/Animate.h"
#include "toolkit/Errors.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

TFormAbout* FormAbout = nullptr;

namespace {

constexpr QSize kClientSize {340, 164};

// Sizes are in pixels rather than points, so the text keeps its proportion to the fixed
// coordinates below whatever the screen's DPI.
QFont Font(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

TFormAbout::TFormAbout(const QString& clipFile, QWidget* parent)
    : TForm(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , clipFile_(clipFile)
{
    SetColor(clArea);
    setFixedSize(kClientSize);
    setFont(Font(QStringLiteral("Arial"), 13, true));

    PanelMain = new TPanel(this);
    PanelMain->SetColor(clArea);
    PanelMain->SetBevelOuter(TPanelBevel::bvRaised);
    PanelMain->SetBevelInner(TPanelBevel::bvLowered);
    PanelMain->SetBorderWidth(3);
    PanelMain->SetSingleBorder(true);
    PanelMain->SetAlign(TAlign::alClient);
    Realign();

    Animate = new TAnimate(PanelMain);
    Animate->setGeometry(9, 9, 100, 100);
    Animate->SetAutoSize(true);

    PanelName = new TPanel(PanelMain);
    PanelName->SetColor(clArea);
    PanelName->SetBevelOuter(TPanelBevel::bvNone);
    PanelName->SetBounds(118, 8, 186, 36);

    // Each label is sized to its own text, with 2 pixels to spare in width, and forwards its click
    // because it covers part of the panel beneath.
    auto label = [this](TWinControl* parent, QPoint at, const QFont& font, const QColor& colour, const QString& text) {
        auto* l = new TLabel(this);
        l->SetParent(parent);
        l->Font = font;
        l->FontColor = colour;
        l->Transparent = true;
        l->Alignment = Qt::AlignLeft | Qt::AlignTop;
        l->SetCaption(text);
        const QFontMetrics metrics(font);
        l->SetBounds(at.x(), at.y(), metrics.horizontalAdvance(text) + 2, metrics.height());
        l->OnClick = [this](TObject* s) { PanelMainClick(s); };
        return l;
    };
    const QFont title = Font(QStringLiteral("Arial"), 21, true);
    const QString name = QStringLiteral("Qarvelo");
    // Painted in this order, the last on top: a raised title.
    LabelNameShadow = label(PanelName, {38, 10}, title, clShadow, name);
    // Against the yellow face at (35, 5), the light copy sits 1 pixel up and left, and the shadow
    // 3 right and 5 down.
    LabelNameLight = label(PanelName, {34, 4}, title, clLetterLight, name);
    LabelNameFore = label(PanelName, {35, 5}, title, clYellow, name);
    LabelVersion = label(PanelMain, {196, 44}, Font(QStringLiteral("Arial"), 13), clYellow,
                         QStringLiteral("версия 1.0"));
    LabelCast = label(PanelMain, {140, 68}, Font(QStringLiteral("Times New Roman"), 19, false, true),
                      clWhite, QStringLiteral("Собери картинку:"));
    Label1 = label(PanelMain, {8, 116}, Font(QStringLiteral("Arial"), 12, false, true), clYellow,
                   QStringLiteral("разрежьте, рассыпьте и соберите её снова."));
    Label2 = label(PanelMain, {8, 132}, Font(QStringLiteral("Arial"), 12, false, true), clYellow,
                   QStringLiteral("Любая клавиша или щелчок закрывает это окно."));
    PanelMain->OnClick = [this](TObject* s) { PanelMainClick(s); };
    PanelName->OnClick = [this](TObject* s) { PanelMainClick(s); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
}

void TFormAbout::FormShow(TObject*)
{
    // On a 1920 x 1080 screen at the origin the centres are (959, 539) and (169, 81), so the box
    // moves to (790, 458). With no screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Set on every show, since FormHide clears the name.
    Animate->SetFileName(clipFile_);
    Animate->SetActive(true);
}

void TFormAbout::FormHide(TObject*)
{
    Animate->Stop();
    Animate->SetFileName(QString());
}

void TFormAbout::PanelMainClick(TObject*)
{
    hide();
}

void TFormAbout::keyPressEvent(QKeyEvent* event)
{
    // A modifier such as Shift pressed alone also arrives here and closes the box.
    event->accept();
    hide();
}
