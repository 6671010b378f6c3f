#pragma once
// A main window for the document window's tests: real tab sets and menus in a plain widget,
// every other service written to a log ("name(argument)") so that tests can check what the
// window asked for and in which order. Built from the stand-ins of its roles (the feedback,
// the documents, the project, the XML cache), which write their calls into the same log.

#include "document/DocumentHost.h"
#include "document/testing/FakeDocuments.h"
#include "document/testing/FakeProject.h"
#include "document/testing/FakeXmlFiles.h"
#include "platform/testing/FakeFeedback.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_library.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

class FakeDocumentHost : public DocumentHost,
                         public FakeFeedback,
                         public FakeDocuments,
                         public FakeProject,
                         public FakeXmlFiles {
public:
    FakeDocumentHost()
    {
        FeedbackLog = &Log;
        DocumentsLog = &Log;
        filter = QStringLiteral("*.*");
        // The coding check the windows install: records each load it is asked about.
        detectEncoding = [this](TSyntMemoStrings*, TStream&, TTextCoding&) { Log << QStringLiteral("DetectEncoding"); };
        Window.resize(800, 500);
        auto* layout = new QVBoxLayout(&Window);
        Tabs1 = new QTabWidget(&Window);
        Tabs2 = new QTabWidget(&Window);
        layout->addWidget(Tabs1);
        layout->addWidget(Tabs2);
        Zakladki = new QMenu(&Window);
        Okno = new QMenu(&Window);
        // Seven fixed items, as the main window's Window menu has before the documents.
        for (int i = 0; i < 7; ++i)
            Okno->addAction(QStringLiteral("stałe %1").arg(i));
        Editor = new QMenu(&Window);
    }

    // The windows go while the rest of the stand-in is still there to hear from them.
    ~FakeDocumentHost() override
    {
        QList<QPointer<QObject>> children;
        for (QObject* child : Window.children())
            children << child;
        for (const QPointer<QObject>& child : children)
            delete child.data();
    }

    QWidget* HostWidget() override { return &Window; }
    QTabWidget* MDITabSet() override { return Tabs1; }
    QTabWidget* MDITabSet2() override { return Tabs2; }
    bool TrybZakladkowy() const override { return Tabbed; }
    void AddMdiChild(QWidget*) override { Log << QStringLiteral("AddMdiChild"); }
    QMenu* popupZakladki() override { return Zakladki; }
    QMenu* mnOkno() override { return Okno; }
    void OknoDokumentuClick(QAction* Item) override
    {
        Log << QStringLiteral("OknoDokumentuClick(%1)").arg(Item->data().toInt());
    }
    QMenu* popupEditor() override { return Editor; }
    void MDITabSetChange(QTabWidget* TabSet) override
    {
        Log << QStringLiteral("MDITabSetChange(%1)").arg(TabSet == Tabs1 ? 1 : 2);
    }

    void SetLastEdytor(TCustomSyntaxMemo* E) override { lastEditor = E; }
    void RetargetTools(TCustomSyntaxMemo* E) override
    {
        ToolsEditor = E;
        Log << QStringLiteral("RetargetTools");
    }
    bool LockAll() const override { return Locked; }
    bool LockChangeCodePage() const override { return LockCodePage; }
    void SetLockChangeCodePage(bool Value) override
    {
        LockCodePage = Value;
        Log << QStringLiteral("SetLockChangeCodePage(%1)").arg(Value ? QStringLiteral("true") : QStringLiteral("false"));
    }

    void SetMCaption(const QString& S) override { Log << QStringLiteral("SetMCaption(%1)").arg(S); }
    void AktualizujPasekStatusu(QObject* Sender, bool All) override
    {
        Log << QStringLiteral("AktualizujPasekStatusu(%1,%2)")
                   .arg(Sender == &Window ? QStringLiteral("main") : Sender ? QStringLiteral("okno") : QStringLiteral("nil"),
                        All ? QStringLiteral("true") : QStringLiteral("false"));
        if (OnStatusRefresh)
            OnStatusRefresh();
    }
    void OdswiezStatusyGlowne() override { Log << QStringLiteral("OdswiezStatusyGlowne"); }
    void FormattingClearAll(TCustomSyntaxMemo* Edytor) override
    {
        Log << QStringLiteral("FormattingClearAll(%1)").arg(Edytor ? Edytor->objectName() : QString());
    }

    void MRU1Add(const QString& FileName) override { Log << QStringLiteral("MRU1Add(%1)").arg(FileName); }
    QFileDialog* OpenDialog() override { return OfferOpenDialog ? Opening() : nullptr; }
    QFileDialog* SaveDialog() override { return Saving(); }
    void KonsolaUstawFolder(const QString& Folder) override { Log << QStringLiteral("KonsolaUstawFolder(%1)").arg(Folder); }
    void PorownajPliki(const QString& File1, const QString& File2) override
    {
        Log << QStringLiteral("PorownajPliki(%1,%2)").arg(File1, File2);
    }
    QObject* fFTP() const override { return Ftp; }
    void SetVariantsEnabled(bool Enabled) override
    {
        Log << QStringLiteral("SetVariantsEnabled(%1)").arg(Enabled ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void ShowPaletaKolorow(QWidget* Owner) override
    {
        Log << QStringLiteral("ShowPaletaKolorow(%1)").arg(Owner ? Owner->objectName() : QString());
    }
    void ShowCzcionka(QWidget* Owner) override
    {
        Log << QStringLiteral("ShowCzcionka(%1)").arg(Owner ? Owner->objectName() : QString());
    }
    void PaletaKolorowWybierzKolor(QWidget* Owner, const QString& Color) override
    {
        Log << QStringLiteral("PaletaKolorowWybierzKolor(%1,%2)").arg(Owner ? Owner->objectName() : QString(), Color);
    }
    TfPodpowiedzi* fPodpowiedzi() const override { return Hints; }
    bool PodpowiedziActive() const override { return HintsShown; }
    // The hints panel a test gives, and whether its page is the one shown.
    TfPodpowiedzi* Hints = nullptr;
    bool HintsShown = true;

    bool RunScript(const QString& Source) override
    {
        Log << QStringLiteral("RunScript");
        Scripts << Source;
        return OnRunScript ? OnRunScript(Source) : true;
    }
    void CancelScript() override { Log << QStringLiteral("CancelScript"); }

    // The entries of the log that start with Prefix.
    QStringList Calls(const QString& Prefix) const
    {
        QStringList calls;
        for (const QString& entry : Log)
            if (entry.startsWith(Prefix))
                calls << entry;
        return calls;
    }

    QWidget Window;
    QTabWidget* Tabs1 = nullptr;
    QTabWidget* Tabs2 = nullptr;
    QMenu* Zakladki = nullptr;
    QMenu* Okno = nullptr;
    QMenu* Editor = nullptr;
    bool Tabbed = true;
    bool Locked = false;
    QPointer<TCustomSyntaxMemo> ToolsEditor;
    QStringList Log;
    bool LockCodePage = false;
    // Runs inside every status-bar refresh: lets a test act in the middle of an activation.
    std::function<void()> OnStatusRefresh;

    // ---- saving ----
    // The shared save dialog, made on first use and never shown: tests answer in its place.
    QFileDialog* Saving()
    {
        if (!SaveDialogWidget) {
            SaveDialogWidget = new QFileDialog(&Window);
            SaveDialogWidget->setOption(QFileDialog::DontUseNativeDialog);
            SaveDialogWidget->setAcceptMode(QFileDialog::AcceptSave);
        }
        return SaveDialogWidget;
    }
    QPointer<QFileDialog> SaveDialogWidget;
    // The shared open dialog, offered only when a test asks for it (saves start in its folder).
    bool OfferOpenDialog = false;
    QFileDialog* Opening()
    {
        if (!OpenDialogWidget) {
            OpenDialogWidget = new QFileDialog(&Window);
            OpenDialogWidget->setOption(QFileDialog::DontUseNativeDialog);
            OpenDialogWidget->setNameFilters({QStringLiteral("Wszystkie (*)")});
        }
        return OpenDialogWidget;
    }
    QPointer<QFileDialog> OpenDialogWidget;

    // ---- the script host ----
    // The sources run, in turn; OnRunScript runs in the middle of a run and answers for it.
    QStringList Scripts;
    std::function<bool(const QString&)> OnRunScript;
    // The FTP window a remote document uploads through; none unless a test gives one.
    QObject* Ftp = nullptr;

    // ---- the context menu's services ----
    QString SchowekText(int Index) override { return Slots.value(Index); }
    void SetSchowekText(int Index, const QString& Text) override { Slots[Index] = Text; }
    void OdswiezSchowki() override { Log << QStringLiteral("OdswiezSchowki"); }
    void ShowSymbolTable() override { Log << QStringLiteral("ShowSymbolTable"); }
    // Answers as an opening does (FakeDocuments::openFile), null by default.
    TfOkno* UtworzDokument(const QString& FileName) override
    {
        Log << QStringLiteral("UtworzDokument(%1)").arg(FileName);
        return openFile ? openFile(FileName) : nullptr;
    }
    void SearchText(const QString& Text) override { Log << QStringLiteral("SearchText(%1)").arg(Text); }
    // A find dialog searching as FindBackward and FindCaseSensitive say, once HasFindDialog.
    bool FindDialogOptions(bool& Backward, bool& CaseSensitive) override
    {
        Backward = FindBackward;
        CaseSensitive = FindCaseSensitive;
        return HasFindDialog;
    }
    void SetFindDialogText(const QString& Text) override { FindDialogText = Text; }
    bool HasFindDialog = false;
    bool FindBackward = false;
    bool FindCaseSensitive = false;
    QString FindDialogText;
    void OpenUrl(const QUrl& Url) override { Log << QStringLiteral("OpenUrl(%1)").arg(Url.toString(QUrl::FullyEncoded)); }
    TecMultiReplace* MultiReplace() override { return Groups; }
    QAction* EditorAction(const QString& Name) override { return Actions.value(Name); }

    QMap<int, QString> Slots;
    TecMultiReplace* Groups = nullptr;
    // The main window's actions by object name; none unless a test gives some.
    QMap<QString, QAction*> Actions;
};
