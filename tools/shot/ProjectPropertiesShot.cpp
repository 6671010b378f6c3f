/*
 * Creates a project in a temporary folder, fills in its values, and shows the properties window on
 * it through a fake host and a fake password store. The project, the host's pointer to it and the
 * stored password are all in place before the window is constructed.
 */
#include "platform/testing/FakeSecretStore.h"
#include "tools/shot/Shots.h"
#include "workspace/ProjectFile.h"
#include "workspace/TfWlasciwosciProjektu.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

QWidget* ProjectPropertiesShot(const QString&)
{
    // A web-shop project with its client and its server filled in; the password comes from
    // the store, as in the program. All of it lives as long as the program.
    static QTemporaryDir dir;
    // These are static because the returned window outlives this function, and the host keeps only
    // a bare pointer to the project.
    static FakeWorkspaceHost host;
    static FakeSecretStore secrets;
    const QString folder = dir.path() + QStringLiteral("/Sklep z herbatą/");
    QDir().mkpath(folder + QStringLiteral("css"));
    // Opening for writing creates an empty index.php, the home file named below; the temporary
    // object closes it at once.
    QFile(folder + QStringLiteral("index.php")).open(QIODevice::WriteOnly);
    QString error;
    static std::unique_ptr<TProjectFile> project = TProjectFile::Open(folder + QStringLiteral("sklep.tx3"), error);
    // A project that cannot be opened gives a message on stderr and a null widget, so the caller
    // has to expect null.
    if (!project) {
        QTextStream(stderr) << "taldrix-shot: " << error << '\n';
        return nullptr;
    }
    const std::pair<ProjectKey, const char*> values[] = {
        {ProjectKey::Name, "Sklep z herbatą"},
        {ProjectKey::Type, "1"},
        {ProjectKey::Description, "Sklep internetowy z herbatą i akcesoriami.\r\nWersja z koszykiem i płatnościami."},
        {ProjectKey::Principal, "Herbaciarnia „Zielony Liść” s.c.\r\nul. Źródlana 5, 30-001 Kraków"},
        {ProjectKey::CommissionDate, "2026-11-02"},
        {ProjectKey::CommissionTerm, "2027-01-15"},
        {ProjectKey::CommissionValue, "4500.00"},
        {ProjectKey::Comments, "Płatności przez bramkę banku; faktura po odbiorze."},
        {ProjectKey::HomeFile, "index.php"},
        {ProjectKey::DirCss, "css"},
        {ProjectKey::DirImg, "img"},
        {ProjectKey::FtpHost, "ftp.zielony-lisc.pl"},
        {ProjectKey::FtpPort, "21"},
        {ProjectKey::FtpUsername, "sklep"},
        {ProjectKey::FtpDir, "public_html/sklep"},
        {ProjectKey::FtpPassive, "1"},
    };
    for (const auto& [key, value] : values)
        project->SetValue(key, QString::fromUtf8(value));
    // The password goes into the store under the account name the project itself supplies, not
    // among the values set above.
    secrets.secrets[project->FtpPasswordAccount()] = QStringLiteral("herbata-z-cytryną");
    host.project = project.get();
    host.ftpPanelShown = true;

    auto* window = new TfWlasciwosciProjektu;
    window->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Without a page option the text is empty and toInt gives 0, the first page.
    window->PageControl->setCurrentIndex(ShotOption(QStringLiteral("page")).toInt());
    return window;
}
