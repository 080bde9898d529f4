#pragma once

#include "toolkit/Panel.h"

#include <vector>

// Pages on top of each other, one shown at a time. OnPageChanged fires only when the shown page
// really changes; the hint then speaks of what the pointer lies over on the new page.
class TNotebook : public TWinControl {
    Q_OBJECT
public:
    explicit TNotebook(QWidget* parent = nullptr);

    // A new page filling the notebook; its colour is the notebook's.
    TPanel* AddPage(const QString& name);
    TPanel* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);

    TNotifyEvent OnPageChanged;

private:
    std::vector<TPanel*> pages_;
    int pageIndex_ = -1;
};
