/*
 * Starts the background update check and turns its stored answer into messages, questions and
 * downloads in the main window. StartUpdateCheck builds a request from the settings and gives it
 * to a worker thread together with the shared answer file. RunUpdateNoticesOf reads that same
 * answer file and lets RunUpdateNotices act on the window through WindowNoticeActions. From there
 * the path leads to AutoPobieranie for an install and to PokazKomunikat for a page.
 */
#include "app/GlownyUpdate.h"

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/update/TfAutoPobieranie.h"
#include "app/update/TfKomunikat.h"
#include "app/update/UpdateCheck.h"
#include "app/update/UpdateNotices.h"
#include "app/update/UpdateSecurity.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/NetworkState.h"
#include "platform/SettingKeys.h"
#include "platform/WebView.h"
#include "storage/database/LumConfig.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Set only while the download form is open; AutoPobieranie tests it to refuse a second one.
QPointer<TfAutoPobieranie> fAutoPobieranie;
// Becomes null by itself once the finished worker is deleted, so callers of RunningUpdateCheck
// must test it.
QPointer<TAktualizacje> g_worker;

class WindowNoticeActions final : public UpdateNoticeActions {
public:
    explicit WindowNoticeActions(TfGlowny& Window) : FWindow(Window) {}

    void ShowPlain(const QString& Text) override
    {
        // The service's text is text, whatever brackets it holds.
        FWindow.ShowPlainMessage(Text, QString(), MB_ICONINFORMATION);
    }
    bool AskInstall(const QString& Html, const QString& Title) override
    {
        return FWindow.MyMessageBox(Html, Title, MB_YESNO | MB_ICONQUESTION, QString(), true) == mrYes;
    }
    void Install(const QUrl& Url, const QString& Sha256) override { AutoPobieranie(FWindow, Url, Sha256); }
    bool AskOpen(const QString& Text, const QString& Title) override
    {
        return FWindow.MyMessageBox(Text, Title, MB_YESNO | MB_ICONQUESTION, QString(), false) == mrYes;
    }
    void OpenAddress(const QUrl& Url) override { FWindow.OpenAddress(Url); }
    // Passing false means a page named by the notices has to be an https address; a local file is
    // ignored.
    void ShowPage(const QStringList& Fields) override { PokazKomunikat(FWindow, Fields, false); }
    void Quit() override
    {
        // The ordinary way out, after the timer's tick: documents still ask to be saved.
        QMetaObject::invokeMethod(&FWindow, [w = QPointer<TfGlowny>(&FWindow)] {
            if (w)
                w->mnKoniecTrayClick();
        }, Qt::QueuedConnection);
    }

private:
    TfGlowny& FWindow;
};

// Tries https first, and a local address only when allowed and only if it names an existing file,
// so a folder fails. The invalid QUrl returned otherwise makes PokazKomunikat show nothing.
QUrl PageAddress(const QString& Text, bool AllowLocalPages)
{
    const QUrl https = HttpsUpdateUrl(Text);
    if (https.isValid())
        return https;
    if (!AllowLocalPages)
        return {};
    const QUrl url = WebAddress(Text);
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
        return url;
    return {};
}

}  // namespace

// The object is replaced when the data folder's path changes; a worker already holding the old one
// keeps it alive through its own shared_ptr.
std::shared_ptr<UpdateAnswerFile> SharedUpdateAnswer()
{
    static std::shared_ptr<UpdateAnswerFile> answer;
    const QString path = UpdateAnswerPath(Folders().dataFolder);
    if (!answer || answer->Path() != path)
        answer = std::make_shared<UpdateAnswerFile>(path);
    return answer;
}

bool UpdateServiceSet(TfGlowny& Window)
{
    TLumConfig* config = Window.Config();
    return config && HttpsUpdateUrl(ReadSetting(config, ProgramSettings::UpdateUrl)).isValid();
}

