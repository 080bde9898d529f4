#pragma once

#include "toolkit/WinControl.h"

#include <QPointer>

#include <functional>
#include <vector>

// A top-level window control with the show, hide and close-query events of a form.
class TForm : public TWinControl {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows the form and waits until it is hidden again; other windows take no input meanwhile.
    void ShowModal();

    // The order in which Tab and Shift+Tab move the keyboard focus, window controls and windowless
    // ones alike; a control is passed over while it cannot take the focus (hidden, disabled, on a
    // page not shown). Without an order the toolkit's own is used.
    void SetTabOrder(const std::vector<TControl*>& order);
    // Gives the focus to the next (or the previous) control of the order that can take it, from the
    // one that has it or last had it, and shows focus frames from then on. False when none can.
    bool SelectNext(bool forward);
    // The control of the order that has the keyboard focus, or null.
    TControl* FocusedControl() const;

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
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CheckDeviceRatio();
    int IndexOf(const TControl* control) const;
    TControl* At(int index) const;

    qreal deviceRatio_ = 1;
    std::vector<QPointer<QObject>> tabOrder_;
    // The control of the order that had the focus when its page was hidden: the next Tab goes on
    // from there.
    QPointer<QObject> lost_;
};
