// The export dialogs' settings, shared by both dialogs: user scope of "Quorvane" / "Quorvane Author",
// read when a dialog is built and written when it is destroyed, whichever button closed it.
//   "exportScene/lastSessionActive"  bool    a login succeeded (the user is shown as online)
//   "exportScene/noLogo"             bool    "No usar logo"
//   "exportScene/logoFile"           string  the custom logo's path; also written at once to the
//                                            machine settings when a logo is chosen
#pragma once

#include <QString>

namespace quorvane {

struct ExportSettings
{
    bool lastSessionActive = false;
    bool noLogo = false;
    QString logoFile;

    static ExportSettings read();
    void write() const;
    // The chosen logo, at once, in the settings both programs share.
    static void storeChosenLogo(const QString& file);
};

} // namespace quorvane
