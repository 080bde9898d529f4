#pragma once

#include "toolkit/ListBox.h"

class TPanel;

// The petal chooser of the "Setup" page: "Все" for a random shape on every edge, or one sample
// per petal shape for that shape on all edges. The choice goes to `Petals` at once. Its list
// belongs to the window.
class TPetalChooser {
public:
    // Makes the list filling `buttons` and takes the panel's resizes.
    explicit TPetalChooser(TPanel* buttons);
    // Lets go of the events of the window's components, which outlive it.
    ~TPetalChooser();
    TPetalChooser(const TPetalChooser&) = delete;
    TPetalChooser& operator=(const TPetalChooser&) = delete;

    TListBox* ListBoxPetals() const { return listBoxPetals_; }

    // "Все" and one sample per shape of the petal set, "Все" selected without a click, so the
    // choice stays as it is.
    void Fill();

    void ListBoxPetalsClick(TObject* sender);
    void ListBoxPetalsDrawItem(TWinControl* control, QPainter& canvas, int index, const QRect& rect,
                               TOwnerDrawState state);
    void PanelPetalButtonsResize(TObject* sender);

private:
    TPanel* buttons_;
    TListBox* listBoxPetals_ = nullptr;
};
