// After content lands on a marker, and from "Etiquetas...": how to attach a 3D text label to it.
#pragma once

#include "ShowAgainSetting.h"

#include <QDialog>

#include <memory>

namespace Ui {
class etiquetasInfoDlg;
}

class etiquetasInfoDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kSettingKey[] = "EtiquetasDialogShowAgain";

    explicit etiquetasInfoDlg(QWidget* parent = nullptr);
    ~etiquetasInfoDlg() override;

    Ui::etiquetasInfoDlg* form() const { return ui; }

private:
    Ui::etiquetasInfoDlg* ui;
    std::unique_ptr<quorvane::ShowAgainSetting> m_showAgain;
};
