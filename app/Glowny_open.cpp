// Opening and creating documents: what a name stands for, the questions before big files,
// bringing forward a document already open, the new document window with the defaults for
// new documents, the open dialog, files dropped on the window and the bulk-open frame.

#include "app/FileBrowserPage.h"
#include "app/GenFilter.h"
#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/TabImages.h"
#include "document/FileMessages.h"
#include "document/Okno.h"
#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/BackgroundWork.h"
#include "platform/DialogFilter.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/SettingKeys.h"
#include "platform/SystemErrors.h"
#include "storage/LumInlineUtils.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QUrl>

namespace {

constexpr qint64 kAskSize = 5242880;
constexpr qint64 kBigSize = 52428800;

// Only the ASCII letters are folded: "FTP://" is remote, a name with other letters is not.
bool isRemote(const QString& name)
{
    return name.left(6).compare(QLatin1String("ftp://"), Qt::CaseInsensitive) == 0;
}

bool isProjectFile(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot).compare(QLatin1String(".tx3"), Qt::CaseInsensitive) == 0;
}

// Every name dropped, each folder followed by what it holds, recursively, in name order.
// A folder reached again through a link is not entered twice, so a link loop ends.
void collectDropped(const QString& name, QStringList& names, QSet<QString>& visited)
{
    names << name;
    const QFileInfo info(name);
    if (!info.isDir())
        return;
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QFileInfoList entries =
        QDir(name).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries)
        collectDropped(entry.filePath(), names, visited);
}

// The wait cursor for the length of a block; nested blocks keep it until the outermost ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TfGlowny::CreateDocumentActions()
{
    acOtworzPlik = new TAction(ActionList);
    acOtworzPlik->setObjectName(QStringLiteral("acOtworzPlik"));
    acOtworzPlik->SetCaption(QStringLiteral("Otwórz"));
    acOtworzPlik->SetShortCut(TextToShortCut(u"Ctrl+O"));
    acOtworzPlik->OnExecute = [this](TAction*) { acOtworzPlikExecute(); };
    const QList<QAction*> items = mnPlik->actions();
    mnPlik->insertAction(items.isEmpty() ? nullptr : items.first(), acOtworzPlik->Action());
    if (!items.isEmpty())
        mnPlik->insertSeparator(items.first());

    popupZakladkaLeft = new QMenu(this);
    popupZakladkaLeft->setObjectName(QStringLiteral("popupZakladkaLeft"));
    popupNarzedzia = new QMenu(this);
    popupNarzedzia->setObjectName(QStringLiteral("popupNarzedzia"));
    mnpKatalogi = popupNarzedzia->addMenu(QStringLiteral("Katalogi"));
    mnpKatalogi->setObjectName(QStringLiteral("mnpKatalogi"));
    mnpNarzedzia = popupNarzedzia->addMenu(QStringLiteral("Narzędzia"));
    mnpNarzedzia->setObjectName(QStringLiteral("mnpNarzedzia"));
    connect(popupNarzedzia, &QMenu::aboutToShow, this, [this] { popupNarzedziaPopup(); });
    setAcceptDrops(true);
}

