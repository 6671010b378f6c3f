// The remote folder list of a connection: listing, changing folder, opening from the list.

#include "remote/mFTP.h"

#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "remote/FtpFileList.h"
#include "remote/ftp/FtpSession.h"

#include <QDate>
#include <QLabel>

void TfFTP::OdswiezKatalog(int K, bool ShowKom, std::function<void(bool)> done)
{
    ListFolder(K, ShowKom, std::move(done), true);
}

void TfFTP::ListFolder(int K, bool ShowKom, std::function<void(bool)> done, bool refuseLocked)
{
    const FtpChainPtr chain = BeginChain(K, refuseLocked);
    if (!chain) {
        if (done)
            done(false);
        return;
    }
    FTP[K].Lista->Clear();
    auto listed = std::make_shared<bool>(false);
    chain->OnEnd = [done, listed](bool) {
        if (done)
            done(*listed);
    };
    RetryList(K, chain->Then([this, K, ShowKom, chain, listed](const FtpResult& r) {
        if (!r.ok()) {
            if (ShowKom)
                App().ShowMessageError(r.error.text);
            chain->End();
            return;
        }
        FTP[K].Lista->SetItems(MakeFtpListItems(r.lines, QDate::currentDate()));
        *listed = true;
        // The folder the server says it is in; where it cannot say, the line keeps its text.
        // The listing ends with this answer, so that what follows it finds the slot idle.
        RetryRetrieveCurrentDir(K, chain->Then([this, K, chain](const FtpResult& folder) {
            if (folder.ok() && FTP[K].Panel)
                FTP[K].Panel->setText(QStringLiteral(" Katalog: ") + folder.folder);
            chain->End();
        }));
    }));
}

void TfFTP::ZmianaKatalogu(int K, const QString& S, bool ShowKom, std::function<void(bool)> done)
{
    const bool usable = K >= 0 && K < SlotCount && FTP[K].FTP && FTP[K].FTP->IsConnected() && !S.trimmed().isEmpty();
    const FtpChainPtr chain = usable ? BeginChain(K) : nullptr;
    if (!chain) {
        if (done)
            done(false);
        return;
    }
    auto changed = std::make_shared<bool>(false);
    chain->OnEnd = [this, K, ShowKom, done, changed](bool completed) {
        // The listing that follows is part of the change: a keep-alive out meanwhile does
        // not keep the list on the old folder.
        if (completed && *changed)
            ListFolder(K, ShowKom, [done](bool) {
                if (done)
                    done(true);
            }, false);
        else if (done)
            done(false);
    };
    RetryRetrieveCurrentDir(K, chain->Then([this, K, S, ShowKom, chain, changed](const FtpResult& current) {
        if (!current.ok()) {
            if (ShowKom)
                App().ShowMessageError(current.error.text);
            chain->End();
            return;
        }
        // Nothing above the top folder.
        if (S.trimmed() == QLatin1String("..") && current.folder == QLatin1String("/")) {
            chain->End();
            return;
        }
        RetryChangeDir(K, S, chain->Then([ShowKom, chain, changed](const FtpResult& r) {
            // A failure that reads as a late "successfully" still left the server there.
            if (r.ok() || AnaliseError(r.error.text))
                *changed = true;
            else if (ShowKom)
                App().ShowMessageError(r.error.text);
            chain->End();
        }));
    }));
}

void TfFTP::ListaDblClick(QObject* Sender)
{
    auto* list = qobject_cast<TFtpFileList*>(Sender);
    const int K = list ? list->Slot() : ActiveSlot();
    if (K < 0 || K >= SlotCount)
        return;
    const FTPPanel& slot = FTP[K];
    if (!slot.FTP || !slot.FTP->IsConnected() || slot.Busy || slot.Lock() || !slot.Lista) {
        App().ShowMessageError(QStringLiteral("Brak połączenia z serwerem."));
        return;
    }
    const QList<int> rows = slot.Lista->SelectedRows();
    if (rows.isEmpty())
        return;
    const FtpListItem& first = slot.Lista->Model()->Item(rows.first());
    if (first.info.isdir) {
        ZmianaKatalogu(K, first.info.name, true);
        return;
    }
    if (FCommands[cmOtworzPlik])
        FCommands[cmOtworzPlik](K);
}

void TfFTP::ListaEdited(TFtpFileList* list, int row, const QString& name)
{
    if (!list || row < 0 || row >= list->Model()->Count())
        return;
    const int K = list->Slot();
    if (K < 0 || K >= SlotCount || FTP[K].Lista != list || !FTP[K].FTP || !FTP[K].FTP->IsConnected())
        return;
    const QString old = list->Model()->Item(row).info.name;
    if (name.isEmpty() || name == old)
        return;
    // A rename onto a name the server has replaces that entry: the user decides first.
    const auto replaceAgreed = [name] {
        return App().MyMessageBox(QStringLiteral("Element <b>") + EscapeMarkup(name) +
                                      QStringLiteral("</b> już istnieje na serwerze. Czy zastąpić go?"),
                                  QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Zmiana nazwy")) == mrYes;
    };
    bool agreed = false;
    for (int i = 0; i < list->Model()->Count(); ++i)
        if (i != row && list->Model()->Item(i).info.name == name) {
            if (!replaceAgreed())
                return;
            agreed = true;
            break;
        }
    const FtpChainPtr chain = BeginChain(K);
    if (!chain)
        return;
    list->Model()->SetCaption(row, name);
    const auto restore = [list, row, old] {
        if (row < list->Model()->Count() && list->Model()->Item(row).info.name == old)
            list->Model()->SetCaption(row, old);
    };
    // The client itself refuses a name that is no single entry of this folder ("/", "..",
    // line breaks): such a name reaches no server and comes back as a failure.
    const auto rename = [this, K, old, name, chain, restore] {
        Send(K, {FtpCommand::Rename(old, name), -1, chain->Then([this, K, chain, restore](const FtpResult& r) {
                 if (!r.ok()) {
                     restore();
                     App().ShowMessageError(r.error.text);
                     chain->End();
                     return;
                 }
                 chain->End();
                 // The row's listing line still names the old entry: the folder is read again.
                 OdswiezKatalog(K, true);
             })});
    };
    if (agreed) {
        rename();
        return;
    }
    // The list may be older than the folder: the server is asked too. A file it finds is
    // replaced only when the user agrees; a server without SIZE leaves the list's word.
    Send(K, {FtpCommand::Size(name), -1, chain->Then([chain, rename, restore, replaceAgreed](const FtpResult& found) {
             if (found.ok() ? !replaceAgreed() : !found.missing() && found.error.kind != FtpErrorKind::ServerReply) {
                 restore();
                 if (!found.ok())
                     App().ShowMessageError(found.error.text);
                 chain->End();
                 return;
             }
             rename();
         })});
}
