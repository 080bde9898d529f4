#include "app/PetalChooser.h"

#include "app/ListCell.h"
#include "engine/Petals.h"
#include "res/Palette.h"
#include "res/PetalMasks.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {


constexpr int kColumns = 2;
constexpr int kDesignItemHeight = 26;
constexpr int kItemFontPx = 13;
// The samples are always the masks of this level, whatever level is chosen.
constexpr TLevel kSampleLevel = lvLow;

const QString kAll = QStringLiteral("Все");

} // namespace

TPetalChooser::TPetalChooser(TPanel* buttons)
    : buttons_(buttons)
{
    listBoxPetals_ = new TListBox(buttons);
    listBoxPetals_->Name = "ListBoxPetals";
    listBoxPetals_->SetColor(clArea);
    listBoxPetals_->SetColumns(kColumns);
    listBoxPetals_->SetItemHeight(kDesignItemHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kItemFontPx);
    font.setBold(true);
    listBoxPetals_->setFont(font);
    listBoxPetals_->FontColor = clYellow;
    listBoxPetals_->Cursor = crHandPoint;
    listBoxPetals_->Hint = QStringLiteral("Выбор формы лепестков для разрезания картинки");
    listBoxPetals_->SetAlign(TAlign::alClient);

    listBoxPetals_->OnClick = [this](TObject* s) { ListBoxPetalsClick(s); };
    listBoxPetals_->OnDrawItem = [this](TWinControl* c, QPainter& canvas, int index, const QRect& r,
                                       TOwnerDrawState st) { ListBoxPetalsDrawItem(c, canvas, index, r, st); };
    buttons->OnResize = [this](TObject* s) { PanelPetalButtonsResize(s); };
}

TPetalChooser::~TPetalChooser()
{
    listBoxPetals_->OnClick = nullptr;
    listBoxPetals_->OnDrawItem = nullptr;
    buttons_->OnResize = nullptr;
}

void TPetalChooser::Fill()
{
    listBoxPetals_->Clear();
    listBoxPetals_->AddItem(kAll);
    for (int k = 1; k <= Petals->ShapeCount(); ++k)
        listBoxPetals_->AddItem(LevelResNames[kSampleLevel] + QString::number(k));
    // Set from code: no click, so the choice stays as it is (0, a random shape per edge).
    listBoxPetals_->SetItemIndex(0);
}

void TPetalChooser::ListBoxPetalsClick(TObject*)
{
    Petals->FSelected = listBoxPetals_->ItemIndex();
}

void TPetalChooser::ListBoxPetalsDrawItem(TWinControl*, QPainter& canvas, int index, const QRect& rect,
                                      TOwnerDrawState state)
{
    const bool highlighted = state & (odSelected | odFocused);
    const QColor ink = PaintListCell(canvas, rect, highlighted, listBoxPetals_->Color(), listBoxPetals_->FontColor);
    const QString text = listBoxPetals_->Items().value(index);

    if (index == 0) {
        canvas.setFont(listBoxPetals_->font());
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

void TPetalChooser::PanelPetalButtonsResize(TObject*)
{
    // "Все" is not counted: the rows come from the shapes alone.
    const int shapes = Petals ? Petals->ShapeCount() : 0;
    const int rows = static_cast<int>(std::ceil(static_cast<double>(shapes) / listBoxPetals_->Columns()));
    if (rows < 1)
        return; // no shapes: the item height stays as it was
    listBoxPetals_->SetItemHeight(listBoxPetals_->Height() / rows);
}
