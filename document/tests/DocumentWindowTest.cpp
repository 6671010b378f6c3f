// The document window in a stand-in main window: numbering, tabs and menu items, activation,
// closing with its question and its wait for the background check, the editor settings with
// the document's overrides, the side panel and the timers.

#include "document/AutoSaveClock.h"
#include "document/DocumentCheck.h"
#include "document/Okno.h"
#include "document/testing/FakeDocumentHost.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Stream.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ecSyntMemoTypes;

namespace {

// A check the test starts and stops by hand.
class ScriptedCheck : public DocumentCheck {
public:
    bool Active() const override { return Running; }
    bool Run() override
    {
        ++Runs;
        Running = true;
        return true;
    }
    void RequestStop(std::function<void()> Stopped) override { Pending = std::move(Stopped); }
    const QStringList& Messages() const override { return None; }
    const QStringList& LineNumbers() const override { return None; }
    void ClearFindings() override {}

    bool Running = false;
    int Runs = 0;
    std::function<void()> Pending;
    QStringList None;
};

// A window whose save succeeds or fails as the test says, and counts the attempts.
class SavingOkno : public TfOkno {
public:
    using TfOkno::TfOkno;
    bool SaveFile(const QString&) override
    {
        ++Saves;
        return SaveSucceeds;
    }
    int Saves = 0;
    bool SaveSucceeds = true;
};

void freeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DocumentWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        host.reset();
        freeClosed();
    }

    // A document window on a tab of the stand-in, the way the main window opens one.
    template <class T = TfOkno>
    T* open()
    {
        return new T(*host, &host->Window, true, TfOkno::TypDokument);
    }

    ScriptedCheck* scriptedCheck(TfOkno* okno)
    {
        auto check = std::make_unique<ScriptedCheck>();
        ScriptedCheck* raw = check.get();
        okno->XParser = std::move(check);
        return raw;
    }

    // A settings store in a private folder, registered as the program's.
    TLumConfig& store()
    {
        if (!config)
            config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false);
        app.config = config.get();
        return *config;
    }

    FakeAppServices app;
    QTemporaryDir dir;
    std::unique_ptr<TLumConfig> config;
    std::unique_ptr<FakeDocumentHost> host = std::make_unique<FakeDocumentHost>();
};

TEST_F(DocumentWindow, NumbersWindowsFromTheUntitledCounter)
{
    const int first = TfOkno::UntitledCounter();
    TfOkno* a = open();
    TfOkno* b = open();
    // The embedded editor of a script page takes a number too.
    auto* embedded = new TfOkno(*host, &host->Window, false, TfOkno::TypOsadzony);
    TfOkno* c = open();

    QTabWidget* tabs = host->Tabs1;
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Bez nazwy %1").arg(first));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Bez nazwy %1").arg(first + 1));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Bez nazwy %1").arg(first + 3));
    EXPECT_EQ(c->fFileName, QStringLiteral("Bez nazwy %1").arg(first + 3));
    EXPECT_EQ(c->ShowName(), c->fFileName);
    // An untitled document has a side folder keyed by its untitled name.
    EXPECT_TRUE(c->fBackupPath.endsWith(
        QString::fromLatin1(QCryptographicHash::hash(c->fFileName.toUtf8(), QCryptographicHash::Md5).toHex()) + u'/'));
    EXPECT_EQ(embedded->fLP, first + 2);
    EXPECT_EQ(TfOkno::UntitledCounter(), first + 4);

    // The tab owns its window; the embedded editor has no tab, no menu items, no side panel.
    EXPECT_EQ(a->parentWidget(), a->fPage.data());
    EXPECT_EQ(embedded->fPage, nullptr);
    EXPECT_EQ(embedded->glownaItemMenu, nullptr);
    EXPECT_FALSE(embedded->ContextMenu() && embedded->mnPanelNarzedziowy->menuAction()->isVisible());

    // One item per document in the tab menu, each new one at index 7 of the Window menu.
    ASSERT_EQ(host->Zakladki->actions().size(), 3);
    EXPECT_EQ(host->Zakladki->actions().at(2)->text(), c->SCaption);
    EXPECT_EQ(host->Okno->actions().at(7), c->glownaItemMenu.data());
    EXPECT_EQ(host->Okno->actions().at(8), b->glownaItemMenu.data());
    EXPECT_EQ(b->glownaItemMenu->data().toInt(), b->fLP);
    b->glownaItemMenu->trigger();
    EXPECT_EQ(host->Log.last(), QStringLiteral("OknoDokumentuClick(%1)").arg(b->fLP));

    // Fresh windows: untitled, new lines with this platform's LF, side panel hidden on its
    // first page, timers as set up.
    EXPECT_EQ(a->NewLine(), QStringLiteral("\n"));
    EXPECT_TRUE(a->panelPC->isHidden());
    EXPECT_EQ(a->PC->currentIndex(), 0);
    EXPECT_TRUE(a->TimerRefresh->isActive());
    EXPECT_EQ(a->TimerRefresh->interval(), 80);
    EXPECT_TRUE(AutoSaveClock::Joined(a));
    ASSERT_NE(AutoSaveClock::Timer(), nullptr);
    EXPECT_TRUE(AutoSaveClock::Timer()->isActive());
    EXPECT_EQ(AutoSaveClock::Timer()->interval(), 60000);
    EXPECT_FALSE(a->TimerAutoAnalize->isActive());
    EXPECT_TRUE(a->Lines().SkipSignature);
}

