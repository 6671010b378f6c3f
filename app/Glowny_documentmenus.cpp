// The "Dokument" menus that change the current document: code page, character set, coding,
// line breaks and lexer.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// A checkable item toggles itself when chosen; its mark is the document's value, so
// the marks are set again from the document (or cleared without one).
void Resync(TfGlowny& window, TfOkno* okno, QObject* Sender)
{
    if (okno) {
        window.AktualizujPasekStatusu(okno, true);
    } else if (auto* item = qobject_cast<QAction*>(Sender)) {
        item->setChecked(false);
    }
}

int TagOf(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    return item ? item->data().toInt() : 0;
}

}  // namespace

void TfGlowny::ConnectDocumentMenus()
{
    connect(mnKodowaniePliku, &QMenu::triggered, this, [this](QAction* a) { SetEncoding(a); });
    connect(mnFormatPliku, &QMenu::triggered, this, [this](QAction* a) { SetFormat(a); });
    connect(mnZbiorZnakow, &QMenu::triggered, this, [this](QAction* a) { SetEditorCharset(a); });
    connect(mnStronaKodowa, &QMenu::triggered, this, [this](QAction* a) { ChangeCodePageClick(a); });
    SyntaxManager->OnLexerChanged = [this](QObject* Sender) { SetSyntax(Sender); };
}

TfOkno* TfGlowny::GetActiveEditor() const
{
    if (auto* okno = qobject_cast<TfOkno*>(lastOkno.data()))
        return okno;
    return qobject_cast<TfOkno*>(ActiveOkno());
}

void TfGlowny::ChangeCodePageClick(QObject* Sender)
{
    TfOkno* okno = GetActiveEditor();
    if (okno) {
        // The reload that may follow reads the file again; a file gone unreadable is told
        // and the document stays as it was.
        try {
            okno->SetCodePage(TagOf(Sender));
        } catch (const Exception& e) {
            ShowMessageError(e.Message());
        }
    }
    Resync(*this, GetActiveEditor(), Sender);
}

void TfGlowny::SetEditorCharset(QObject* Sender)
{
    TfOkno* okno = GetActiveEditor();
    if (okno)
        okno->SetCharset(TagOf(Sender));
    Resync(*this, okno, Sender);
}

void TfGlowny::SetEncoding(QObject* Sender)
{
    TfOkno* okno = GetActiveEditor();
    if (okno)
        okno->SetEncodingByNumber(TagOf(Sender));
    Resync(*this, okno, Sender);
}

void TfGlowny::SetFormat(QObject* Sender)
{
    TfOkno* okno = GetActiveEditor();
    if (okno)
        okno->SetFormat(TTextFormat(TagOf(Sender)));
    Resync(*this, okno, Sender);
}

void TfGlowny::SetSyntax(QObject*)
{
    if (TfOkno* okno = GetActiveEditor())
        okno->SetSyntax(QString());
}

void TfGlowny::OpenAtStartup(const QString& FileName)
{
    MLockWindowUpdate(true);
    lastOkno = OtworzPlik(FileName, -1, 0);
    MLockWindowUpdate(false);
    ActivateLastWindow();
}
