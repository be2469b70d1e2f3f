// The export dialogs: save the scene as an archive for the viewer (exportarEscenaDlg) or for mobile
// viewers (exportarEscenaMovilDlg), log in to the sharing service and share the archive. One
// implementation; the two differ only in their ExportKind (SceneExport.h).
#pragma once

#include "SceneExport.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

namespace Ui {
class exportarEscenaDlg;
}

class exportarEscenaDlg : public QDialog
{
    Q_OBJECT

public:
    // `sceneData`: the scene data of this dialog's archive, built by the main window.
    exportarEscenaDlg(const QByteArray& sceneData, QWidget* mainWindow);
    ~exportarEscenaDlg() override;

    Ui::exportarEscenaDlg* form() const { return ui; }
    const quorvane::ExportKind& kind() const { return m_kind; }
    // Whether the user is logged in with the configured service, as the stored login says now.
    bool sessionActive() const;
    // The saved scene file this scene came from or went to (empty: never saved): it names the scene
    // when shared, unless the user types another name.
    void setSceneFile(const QString& sceneFile);
    // The file name the service gets for the name as it stands.
    QString sharedName() const;
    // The logo the archive gets, as the controls stand.
    quorvane::LogoChoice logoChoice() const;
    // The temporary file of the last share (empty before one).
    const QString& lastShareFile() const { return m_shareFile; }

    // What the buttons do once their file dialogs have answered. exportTo writes the archive and
    // accepts the dialog; useLogoFile takes a picture as the custom logo. False, after telling the
    // user why, when nothing changed.
    bool exportTo(const QString& path);
    bool useLogoFile(const QString& file);

public slots:
    void conectar();
    void buscarLogo();
    void exportar();
    void compartir();
    void noLogoToggled(bool on);
    void lanzarLink(const QString& link);

protected:
    // The login may have changed elsewhere (another program, the service address): shown afresh.
    bool event(QEvent* e) override;
    exportarEscenaDlg(quorvane::ExportTarget target, const QByteArray& sceneData, QWidget* mainWindow);

private:
    void showConnectionState();
    void setLogoControlsEnabled(bool enabled);
    // The sharing service as the user knows it: its host (and port).
    QString siteName() const;
    QString supportLine() const;
    void warn(const QString& text);

    Ui::exportarEscenaDlg* ui;
    const quorvane::ExportKind& m_kind;
    QByteArray m_sceneData;
    QString m_shareFile;
};

class exportarEscenaMovilDlg : public exportarEscenaDlg
{
    Q_OBJECT

public:
    exportarEscenaMovilDlg(const QByteArray& sceneData, QWidget* mainWindow);
};