TEST_F(DocumentWindow, CopiesTheEditorMenuAtTheGivenPlaces)
{
    QAction shared(QStringLiteral("Kopiuj"));
    host->Editor->addAction(QStringLiteral("Wklej z opisem"));
    host->Editor->addAction(&shared);
    shared.setProperty("HelpContext", 1);
    TfOkno* okno = open();
    const QList<QAction*> items = okno->ContextMenu()->actions();
    // The shared command is the same action; a plain item is copied by caption.
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items.at(1), &shared);
    EXPECT_EQ(items.last()->text(), QStringLiteral("Wklej z opisem"));
    EXPECT_NE(items.last()->parent(), host->Editor);
}

TEST_F(DocumentWindow, ClosingATabMakesItsNeighbourCurrent)
{
    const struct {
        int closed;
        int current;
    } cases[] = {{1, 0}, {0, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        host = std::make_unique<FakeDocumentHost>();
        TfOkno* w[3] = {open(), open(), open()};
        const QString remaining = host->Tabs1->tabText(c.closed == 0 ? 1 : c.current);
        host->Tabs1->setCurrentIndex(c.closed);
        host->Log.clear();
        w[c.closed]->close();
        freeClosed();
        ASSERT_EQ(host->Tabs1->count(), 2);
        EXPECT_EQ(host->Tabs1->currentIndex(), c.current);
        EXPECT_EQ(host->Tabs1->tabText(host->Tabs1->currentIndex()), remaining);
        EXPECT_EQ(host->Calls(QStringLiteral("MDITabSetChange")), QStringList{QStringLiteral("MDITabSetChange(1)")});
        EXPECT_EQ(host->Calls(QStringLiteral("AktualizujPasekStatusu")),
                  QStringList{QStringLiteral("AktualizujPasekStatusu(main,false)")});
        EXPECT_EQ(host->Zakladki->actions().size(), 2);
    }
}

TEST_F(DocumentWindow, AsksBeforeClosingAModifiedDocument)
{
    const struct {
        std::vector<int> answers;
        bool saveSucceeds;
        bool closes;
        int saves;
    } cases[] = {
        {{mrNo}, true, true, 0},
        {{mrCancel}, true, false, 0},
        {{mrYes}, false, false, 1},  // a failed save keeps the window and the text
        {{mrYes}, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.front());
        app.messages.clear();
        app.answers.assign(c.answers.begin(), c.answers.end());
        const QPointer<SavingOkno> okno = open<SavingOkno>();
        okno->SaveSucceeds = c.saveSucceeds;
        okno->SetFileName(QStringLiteral("/home/jan/<i>a&b.php"));
        okno->TextSource->Lines()->SetModified(true);
        okno->close();
        freeClosed();
        EXPECT_EQ(okno.isNull(), c.closes);
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].body, QStringLiteral("Zapisać zmiany w <b>&lt;i&gt;a&amp;b.php</b>?"));
        EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga!"));
        EXPECT_EQ(app.messages[0].flags, int(MB_YESNOCANCEL));
        if (okno) {
            EXPECT_EQ(okno->Saves, c.saves);
            EXPECT_TRUE(okno->Modified());
            EXPECT_FALSE(okno->fClosing);
            delete okno.data();
        }
    }
}

