#pragma once

#include "toolkit/Form.h"

class TAnimate;
class TLabel;
class TPanel;

// The About box: a borderless box with the clip and the product name. Any key or click closes
// it, except a click on the clip.
class TFormAbout : public TForm {
    Q_OBJECT
public:
    // `clipFile`: the clip it plays while shown.
    explicit TFormAbout(const QString& clipFile, QWidget* parent = nullptr);

    TPanel* PanelMain = nullptr;
    TAnimate* Animate = nullptr;
    TPanel* PanelName = nullptr;
    TLabel* LabelNameShadow = nullptr;
    TLabel* LabelNameLight = nullptr;
    TLabel* LabelNameFore = nullptr;
    TLabel* LabelVersion = nullptr;
    TLabel* LabelCast = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void PanelMainClick(TObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString clipFile_;
};

extern TFormAbout* FormAbout;
