/*
 * Stacks client-aligned panels and keeps one index for the page shown; adding hides all but the
 * first, and switching hides the others before showing the chosen one.
 */
#include "toolkit/Notebook.h"

TNotebook::TNotebook(QWidget* parent)
    : TWinControl(parent)
{
}

TPanel* TNotebook::AddPage(const QString& name)
{
    auto* page = new TPanel(this);
    page->Name = name;
    page->SetBevelOuter(TPanelBevel::bvNone);
    page->SetColor(Color());
    page->SetAlign(TAlign::alClient);
    pages_.push_back(page);
    // The first page becomes current without raising OnPageChanged; later ones start hidden, so
    // adding a page never switches to it.
    if (pageIndex_ < 0)
        pageIndex_ = 0;
    else
        page->SetVisible(false);
    return page;
}

void TNotebook::SetPageIndex(int index)
{
    if (index < 0 || index >= PageCount() || index == pageIndex_)
        return;
    pageIndex_ = index;
    for (int i = 0; i < PageCount(); ++i)
        if (i != index)
            pages_[static_cast<std::size_t>(i)]->SetVisible(false);
    pages_[static_cast<std::size_t>(index)]->SetVisible(true);
    Realign();
    // Another page lies under the pointer now, though the pointer has not moved.
    if (isVisible())
        ShowHintUnderPointer();
    if (OnPageChanged)
        OnPageChanged(this);
}