TEST_F(DocumentWindow, AnsweredNoIsNotAskedAgainAndUnchangedIsNotAsked)
{
    TfOkno* asked = open();
    asked->TextSource->Lines()->SetModified(true);
    app.answers = {mrNo};
    EXPECT_TRUE(asked->FormCloseQuery());
    EXPECT_TRUE(asked->CanCloseWymus);
    EXPECT_TRUE(asked->FormCloseQuery());
    TfOkno* clean = open();
    EXPECT_TRUE(clean->FormCloseQuery());
    EXPECT_EQ(app.messages.size(), 1u);
}

TEST_F(DocumentWindow, UntitledSaveCancelledKeepsTheWindow)
{
    const QPointer<TfOkno> okno = open();
    okno->TextSource->Lines()->SetModified(true);
    okno->RunSaveDialog = [](QFileDialog&) { return QString(); };
    app.answers = {mrYes};
    okno->close();
    freeClosed();
    ASSERT_FALSE(okno.isNull());
    // The question only: a cancelled dialog needs no message of its own.
    EXPECT_EQ(app.messages.size(), 1u);
    EXPECT_TRUE(okno->Modified());
}

TEST_F(DocumentWindow, CloseWaitsForTheRunningCheckWithoutBlocking)
{
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports);
        host->Log.clear();
        const QPointer<TfOkno> okno = open();
        ScriptedCheck* check = scriptedCheck(okno);
        check->Running = true;
        okno->close();
        freeClosed();
        ASSERT_FALSE(okno.isNull());
        EXPECT_FALSE(okno->isEnabled());
        EXPECT_TRUE(okno->CloseWaiting());
        EXPECT_EQ(okno->CloseWaitTimer()->interval(), 20000);
        EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(Trwa analiza dokumentu... oczekiwanie.)")));
        EXPECT_TRUE(host->Log.contains(
            QStringLiteral("OknoCzekaj(true,Oczekiwanie na zakończenie analizy dokumentu...)")));
        // Meanwhile the window refuses another close.
        EXPECT_FALSE(okno->FormCloseQuery());
        if (reports)
            check->Pending();
        else
            okno->CloseWaitExpired();
        freeClosed();
        EXPECT_TRUE(okno.isNull());
        EXPECT_EQ(host->Calls(QStringLiteral("OknoCzekaj(false")).size(), 1);
    }
}

TEST_F(DocumentWindow, StopReportAfterTheDeadlineIsHarmless)
{
    const QPointer<TfOkno> okno = open();
    ScriptedCheck* check = scriptedCheck(okno);
    check->Running = true;
    okno->close();
    std::function<void()> late = check->Pending;
    okno->CloseWaitExpired();
    freeClosed();
    ASSERT_TRUE(okno.isNull());
    late();
}

// Each row: a setting, its default, the override item when the document may have its own
// value, and what the editor shows of it.
struct SettingRow {
    const char* section;
    const char* name;
    bool defaultValue;
    QAction* TfOkno::*item;
    std::function<bool(const TfOkno&)> applied;
};

bool hasOption(const TfOkno& o, TSyntaxMemoOption option) { return o.Edytor->Options().testFlag(option); }