// The questions before a big file; false when the user declines.
bool TfGlowny::AskBigFile(const QString& name, qint64 size)
{
    if (size <= kAskSize)
        return true;
    QString text = QStringLiteral("Plik <b>") + EscapeMarkup(name) + QStringLiteral("</b> zajmuje ") +
                   FormatFileSize(size) + QStringLiteral(". Czy na pewno chcesz go otworzyć?");
    if (size > kBigSize)
        text += QStringLiteral(" (Nawet jak otworzysz ten plik, dla poprawy wydajności wyłączona zostanie funkcja "
                               "kolorowania składni i tworzenia automatycznych kopii bezpieczeństwa).");
    return MyMessageBox(text, QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Duży plik"), true, false) != mrNo;
}

TfOkno* TfGlowny::OtworzPlik(const QString& lFileName, qint64 Size, int Place)
{
    if (isRemote(lFileName)) {
        // The document appears once its download has ended.
        OtworzZdalny(lFileName, Size, Place);
        return nullptr;
    }
    // The name is taken as given: "\" is a character of a file name here, not a separator.
    const QFileInfo info(lFileName);
    qint64 size = -1;
    if (!lFileName.isEmpty()) {
        if (!info.exists() || info.isDir())
            return nullptr;
        if (!info.isFile()) {
            // A pipe or a device would hold the program up reading it, or never end.
            MyMessageBox(QStringLiteral("Plik <b>") + EscapeMarkup(lFileName) +
                             QStringLiteral("</b> nie jest zwykłym plikiem i nie zostanie otwarty."),
                         QStringLiteral("Uwaga!"), MB_ICONERROR, {}, true, false);
            return nullptr;
        }
        if (info.isReadable())
            size = info.size();
    }
    Q_UNUSED(Size);
    if (!AskBigFile(info.fileName(), size))
        return nullptr;
    if (isProjectFile(lFileName)) {
        OtworzProjekt(lFileName);
        return nullptr;
    }
    return OtworzDokument(lFileName, false, QString(), false, Place);
}

TfOkno* TfGlowny::OtworzDokument(const QString& lFileName, bool ZakladkaPowiazane, const QString& ShowName,
                                 bool Template, int Place)
{
    Q_UNUSED(ZakladkaPowiazane);
    const QString showName = ShowName.isEmpty() ? lFileName : ShowName;
    auto* host = static_cast<GlownyDocumentHost*>(&Documents());
    // The same document: names compare exactly, as the file system tells files apart. A new
    // document follows the current one into the second tab set.
    for (QTabWidget* tabs : {host->MDITabSet(), host->MDITabSet2()}) {
        const bool second = tabs == host->MDITabSet2();
        for (int i = tabs->count() - 1; i >= 0; --i) {
            auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i)));
            if (!okno || okno->fClosing)
                continue;
            if (second && okno == lastOkno && Place <= 1)
                Place = 1;
            // A template is only the source of a new document's text: the template file
            // itself open for editing is no reason to bring it forward instead.
            if (!Template && !showName.isEmpty() && okno->fShowName == showName) {
                SetActiveDocument(okno);
                return okno;
            }
        }
    }
    if (Place >= 10)
        Place -= 10;

    MLockWindowUpdate(true);
    struct Unlock {
        TfGlowny& w;
        ~Unlock() { w.MLockWindowUpdate(false); }
    } unlock{*this};
    const bool maximized = genMax;
    host->ApplyMode();
    auto* okno = new TfOkno(*host, this, true, TfOkno::TypDokument);
    const QPointer<TfOkno> alive(okno);
    okno->hide();
    try {
        TLumConfig* config = Config();
        okno->SetEncodingByNumber(ReadSetting(config, ProgramSettings::DefaultEncoding));
        okno->SetFormat(TTextFormat(ReadSetting(config, ProgramSettings::DefaultFormat)));
        okno->SetCodePage(0, ReadSetting(config, ProgramSettings::DefaultCodePage));
        okno->OpenFile(lFileName, showName == lFileName ? QString() : showName, Template);
    } catch (const ECancelledError&) {
        // The user closed the program while the file was read: there is nothing to tell.
        if (alive)
            delete okno;
        return nullptr;
    } catch (const Exception& e) {
        // A file that cannot be read opens no empty document in its place.
        if (alive)
            delete okno;
        ShowMarkupError(OpenFailureMessage(lFileName, e));
        return nullptr;
    }
    if (!alive)
        return nullptr;
    if (!Template && !ProjectOpen() && !showName.isEmpty())
        MRU1Add(showName);
    connect(okno, &QObject::destroyed, this, [this] { OpenDocumentsChanged(); });
    OpenDocumentsChanged();
    // The tab shows the document's state from the start, not only once it is first activated.
    if (QTabWidget* tabs = host->MDITabSet(); tabs->indexOf(okno->fPage) >= 0)
        tabs->setTabIcon(tabs->indexOf(okno->fPage), MainImage(okno->Modified() ? TabImageModified : TabImageSaved));

    if (TrybZakladkowy || Place == 1) {
        okno->show();
    } else {
        // MDI mode: the window leaves its page (which only switches to it) for the MDI area.
        QMdiSubWindow* sub = host->AddSubWindow(okno);
        okno->show();
        if (maximized)
            sub->showMaximized();
        else
            sub->showNormal();
        // A child shown becomes the active one, also while the main window is not active.
        host->MdiArea()->setActiveSubWindow(sub);
    }
    if (Place == 1)
        MoveToSecondTabSet(okno);
    return okno;
}

