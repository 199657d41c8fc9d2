#pragma once
#include <QDialog>

namespace kavon {

// A dialog that redoes its activation steps each time it is shown and each
// time it becomes the active window again: what another form changed in
// between (colours, remembered folders) is taken up at once.
class activation_dialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    virtual void activation_steps() = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace kavon