const std::vector<SettingRow>& settingRows()
{
    static const std::vector<SettingRow> rows = {
        {"Editor", "WordWrap", false, &TfOkno::mnZawijanieLinii, [](const TfOkno& o) { return o.Edytor->WordWrap(); }},
        {"Editor", "Fold", true, &TfOkno::mnMechanizmFoldow, [](const TfOkno& o) { return !o.Edytor->DisableFolding(); }},
        {"Editor", "LineNumbers", true, &TfOkno::mnNumerowanieLinii, [](const TfOkno& o) { return o.Edytor->Core()->LineNumbers()->Visible(); }},
        {"Editor", "LightCurrentLine", false, &TfOkno::mnPodswietlanieLinii,
         [](const TfOkno& o) { return o.Edytor->Core()->DefaultStyles()->CurrentLine()->Enabled(); }},
        {"Editor", "Caret", false, &TfOkno::mnLuznyKursor, [](const TfOkno& o) { return !hasOption(o, soKeepCaretInText); }},
        {"Editor", "VariableHorzScrollBar", true, nullptr,
         [](const TfOkno& o) { return hasOption(o, soVariableHorzScrollBar); }},
        {"Editor", "ScrollLastLine", false, nullptr, [](const TfOkno& o) { return hasOption(o, soScrollLastLine); }},
        // On, saving empties the undo list: the option that keeps it is cleared.
        {"Editor", "UndoAfterSave", false, nullptr, [](const TfOkno& o) { return !hasOption(o, soUndoAfterSave); }},
        {"Editor", "GroupUndo", true, nullptr, [](const TfOkno& o) { return hasOption(o, soGroupUndo); }},
        {"Editor", "NoTrimWhite", false, nullptr, [](const TfOkno& o) { return hasOption(o, soKeepTrailingBlanks); }},
        {"Automat", "PHPDynamicSyntax", true, nullptr, [](const TfOkno& o) { return o.TimerAutoAnalizeTag != -1; }},
        {"Automat", "AutoCloseBrackets", true, nullptr, [](const TfOkno& o) { return o.Assist().fopcACB; }},
        {"Automat", "AutoCloseTags", true, nullptr, [](const TfOkno& o) { return o.Assist().fopcACT; }},
        {"Editor", "VariableHorBar10", true, nullptr, [](const TfOkno& o) { return o.fopcVar10; }},
        {"Editor", "AutoSelectN", false, nullptr, [](const TfOkno& o) { return o.fopcAutoSelectN; }},
    };
    return rows;
}

TEST_F(DocumentWindow, AppliesSettingsAndTheDocumentsOwnValues)
{
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(row.section), QLatin1String(row.name)).toStdString());
        const QString section = QString::fromLatin1(row.section);
        const QString name = QString::fromLatin1(row.name);
        // Without a settings store every default holds.
        app.config = nullptr;
        TfOkno* okno = open();
        EXPECT_EQ(row.applied(*okno), row.defaultValue);

        // A changed setting reaches every open document when the settings are applied again.
        store().SetValueBool(section, name, !row.defaultValue);
        TfOkno* other = open();
        okno->WprowadzUstawieniaEdytora();
        EXPECT_EQ(row.applied(*okno), !row.defaultValue);
        EXPECT_EQ(row.applied(*other), !row.defaultValue);

        if (row.item) {
            // The document's own value wins over the setting, whichever way it goes.
            QAction* item = okno->*(row.item);
            item->setChecked(!row.defaultValue);
            item->trigger();
            EXPECT_EQ(item->data().toInt(), 1);
            EXPECT_EQ(row.applied(*okno), row.defaultValue);
            store().SetValueBool(section, name, row.defaultValue);
            okno->WprowadzUstawieniaEdytora();
            other->WprowadzUstawieniaEdytora();
            EXPECT_EQ(row.applied(*okno), row.defaultValue);
            item->trigger();
            EXPECT_EQ(row.applied(*okno), !row.defaultValue);
            EXPECT_EQ(row.applied(*other), row.defaultValue);
        }
        store().SetValueBool(section, name, row.defaultValue);
        delete okno;
        delete other;
    }
}

TEST_F(DocumentWindow, EachSettingTouchesOnlyItsOwnOption)
{
    TfOkno* okno = open();
    okno->Edytor->SetOptions(okno->Edytor->Options() | soDragText | soAutoSelect);
    store().SetValueBool(QStringLiteral("Editor"), QStringLiteral("GroupUndo"), false);
    okno->WprowadzUstawieniaEdytora();
    EXPECT_TRUE(okno->Edytor->Options().testFlag(soDragText));
    EXPECT_TRUE(okno->Edytor->Options().testFlag(soAutoSelect));
    EXPECT_FALSE(okno->Edytor->Options().testFlag(soGroupUndo));
}

TEST_F(DocumentWindow, NonPrintingCharactersFollowOnlyTheDocumentsOwnValue)
{
    TfOkno* okno = open();
    okno->Edytor->NonPrinted()->SetVisible(true);
    okno->WprowadzUstawieniaEdytora();
    EXPECT_TRUE(okno->Edytor->NonPrinted()->Visible());
    okno->mnWyswietlanieZnakowSpecjalnych->setChecked(true);
    okno->mnWyswietlanieZnakowSpecjalnych->trigger();
    EXPECT_FALSE(okno->Edytor->NonPrinted()->Visible());
}

