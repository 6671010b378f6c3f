// The document templates of the new-document menus: one entry per template file in the new
// button's drop-down, the document area's "Nowy" and the File menu's "Nowy", and the new
// untitled document a template gives. The template window of "Z szablonu" opens through
// the window openers like the other windows of the program.

#include "app/Glowny.h"
#include "app/menus/DocumentTemplate.h"

#include "document/Okno.h"
#include "engine/ecSyntAnal_textsource.h"
#include "document/run/LumMicrosoftAnaliseXML.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/MessageForms.h"
#include "storage/LumFMXMLReader.h"
#include "workspace/TfSzablon.h"
#include "workspace/WorkspaceHost.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kTemplateWindow = QStringLiteral("TfSzablon");

// The reader of data files accepts broken mark-up without a word; a template is checked
// first so that a broken one is named to the user instead of giving a wrong document.
void CheckWellFormed(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        throw EXMLFormatError(QStringLiteral("Nie można odczytać pliku: ") + File);
    const QString error = TLumMicrosoftAnaliseXML::AnaliseXML(TXMLDocument::DecodeFileText(f.readAll()));
    if (!error.isEmpty())
        throw EXMLFormatError(QStringLiteral("Nieprawidłowy format pliku XML. [") + File +
                              QStringLiteral("]\r\n\r\n") + error);
}

}  // namespace

void TfGlowny::CreateTemplateMenus()
{
    WorkspaceServices().BindWindowAction(acNowyZSzablonu, kTemplateWindow);
    WorkspaceServices().RegisterWindowOpener(kTemplateWindow, [this](QWidget* owner) {
        TfSzablon window(WorkspaceServices(), owner);
        ExecDialog(window);
    });

    popupNowyPlik = new QMenu(this);
    popupNowyPlik->setObjectName(QStringLiteral("popupNowyPlik"));
    popupNowyPlik->addAction(acNowyDokument->Action());
    popupNowyPlik->addAction(acNowyZSzablonu->Action());
    // The new button's arrow lists the templates; the button itself makes an empty document.
    if (auto* button = qobject_cast<QToolButton*>(toolBarHome->widgetForAction(acNowyDokument->Action()))) {
        button->setObjectName(QStringLiteral("toolNowy"));
        button->setMenu(popupNowyPlik);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TfGlowny::WczytajSzablony()
{
    QList<QMenu*> menus{popupNowyPlik, mnNowyGlobal, mnNowy};
    menus.removeAll(nullptr);
    bool first = true;
    for (const QString& file : TemplateFiles(Folders().programFolder + QStringLiteral("data/templates"))) {
        // One broken template costs only its own entries.
        Step([&] {
            CheckWellFormed(file);
            const std::shared_ptr<TXMLDocument> document = XMLBuffers()->ParseXMLFile(file);
            if (!document)
                return;
            const DocumentTemplate tpl = ReadDocumentTemplate(document->DocumentElement());
            if (!tpl.found)
                return;
            for (QMenu* menu : std::as_const(menus)) {
                if (first)
                    menu->addSeparator();
                auto* item = new QAction(tpl.name, this);
                item->setToolTip(PlainToolTip(file));
                menu->addAction(item);
                if (tpl.name == QLatin1String("-"))
                    item->setSeparator(true);
                else
                    connect(item, &QAction::triggered, this, [this, item] { SzablonMenuClick(item); });
            }
            first = false;
        });
    }
}

void TfGlowny::SzablonMenuClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (item && QFileInfo(item->toolTip()).isFile())
        OtworzDokumentZSzablonu(item->toolTip());
}

void TfGlowny::OtworzDokumentZSzablonu(const QString& F)
{
    const std::shared_ptr<TXMLDocument> document = XMLBuffers() ? XMLBuffers()->ParseXMLFile(F) : nullptr;
    if (!document)
        return;
    const DocumentTemplate tpl = ReadDocumentTemplate(document->DocumentElement());
    if (!tpl.found)
        return;
    TfOkno* okno = OtworzDokument(QString(), false, QString(), false, 0);
    if (!okno)
        return;
    const TemplateText filled = FillTemplateText(tpl.text);
    okno->Edytor->SetText(filled.text);
    // A template's text is where the user starts, not a change of his.
    okno->TextSource->Lines()->SetModified(false);
    okno->Edytor->Core()->SetCaretStrPos(filled.caret);
    if (!tpl.lexerName.isEmpty())
        okno->SetSyntax(tpl.lexerName);
    if (IsUtf8TemplateEncoding(tpl.encoding))
        okno->SetEncoding(tcUTF8, false);
    okno->SetSettings(-1, -1);
    okno->FormActivate(nullptr);
}

QString TfGlowny::TemplateFill(const QString& S) { return ::TemplateFill(S); }
