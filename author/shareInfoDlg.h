// Before the first share: what sharing needs (an account on the sharing service) and where to get one.
#pragma once

#include "ShowAgainSetting.h"

#include <QDialog>

#include <memory>

namespace Ui {
class shareInfoDlg;
}

class shareInfoDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kSettingKey[] = "shareInfoDialogShowAgain";

    explicit shareInfoDlg(QWidget* parent = nullptr);
    ~shareInfoDlg() override;

    Ui::shareInfoDlg* form() const { return ui; }

private:
    Ui::shareInfoDlg* ui;
    std::unique_ptr<quorvane::ShowAgainSetting> m_showAgain;
};