TEST_F(DocumentWindow, SidePanelItemsAndStoredPlaces)
{
    TfOkno* okno = open();
    okno->mnKopie->trigger();
    EXPECT_FALSE(okno->panelPC->isHidden());
    EXPECT_TRUE(okno->SidePanelVisible());
    EXPECT_EQ(okno->PC->currentIndex(), 1);
    EXPECT_TRUE(okno->mnPanelBoczny->isChecked());
    EXPECT_EQ(okno->panelPCTag, 1);
    okno->mnPanelBoczny->trigger();
    EXPECT_TRUE(okno->panelPC->isHidden());
    EXPECT_EQ(okno->PC->currentIndex(), 1);
    okno->mnPanelNarzedziowyClick(static_cast<QObject*>(okno->Edytor));  // not a menu item: ignored
    EXPECT_TRUE(okno->panelPC->isHidden());

    const struct {
        int k;
        bool showToolPanel;
        bool shown;
        int page;
    } cases[] = {{-2, true, false, 0}, {-1, false, false, 0}, {-1, true, true, 0}, {3, false, true, 3}, {9, false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        store().SetValueBool(QStringLiteral("Program"), QStringLiteral("ShowToolPanel"), c.showToolPanel);
        TfOkno* fresh = open();
        fresh->SetSettings(c.k, 180);
        EXPECT_EQ(!fresh->panelPC->isHidden(), c.shown);
        EXPECT_EQ(fresh->PC->currentIndex(), c.page);
        EXPECT_EQ(fresh->panelPCTag, 0);
        EXPECT_FALSE(fresh->mnPanelBoczny->isChecked());
    }
}

TEST_F(DocumentWindow, ActivationMakesTheDocumentCurrent)
{
    TfOkno* a = open();
    TfOkno* b = open();
    host->Log.clear();
    a->FormActivate(a);
    EXPECT_EQ(host->last, a);
    EXPECT_EQ(host->lastEditor, a->Edytor);
    EXPECT_EQ(host->ToolsEditor, a->Edytor);
    EXPECT_EQ(host->Tabs1->currentWidget(), a->fPage.data());
    EXPECT_TRUE(a->glownaItemMenu->isChecked());
    EXPECT_FALSE(b->glownaItemMenu->isChecked());
    EXPECT_EQ(host->Log, (QStringList{
                             QStringLiteral("AktualizujPasekStatusu(okno,true)"),
                             QStringLiteral("KonsolaUstawFolder()"),
                             QStringLiteral("RetargetTools"),
                             QStringLiteral("SetMCaption(%1)").arg(a->fFileName),
                             QStringLiteral("SetVariantsEnabled(false)"),
                             QStringLiteral("AktualizujPasekStatusu(okno,false)"),
                             QStringLiteral("OdswiezStatusyGlowne"),
                         }));

    // Activating the current document again does nothing, unless forced.
    host->Log.clear();
    a->FormActivate(a);
    EXPECT_TRUE(host->Log.isEmpty());
    a->FormActivate(nullptr);
    EXPECT_FALSE(host->Log.isEmpty());

    // During a bulk operation activations wait.
    host->Locked = true;
    host->Log.clear();
    b->FormActivate(b);
    EXPECT_EQ(host->last, a);
    EXPECT_TRUE(host->Log.isEmpty());
    host->Locked = false;

    a->FormDeactivate();
    EXPECT_EQ(host->last, nullptr);
    EXPECT_EQ(host->lastEditor, a->Edytor);
}

TEST_F(DocumentWindow, WindowClosedDuringItsActivationStopsIt)
{
    const QPointer<TfOkno> closed = open();
    host->OnStatusRefresh = [&] {
        host->OnStatusRefresh = nullptr;
        delete closed.data();
    };
    closed->FormActivate(closed);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(host->last, nullptr);
    EXPECT_EQ(host->lastEditor, nullptr);
    EXPECT_FALSE(host->Log.contains(QStringLiteral("RetargetTools")));

    // A close asked for during the activation: the rest of it is skipped, the close completes.
    const QPointer<TfOkno> asked = open();
    host->Log.clear();
    host->OnStatusRefresh = [&] {
        host->OnStatusRefresh = nullptr;
        asked->close();
    };
    asked->FormActivate(asked);
    freeClosed();
    EXPECT_TRUE(asked.isNull());
    EXPECT_FALSE(host->Log.contains(QStringLiteral("RetargetTools")));
}

TEST_F(DocumentWindow, ManyWindowsUnderLockAll)
{
    host->Locked = true;
    std::vector<QPointer<TfOkno>> windows;
    for (int i = 0; i < 200; ++i)
        windows.emplace_back(open());
    EXPECT_EQ(host->Tabs1->count(), 200);
    EXPECT_EQ(host->Okno->actions().size(), 207);
    EXPECT_EQ(host->last, nullptr);
    host->Log.clear();
    for (auto& w : windows)
        w->close();
    freeClosed();
    EXPECT_EQ(host->Tabs1->count(), 0);
    EXPECT_EQ(host->Okno->actions().size(), 7);
    EXPECT_TRUE(host->Calls(QStringLiteral("MDITabSetChange")).isEmpty());
    // The action states are refreshed once, when the last tab went.
    EXPECT_EQ(host->Calls(QStringLiteral("OdswiezStatusyGlowne")).size(), 1);
}

TEST_F(DocumentWindow, SavesItselfEveryTenthTickOnlyWithAFileName)
{
    const struct {
        const char* name;
        bool modified;
        bool wanted;
        int saves;
    } cases[] = {
        {"/home/jan/a.php", true, true, 1},
        {"/home/jan/a.php", false, true, 0},
        {"/home/jan/a.php", true, false, 0},
        {"Bez nazwy 7", true, true, 0},
        {"", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveBackupAuto"), c.wanted);
        SavingOkno* okno = open<SavingOkno>();
        okno->SetFileName(QString::fromUtf8(c.name));
        okno->TextSource->Lines()->SetModified(c.modified);
        for (int i = 0; i < 9; ++i)
            okno->TimerAutoSaveTimer();
        EXPECT_EQ(okno->Saves, 0);
        okno->TimerAutoSaveTimer();
        EXPECT_EQ(okno->Saves, c.saves);
        // A save starts the ten ticks anew.
        for (int i = 0; i < 10; ++i)
            okno->TimerAutoSaveTimer();
        EXPECT_EQ(okno->Saves, 2 * c.saves);
    }
}

TEST_F(DocumentWindow, OneClockCountsTheMinutesOfEveryOpenDocumentUntilTheLastCloses)
{
    store().SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveBackupAuto"), true);
    SavingOkno* a = open<SavingOkno>();
    SavingOkno* b = open<SavingOkno>();
    for (SavingOkno* w : {a, b}) {
        w->SetFileName(QStringLiteral("/home/jan/%1.php").arg(w->fLP));
        w->TextSource->Lines()->SetModified(true);
    }
    for (int i = 0; i < 5; ++i)
        AutoSaveClock::Tick();
    const QPointer<SavingOkno> closed = b;
    b->TextSource->Lines()->SetModified(false);
    b->close();
    freeClosed();
    ASSERT_TRUE(closed.isNull());
    for (int i = 0; i < 5; ++i)
        AutoSaveClock::Tick();
    EXPECT_EQ(a->Saves, 1) << "the tenth minute of the clock";
    EXPECT_TRUE(AutoSaveClock::Timer()->isActive());
    a->TextSource->Lines()->SetModified(false);
    a->close();
    freeClosed();
    EXPECT_FALSE(AutoSaveClock::Timer()->isActive()) << "no document left to wake the program for";
}

TEST_F(DocumentWindow, BackgroundCheckCountdown)
{
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        store().SetValueBool(QStringLiteral("Automat"), QStringLiteral("PHPDynamicSyntax"), automatic);
        TfOkno* okno = open();
        okno->FormActivate(nullptr);
        ScriptedCheck* check = scriptedCheck(okno);
        okno->fSyntax = QStringLiteral("php");
        okno->Edytor->SetText(QStringLiteral("<?php echo 1;"));
        EXPECT_EQ(okno->TimerAutoAnalize->isActive(), automatic);
        if (automatic) {
            for (int i = 0; i < 4; ++i)
                okno->TimerAutoAnalizeTimer(okno->TimerAutoAnalize);
            EXPECT_EQ(check->Runs, 0);
            okno->TimerAutoAnalizeTimer(okno->TimerAutoAnalize);
            EXPECT_EQ(check->Runs, 1);
            EXPECT_FALSE(okno->TimerAutoAnalize->isActive());
            EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(Analiza składni...)")));
            check->Running = false;
        }
        // The check command runs one at once, whatever the setting.
        okno->TimerAutoAnalizeTimer(nullptr);
        EXPECT_EQ(check->Runs, automatic ? 2 : 1);
        // Never two at once, and only for the languages the checker knows.
        okno->TimerAutoAnalizeTimer(nullptr);
        EXPECT_EQ(check->Runs, automatic ? 2 : 1);
        check->Running = false;
        okno->fSyntax = QStringLiteral("c++");
        okno->TimerAutoAnalizeTimer(nullptr);
        EXPECT_EQ(check->Runs, automatic ? 2 : 1);
    }
}

// Runs the event loop until Done holds or ten seconds passed: the checker works on a thread.
bool waitFor(const std::function<bool()>& Done)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

TEST_F(DocumentWindow, RunsTheRealCheckerAndStopsItOnClose)
{
    TfOkno* okno = open();
    okno->fSyntax = QStringLiteral("xml");
    okno->TextSource->Lines()->SetTextStr(QStringLiteral("<a><b></a>\n"));
    okno->TimerAutoAnalizeTimer(nullptr);
    ASSERT_TRUE(okno->XParser->Active());
    EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(Analiza składni...)")));
    // The findings come back through the event loop and clear the status message.
    ASSERT_TRUE(waitFor([&] { return host->Log.contains(QStringLiteral("ShowStatusMessage()")); }));
    EXPECT_FALSE(okno->XParser->Active());
    EXPECT_FALSE(okno->XParser->Messages().isEmpty());

    // A close while a check runs completes once the checker has stopped.
    const QPointer<TfOkno> closing = okno;
    okno->TimerAutoAnalizeTimer(nullptr);
    ASSERT_TRUE(okno->XParser->Active());
    okno->close();
    ASSERT_TRUE(waitFor([&] {
        freeClosed();
        return closing.isNull();
    }));
}

TEST_F(DocumentWindow, RefreshTimerWorksForTheCurrentDocumentOnly)
{
    TfOkno* current = open();
    TfOkno* other = open();
    current->FormActivate(nullptr);
    for (TfOkno* o : {current, other}) {
        o->GutterDblClick = 2;
        o->TimerRefreshTag = 20;
    }
    host->Log.clear();
    for (int i = 0; i < 3; ++i)
        current->TimerRefreshTimer();
    EXPECT_TRUE(host->Log.isEmpty());
    current->TimerRefreshTimer();
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("AktualizujPasekStatusu(okno,false)")});
    for (int i = 0; i < 30; ++i)
        current->TimerRefreshTimer();
    EXPECT_EQ(current->TimerRefreshTag, -1);
    EXPECT_EQ(host->Log.size(), 1);

    other->TimerRefreshTimer();
    other->TimerRefreshTimer();
    other->TimerRefreshTimer();
    EXPECT_EQ(other->TimerRefreshTag, 20);
    EXPECT_EQ(other->GutterDblClick, 0);
    EXPECT_EQ(current->GutterDblClick, 0);
}

