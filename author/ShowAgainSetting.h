// The "Volver a mostrar" check box of an information dialog: read from a user setting (default true)
// when the dialog is built, written back when it is destroyed.
#pragma once

#include <QPointer>
#include <QString>

class QCheckBox;

namespace quorvane {

class ShowAgainSetting
{
public:
    ShowAgainSetting(QString key, QCheckBox* box);
    ~ShowAgainSetting();
    ShowAgainSetting(const ShowAgainSetting&) = delete;
    ShowAgainSetting& operator=(const ShowAgainSetting&) = delete;

    // Whether the dialog of this setting is to be shown.
    static bool isOn(const QString& key);

private:
    QString m_key;
    QPointer<QCheckBox> m_box;
};

} // namespace quorvane