TfOkno* TfGlowny::UtworzDokument(const QString& lFileName)
{
    if (isRemote(lFileName)) {
        // The document appears once the server has the new file and it came back down.
        UtworzZdalny(lFileName);
        return nullptr;
    }
    auto fail = [&](const QString& message) {
        CreateFailure(lFileName, message);
        return nullptr;
    };
    {
        // Made only when no file of that name is there: an existing file is never emptied.
        QFile file(lFileName);
        if (QFileInfo::exists(lFileName) || QFileInfo(lFileName).isSymLink())
            return fail(QStringLiteral("Plik o tej nazwie już istnieje."));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The system's reason in the user's words, asked again the way the file was made.
            const QString cause = SystemErrorText(SaveErrorOf(lFileName, 0));
            return fail(cause.isEmpty() ? file.errorString() : cause.left(1).toUpper() + cause.mid(1) + u'.');
        }
    }
    return OtworzPlik(lFileName, -1, 0);
}

void TfGlowny::CreateFailure(const QString& name, const QString& message)
{
    MyMessageBox(QStringLiteral("Nie udało się utworzyć pliku \"") + EscapeMarkup(name) +
                     QStringLiteral("\". Komunikat: ") + EscapeMarkup(message),
                 QStringLiteral("Uwaga!"), MB_ICONERROR, {}, true, false);
}

QString TfGlowny::GenFilter() { return static_cast<GlownyDocumentHost&>(Documents()).FilterOnce(); }

void TfGlowny::OtworzPliki(const QStringList& Files, bool Status)
{
    auto* host = static_cast<GlownyDocumentHost*>(&Documents());
    struct Frame {
        TfGlowny& w;
        bool status;
        ~Frame()
        {
            if (status)
                w.ShowStatusMessage(QString());
            w.LockAll = false;
            w.MLockWindowUpdate(false);
        }
    };
    {
        WaitCursor wait;
        LockAll = true;
        if (Status)
            ShowStatusMessage(QStringLiteral("Wczytywanie dokumentów..."));
        MLockWindowUpdate(true);
        Frame frame{*this, Status};
        genMax = host->OpensMaximized();
        for (const QString& file : Files)
            lastOkno = OtworzPlik(file, -1, 0);
    }
    ActivateLastWindow();
}

void TfGlowny::acOtworzPlikExecute()
{
    QFileDialog* dialog = Documents().OpenDialog();
    dialog->selectFile(QString());
    const auto* okno = qobject_cast<const TfOkno*>(ActiveOkno());
    if (okno && QFileInfo(okno->fFileName).isFile())
        dialog->setDirectory(QFileInfo(okno->fFileName).absolutePath());
    if (ExecDialog(*dialog) != QDialog::Accepted)
        return;
    OtworzPliki(dialog->selectedFiles());
}

void TfGlowny::acNowyZSzablonuExecute() { WorkspaceServices().OpenWindow(QStringLiteral("TfSzablon")); }

void TfGlowny::DropFilesDropFiles(const QStringList& Files)
{
    raise();
    activateWindow();
    QStringList names;
    QSet<QString> visited;
    for (const QString& file : Files)
        collectDropped(file, names, visited);
    QStringList files;
    for (const QString& name : names)
        if (QFileInfo(name).isFile())
            files << name;
    OtworzPliki(files);
}

void TfGlowny::dragEnterEvent(QDragEnterEvent* event)
{
    if (FileBrowserPage* browser = FileBrowserPage::Of(*this); browser && browser->FormDragOver(event))
        return;
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfGlowny::dropEvent(QDropEvent* event)
{
    if (FileBrowserPage* browser = FileBrowserPage::Of(*this); browser && browser->FormDragDrop(event))
        return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    DropFilesDropFiles(files);
}

void TfGlowny::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the window's free area asks for files to open.
    QMainWindow::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        acOtworzPlik->Execute();
}