// Returns null when the configuration, data folder, https service address or network is missing.
// The returned worker deletes itself after finishing, so the caller must not delete it or keep a
// bare pointer.
TAktualizacje* StartUpdateCheck(TfGlowny& Window)
{
    TLumConfig* config = Window.Config();
    if (!config || Folders().dataFolder.isEmpty())
        return nullptr;
    const QString section = QStringLiteral("Windows");
    UpdateRequest request;
    // Without a service there is nothing to ask, not even whether the machine is online.
    request.Url = HttpsUpdateUrl(ReadSetting(config, ProgramSettings::UpdateUrl));
    if (!request.Url.isValid())
        return nullptr;
    if (!IsConnect()) {
        Window.ShowStatusMessage(QStringLiteral("Nie sprawdzono aktualizacji: komputer nie ma połączenia z siecią."));
        return nullptr;
    }
    const QString title = Window.windowTitle();
    // Keeps the part before the first bracket: "Edytor [a.tex]" gives "Edytor", and a title
    // without a bracket stays whole.
    request.ProgramName = title.section(QLatin1Char('['), 0, 0).trimmed();
    request.Version = VersionText(false);
    request.DownloadByWeb = ReadSetting(config, ProgramSettings::DownloadByWeb);
    request.Beta = ReadSetting(config, ProgramSettings::DownloadByWebBeta);
    request.PublicKey = config->GetValue(section, QStringLiteral("UpdatePublicKey"), QString());
    request.DataFolder = Folders().dataFolder;
    request.ExtraCaCertificates = UpdateExtraCaCertificates();
    // Taken before the request is moved into the worker, and without user name or password,
    // because it is shown on the status line.
    const QString where = request.Url.toDisplayString(QUrl::RemoveUserInfo);
    auto* worker = new TAktualizacje(std::move(request), SharedUpdateAnswer());
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The worker holds nothing of the window; at exit it is told to stop and waited for,
    // so no thread runs on into the program's teardown.
    const QPointer<TAktualizacje> guard = worker;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, worker, [guard] {
        if (guard) {
            guard->requestInterruption();
            guard->wait();
        }
    });
    // Said on the status line, not in a box: the user did not ask for this check.
    QObject::connect(worker, &TAktualizacje::ServiceUnreachable, &Window, [w = &Window, where](const QString& reason) {
        // Both values go into one arg call: with two chained calls, a "%2" inside an encoded
        // address would be taken for the place of the reason.
        w->ShowStatusMessage(
            QStringLiteral("Nie udało się połączyć z usługą aktualizacji %1. Komunikat biblioteki: %2").arg(where, reason));
    });
    g_worker = worker;
    // Started last, so that no signal can be emitted before its connection exists.
    worker->start();
    return worker;
}

QPointer<TAktualizacje> RunningUpdateCheck()
{
    return g_worker;
}

// Having no answer file counts as success; otherwise the result is that of RunUpdateNotices.
bool RunUpdateNoticesOf(TfGlowny& Window)
{
    const std::shared_ptr<UpdateAnswerFile> answer = SharedUpdateAnswer();
    if (!answer->Exists())
        return true;
    WindowNoticeActions actions(Window);
    return RunUpdateNotices(*answer, actions);
}

// Blocks until the download dialog closes; a call made while it is open does nothing.
void AutoPobieranie(TfGlowny& Window, const QUrl& Url, const QString& Sha256)
{
    if (fAutoPobieranie)
        return;
    // No separator is added before "update", so dataFolder must end with its own. The guarded
    // pointer matters because the window owns the form and may destroy it while the dialog runs;
    // deleting null afterwards is harmless.
    QPointer<TfAutoPobieranie> form =
        new TfAutoPobieranie(&Window, Url, Sha256, Folders().dataFolder + QStringLiteral("update"));
    fAutoPobieranie = form;
    TfGlowny::ExecDialog(*form);
    delete form.data();
    fAutoPobieranie = nullptr;
}

// L holds the address, width, height, resizable flag and modal flag, in that order; only the
// address is required. An address followed by "640", "0", "true" opens a resizable, non-modal form
// 640 wide with its default height.
void PokazKomunikat(TfGlowny& Window, const QStringList& L, bool AllowLocalPages)
{
    if (L.isEmpty())
        return;
    const QUrl url = PageAddress(L.at(0), AllowLocalPages);
    if (!url.isValid())
        return;
    auto* form = new TfKomunikat(&Window);
    if (form->Podglad)
        form->Podglad->Navigate(url);
    // A missing or non-numeric field reads as 0, which leaves that dimension as the form has it.
    const auto number = [&L](int I) { return L.size() > I ? L.at(I).trimmed().toInt() : 0; };
    QSize size = form->size();
    if (number(1) > 0)
        size.setWidth(number(1));
    if (number(2) > 0)
        size.setHeight(number(2));
    form->resize(size);
    // Only the exact text "true" keeps the form resizable; a missing field or "True" fixes its
    // size.
    if (!(L.size() > 3 && L.at(3) == QLatin1String("true")))
        form->setFixedSize(size);
    form->Modal = L.size() > 4 && L.at(4) == QLatin1String("true");
    if (form->Modal) {
        // The form may be destroyed with its parent window during the dialog, so it is deleted
        // through the guard.
        QPointer<TfKomunikat> guard = form;
        form->setModal(true);
        TfGlowny::ExecDialog(*form);
        delete guard.data();
        return;
    }
    form->show();
}
