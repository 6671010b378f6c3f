#pragma once
// The main window as the host of its document windows: the two document tab sets and the MDI
// area in the document area, the tab popup menu, the editor menu the windows copy, the
// current editor, and the main window's status bar, caption and wait window.
// The tab sets are made when the first document asks for them.

#include "app/GlownyRoles.h"
#include "document/DocumentHost.h"

#include <QHash>
#include <QIcon>
#include <QPointer>

#include <memory>

class PanelPages;
class QMdiArea;
class QMdiSubWindow;
class QSplitter;
class QStyle;
class TfGlowny;
class TfOkno;
class TImageList;

class GlownyDocumentHost final : public DocumentHost,
                                 public GlownyFeedback,
                                 public GlownyDocuments,
                                 public GlownyProject,
                                 public GlownyXmlFiles {
public:
    explicit GlownyDocumentHost(TfGlowny& Glowny);
    // Frees the document windows while the main window is still whole: each tells it that it goes.
    ~GlownyDocumentHost() override;

    // The active document window (the main window's ActiveOkno).
    TfOkno* CurrentOkno() const;
    QMdiArea* MdiArea();
    // The splitter that holds the second tab set on its right.
    QSplitter* spRight2();
    // Lays the document area out for tab mode or MDI mode.
    void ApplyMode();
    // Puts a document window into the MDI area, in a child window that leaves the
    // window's own keys (Ctrl+W) to the window's commands.
    QMdiSubWindow* AddSubWindow(QWidget* Okno);
    // Whether a new MDI child opens maximized: with none yet, or while the children are
    // shown maximized.
    bool OpensMaximized();
    // Document windows on the tab sets and in the MDI area, embedded editors included.
    QList<TfOkno*> Windows() const;

    QWidget* HostWidget() override;
    QTabWidget* MDITabSet() override;
    QTabWidget* MDITabSet2() override;
    bool TrybZakladkowy() const override;
    void AddMdiChild(QWidget* Okno) override;
    QMenu* popupZakladki() override;
    QMenu* mnOkno() override;
    void OknoDokumentuClick(QAction* Item) override;
    QMenu* popupEditor() override;
    void MDITabSetChange(QTabWidget* TabSet) override;
    // The editor set last (lastEdytor of the documents role).
    TCustomSyntaxMemo* StoredLastEdytor() const;
    // The file-type filter, built once: lexers added to the library later are not in it.
    QString FilterOnce();

    void SetLastEdytor(TCustomSyntaxMemo* Edytor) override;
    void RetargetTools(TCustomSyntaxMemo* Edytor) override;
    bool LockAll() const override;
    bool LockChangeCodePage() const override;
    void SetLockChangeCodePage(bool Value) override;
    void SetMCaption(const QString& S) override;
    void AktualizujPasekStatusu(QObject* Sender, bool All) override;
    void OdswiezStatusyGlowne() override;
    void FormattingClearAll(TCustomSyntaxMemo* Edytor) override;
    QAction* EditorAction(const QString& Name) override;
    void MRU1Add(const QString& FileName) override;
    QFileDialog* OpenDialog() override;
    QFileDialog* SaveDialog() override;
    void KonsolaUstawFolder(const QString& Folder) override;
    void PorownajPliki(const QString& File1, const QString& File2) override;
    QObject* fFTP() const override;
    void SetVariantsEnabled(bool Enabled) override;
    int lastFontSize() const override;
    void SetLastFontSize(int Size) override;
    QString SchowekText(int Index) override;
    void SetSchowekText(int Index, const QString& Text) override;
    void OdswiezSchowki() override;
    void ShowSymbolTable() override;
    void ShowCzcionka(QWidget* Owner) override;
    TfOkno* UtworzDokument(const QString& FileName) override;
    void SearchText(const QString& Text) override;
    bool FindDialogOptions(bool& Backward, bool& CaseSensitive) override;
    void SetFindDialogText(const QString& Text) override;
    void OpenUrl(const QUrl& Url) override;
    TecMultiReplace* MultiReplace() override;
    bool RunScript(const QString& Source) override;
    void CancelScript() override;
    TImageList* ilRysunki() override;

    // ---- the hints panel (Glowny_hints.cpp) ----
    // Registers the panel as the window of the results page "Podpowiedzi".
    void CreateHintsPanel(PanelPages& Pages);
    TfPodpowiedzi* fPodpowiedzi() const override;
    bool PodpowiedziActive() const override;

    // ---- the colour palette (Glowny_palette.cpp) ----
    // Registers the palette's opener.
    void CreatePalette();
    void ShowPaletaKolorow(QWidget* Owner) override;
    void PaletaKolorowWybierzKolor(QWidget* Owner, const QString& Color) override;

private:
    void CreateDocumentArea();
    void ShareSystemMenuIcons(const QMdiSubWindow& Sub, QMenu& Menu);

    TfGlowny& FGlowny;
    QPointer<QTabWidget> FTabSet;
    QPointer<QTabWidget> FTabSet2;
    QPointer<QMdiArea> FMdiArea;
    QPointer<QSplitter> FSplitter;
    QPointer<QMenu> FZakladki;
    QPointer<QMenu> FEditor;
    QPointer<TCustomSyntaxMemo> FLastEdytor;
    QPointer<QFileDialog> FOpenDialog;
    QPointer<QFileDialog> FSaveDialog;
    QPointer<QWidget> FWstawSymbol;  // the one symbol window, while it is open
    QString FFilter;
    std::unique_ptr<TImageList> FRysunki;
    QPointer<TfPodpowiedzi> FPodpowiedzi;
    // The pictures of the frames' system menus, by item text, as the style FMenuIconStyle
    // drew them: one copy for every document's frame.
    QHash<QString, QIcon> FMenuIcons;
    QPointer<const QStyle> FMenuIconStyle;
};
