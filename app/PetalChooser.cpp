// The petal chooser of the "Setup" page: "Все" for a random shape on every edge, or one sample
// per petal shape for that shape on all edges.
#include "app/FormMain.h"

#include "toolkit/Palette.h"

#include "engine/Petals.h"
#include "res/PetalMasks.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {


constexpr int kColumns = 2;
constexpr int kDesignItemHeight = 26;
constexpr int kFontPx = 13;
// The samples are always the masks of this level, whatever level is chosen.
constexpr TLevel kSampleLevel = lvLow;

const QString kAll = QStringLiteral("Все");

} // namespace

void TFormMain::CreatePetalChooser()
{
    ListBoxPetals = new TListBox(PanelPetalButtons);
    ListBoxPetals->Name = "ListBoxPetals";
    ListBoxPetals->SetColor(clArea);
    ListBoxPetals->SetColumns(kColumns);
    ListBoxPetals->SetItemHeight(kDesignItemHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kFontPx);
    font.setBold(true);
    ListBoxPetals->setFont(font);
    ListBoxPetals->FontColor = clYellow;
    ListBoxPetals->Cursor = crHandPoint;
    ListBoxPetals->Hint = QStringLiteral("Выбор формы лепестков для разрезания картинки");
    ListBoxPetals->SetAlign(TAlign::alClient);

    ListBoxPetals->OnClick = [this](TObject* s) { ListBoxPetalsClick(s); };
    ListBoxPetals->OnDrawItem = [this](TWinControl* c, QPainter& canvas, int index, const QRect& r,
                                       TOwnerDrawState st) { ListBoxPetalsDrawItem(c, canvas, index, r, st); };
    PanelPetalButtons->OnResize = [this](TObject* s) { PanelPetalButtonsResize(s); };
}

void TFormMain::FillPetalList()
{
    ListBoxPetals->Clear();
    ListBoxPetals->AddItem(kAll);
    for (int k = 1; k <= Petals->ShapeCount(); ++k)
        ListBoxPetals->AddItem(LevelResNames[kSampleLevel] + QString::number(k));
    // Set from code: no click, so the choice stays as it is (0, a random shape per edge).
    ListBoxPetals->SetItemIndex(0);
}

void TFormMain::ListBoxPetalsClick(TObject*)
{
    Petals->FSelected = ListBoxPetals->ItemIndex();
}

void TFormMain::ListBoxPetalsDrawItem(TWinControl*, QPainter& canvas, int index, const QRect& rect,
                                      TOwnerDrawState state)
{
    const bool highlighted = state & (odSelected | odFocused);
    const QColor fill = highlighted ? clHighlight : ListBoxPetals->Color();
    canvas.fillRect(rect, fill);
    if (highlighted) {
        canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), clAqua);
        canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), clAqua);
        canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), clAqua);
        canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), clAqua);
    }
    const QColor ink = highlighted ? clWhite : ListBoxPetals->FontColor;
    const QString text = ListBoxPetals->Items().value(index);

    if (index == 0) {
        canvas.setFont(ListBoxPetals->font());
        const QFontMetrics metrics(canvas.font());
        const int cx = metrics.horizontalAdvance(text);
        const int cy = metrics.height();
        canvas.setPen(ink);
        canvas.drawText(QRect(rect.left() + rect.width() / 2 - cx / 2, rect.top() + rect.height() / 2 - cy / 2, cx, cy),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }

    // The petal as a silhouette in the ink colour: clear the body with the mask (AND), then add
    // the colour on the body alone (OR), so the body takes exactly the ink colour.
    TBitmap mask;
    if (!FindPetalMask(text, mask))
        throw Exception(QStringLiteral("Resource %1 not found").arg(text));
    const int w = mask.Width(), h = mask.Height();
    TBitmap body = TBitmap::Mono(w, h);
    Draw(body, 0, 0, mask, NOTSRCCOPY);
    const int x = rect.left() + rect.width() / 2 - w / 2;
    const int y = rect.top() + rect.height() / 2 - h / 2;
    Draw(canvas, x, y, mask, SRCAND);
    TBitmap colour = TBitmap::Colour(w, h, ink.rgb());
    Draw(colour, 0, 0, body, SRCAND);
    Draw(canvas, x, y, colour, SRCPAINT);
}

void TFormMain::PanelPetalButtonsResize(TObject*)
{
    // "Все" is not counted: the rows come from the shapes alone.
    const int shapes = Petals ? Petals->ShapeCount() : 0;
    const int rows = static_cast<int>(std::ceil(static_cast<double>(shapes) / ListBoxPetals->Columns()));
    if (rows < 1)
        return; // no shapes: the item height stays as it was
    ListBoxPetals->SetItemHeight(ListBoxPetals->Height() / rows);
}
