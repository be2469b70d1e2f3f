/*
 * Binds a check box to a boolean user setting. The box starts from the stored value, true when
 * unset, and its state is saved on destruction if the box still exists.
 */
#include "ShowAgainSetting.h"

#include "PlatformPaths.h"

#include <QCheckBox>
#include <QSettings>

namespace quorvane {

ShowAgainSetting::ShowAgainSetting(QString key, QCheckBox* box) : m_key(std::move(key)), m_box(box)
{
    m_box->setChecked(isOn(m_key));
}

ShowAgainSetting::~ShowAgainSetting()
{
    if (m_box)
        authorSettings()->setValue(m_key, m_box->isChecked());
}

bool ShowAgainSetting::isOn(const QString& key)
{
    return authorSettings()->value(key, true).toBool();
}

} // namespace quorvane
