// About Quorvane Author: the program, its version, the libraries it stands on and their licences, and
// the switch of the usage analytics.
#pragma once

#include <QDialog>

namespace Ui {
class aboutDlg;
}

class aboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit aboutDlg(QWidget* parent = nullptr);
    ~aboutDlg() override;

    Ui::aboutDlg* form() const { return ui; }

private:
    Ui::aboutDlg* ui;
};