// In front too the refresh timer rests once it has nothing left to count down, so an idle
// program is not woken a dozen times a second; a caret move or a gutter click wakes it, with
// the same status bar refresh four ticks later as before.
TEST_F(DocumentWindow, RefreshTimerOfTheDocumentInFrontRestsUntilTheCaretMoves)
{
    TfOkno* okno = open();
    okno->FormActivate(nullptr);
    okno->Edytor->SetText(QStringLiteral("abc\ndef\n"));
    okno->GutterDblClick = 0;
    okno->TimerRefreshTag = 1;
    okno->TimerRefreshTimer();
    EXPECT_TRUE(okno->TimerRefresh->isActive());
    okno->TimerRefreshTimer();
    EXPECT_EQ(okno->TimerRefreshTag, -1);
    EXPECT_FALSE(okno->TimerRefresh->isActive());

    host->Log.clear();
    okno->Edytor->Core()->SetCaretPos({1, 1});
    EXPECT_TRUE(okno->TimerRefresh->isActive());
    EXPECT_EQ(okno->TimerRefreshTag, 20);
    for (int i = 0; i < 4; ++i)
        okno->TimerRefreshTimer();
    EXPECT_TRUE(host->Log.contains(QStringLiteral("AktualizujPasekStatusu(okno,false)")));
    for (int i = 0; i < 20; ++i)
        okno->TimerRefreshTimer();
    EXPECT_FALSE(okno->TimerRefresh->isActive());

    // The gutter's double-click guard is counted by the same timer: a first click wakes it,
    // and a second one within its five ticks still sets a bookmark.
    okno->EdytorGutterClick(okno->Edytor, 0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(okno->TimerRefresh->isActive());
    okno->TimerRefreshTimer();
    okno->EdytorGutterClick(okno->Edytor, 0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_GE(okno->Edytor->Core()->BookmarkForLine(0), 0);
}

// A hundred open documents must cost nothing while they wait behind the one in front: their
// refresh timer and their countdown to a background check rest, and go on where they stood
// when the document comes to the front again.
TEST_F(DocumentWindow, TimersOfADocumentBehindAnotherRestUntilItComesBack)
{
    TfOkno* front = open();
    TfOkno* behind = open();
    ScriptedCheck* check = scriptedCheck(behind);
    behind->fSyntax = QStringLiteral("php");
    behind->FormActivate(nullptr);
    behind->Edytor->SetText(QStringLiteral("<?php echo 1;"));
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    front->FormActivate(nullptr);
    // A caret move just before it went behind, and the gutter's double-click guard running.
    behind->TimerRefreshTag = 20;
    behind->GutterDblClick = 2;

    behind->TimerRefreshTimer();
    EXPECT_TRUE(behind->TimerRefresh->isActive());
    behind->TimerRefreshTimer();
    EXPECT_EQ(behind->GutterDblClick, 0);
    EXPECT_FALSE(behind->TimerRefresh->isActive());
    EXPECT_EQ(behind->TimerRefreshTag, 20);
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    EXPECT_FALSE(behind->TimerAutoAnalize->isActive());
    EXPECT_EQ(behind->TimerAutoAnalizeTag, 2);
    EXPECT_EQ(check->Runs, 0);
    // The one in front keeps its timer while it has a caret move to follow.
    front->TimerRefreshTag = 20;
    front->TimerRefreshTimer();
    EXPECT_TRUE(front->TimerRefresh->isActive());

    behind->FormActivate(nullptr);
    EXPECT_TRUE(behind->TimerRefresh->isActive());
    EXPECT_TRUE(behind->TimerAutoAnalize->isActive());
    host->Log.clear();
    for (int i = 0; i < 4; ++i)
        behind->TimerRefreshTimer();
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("AktualizujPasekStatusu(okno,false)")});
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    EXPECT_EQ(check->Runs, 0);
    behind->TimerAutoAnalizeTimer(behind->TimerAutoAnalize);
    EXPECT_EQ(check->Runs, 1);
    EXPECT_FALSE(behind->TimerAutoAnalize->isActive());

    // Without a countdown parked, activation starts no check.
    check->Running = false;
    front->FormActivate(nullptr);
    behind->FormActivate(nullptr);
    EXPECT_FALSE(behind->TimerAutoAnalize->isActive());
}

TEST_F(DocumentWindow, ComparisonItemHandsTheDocumentToTheMainWindow)
{
    TfOkno* okno = open();
    host->Log.clear();
    okno->ContextMenu();
    EXPECT_TRUE(okno->mnNarzedzia->isEnabled());
    EXPECT_TRUE(okno->mnPorownajDokument->isEnabled());
    EXPECT_TRUE(okno->mnFormatowanieKodu->isEnabled());
    okno->mnPorownajDokument->trigger();
    okno->NarzedziaClick(okno->Edytor);
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("PorownajPliki(@,)")});
}

}  // namespace

// A window's text store decides the coding of what it loads with the host's detection.
TEST_F(DocumentWindow, StoreLoadsThroughTheHostsCodingCheck)
{
    TfOkno* a = open();
    host->Log.clear();
    TMemoryStream in(QByteArray("text"));
    a->TextSource->Lines()->LoadFromStream(in);
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("DetectEncoding")});
    EXPECT_TRUE(a->Lines().SkipSignature);
}
