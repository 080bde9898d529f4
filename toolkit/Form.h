#pragma once

#include "toolkit/WinControl.h"

#include <functional>

// A top-level window control with the show, hide and close-query events of a form.
class TForm : public TWinControl {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows the form and waits until it is hidden again; other windows take no input meanwhile.
    void ShowModal();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    std::function<void(TObject* sender, bool& canClose)> OnCloseQuery;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
