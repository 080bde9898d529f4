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

    // The device pixel ratio of the screen the form was last shown on (1 until it is shown), and
    // the event raised when it changes: the form is first shown on a screen of high density, or
    // goes to a screen of another density. What is drawn for the screen is made again then.
    qreal DeviceRatio() const { return deviceRatio_; }
    TNotifyEvent OnDeviceRatioChange;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CheckDeviceRatio();

    qreal deviceRatio_ = 1;
};
