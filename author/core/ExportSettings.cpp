/*
 * Reads and writes the three export settings through authorSettings(). A key that is absent reads
 * as false, false and an empty path, the same as the struct's defaults. storeChosenLogo writes
 * only the logo path, and to machineSettings() instead, then calls sync so the path is stored at
 * once rather than when that settings object is next flushed.
 */
#include "ExportSettings.h"

#include "PlatformPaths.h"

#include <QSettings>

namespace quorvane {

namespace {

const QString kSessionKey = QStringLiteral("exportScene/lastSessionActive");
const QString kNoLogoKey = QStringLiteral("exportScene/noLogo");
const QString kLogoFileKey = QStringLiteral("exportScene/logoFile");

} // namespace

ExportSettings ExportSettings::read()
{
    const auto s = authorSettings();
    ExportSettings e;
    e.lastSessionActive = s->value(kSessionKey, false).toBool();
    e.noLogo = s->value(kNoLogoKey, false).toBool();
    e.logoFile = s->value(kLogoFileKey, QString()).toString();
    return e;
}

void ExportSettings::write() const
{
    const auto s = authorSettings();
    s->setValue(kSessionKey, lastSessionActive);
    s->setValue(kNoLogoKey, noLogo);
    // The logo path is written whatever noLogo holds, so turning the logo off keeps the last
    // chosen file.
    s->setValue(kLogoFileKey, logoFile);
}

void ExportSettings::storeChosenLogo(const QString& file)
{
    const auto machine = machineSettings();
    machine->setValue(kLogoFileKey, file);
    machine->sync();
}

} // namespace quorvane
