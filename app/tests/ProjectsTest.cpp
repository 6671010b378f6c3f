// Projects in the real main window over real project files: opening one from the menus,
// its home file and documents, its page and tree, closing it by hand and with the window,
// a project kept on a server, and the FTP buttons. The tree and the FTP window are recorded.

#include "app/ProjectFtp.h"
#include "app/ProjectTree.h"
#include "app/RecentFiles.h"
#include "app/tests/CompileRig.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/SavedSet.h"
#include "workspace/ProjectFile.h"
#include "workspace/WorkspaceHost.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace {

// What the window asked of the project tree, one line per call.
struct RecordedTree final : ProjectTree {
    // A reference to the test's list, so that "freed" can still be read after the tree itself is
    // gone.
    QStringList& calls;
    QLabel* widget;
    // The label gets the page as its parent, as a real tree's widget would sit on it.
    RecordedTree(QStringList& Calls, QWidget* Page) : calls(Calls), widget(new QLabel(QStringLiteral("drzewo"), Page))
    {
        calls << QStringLiteral("made");
    }
    ~RecordedTree() override
    {
        calls << QStringLiteral("freed");
        // Deleting a child widget takes it off its parent's list, so the page does not delete it a
        // second time.
        delete widget;
    }
    QWidget* Widget() override { return widget; }
    void AddPlace(const QString& C, const QString& P, bool R) override
    {
        // Written as the caption, the path and the flag, for example "AddPlace Sklep|/x/strona|1".
        calls << QStringLiteral("AddPlace %1|%2|%3").arg(C, P, R ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A null store is recorded as an empty name, so the call still leaves its line.
    void LoadData(TLumConfig* S) override { calls << QStringLiteral("LoadData ") + (S ? S->FileName() : QString()); }
    void SaveData(TLumConfig* S) override { calls << QStringLiteral("SaveData ") + (S ? S->FileName() : QString()); }
    void AddPlaceDialog() override { calls << QStringLiteral("AddPlaceDialog"); }
    void RefreshAll() override { calls << QStringLiteral("RefreshAll"); }
    void CreateFolder() override { calls << QStringLiteral("CreateFolder"); }
};

// The FTP window as the project sees it: every request recorded, answered by the test.
struct RecordedFtp final : ProjectFtp {
    QStringList& calls;
    bool enabled = true;
    QString downloadCopy;  // what a download gives
    // Kept and not called, unlike the answers of Download and Exists, which come inside the
    // request. A test can so look at the window while an upload is under way and then choose how
    // it ends.
    std::function<void(bool)> pendingUpload;
    explicit RecordedFtp(QStringList& Calls) : calls(Calls) {}
    bool Enabled() const override { return enabled; }
    void Download(const QString& Url, std::function<void(const QString&)> Done) override
    {
        calls << QStringLiteral("Download ") + Url;
        Done(downloadCopy);
    }
    void Exists(const QString& Url, std::function<void(bool)> Done) override
    {
        calls << QStringLiteral("Exists ") + Url;
        Done(false);
    }
    void Upload(const QString& Url, const QString& File, std::function<void(bool)> Done) override
    {
        calls << QStringLiteral("Upload %1 %2").arg(Url, File);
        pendingUpload = std::move(Done);
    }
    void Connect(const QString& Address) override { calls << QStringLiteral("Connect ") + Address; }
    void Synchronize(const QString& Address, const QString& Local, const QString& Remote) override
    {
        calls << QStringLiteral("Synchronize %1 %2 %3").arg(Address, Local, Remote);
    }
};

QList<SavedDocument> savedSet(TLumConfig& store) { return SavedSet::Read(*store.LumDB()); }

// Takes a copy and sorts it, to compare with Pages(), whose order does not depend on the tabs
// either.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

struct Projects : CompileRig {
    QStringList treeCalls;
    QStringList ftpCalls;
    // The window owns the object; this pointer is for setting its answers and is good only as long
    // as that window keeps it.
    RecordedFtp* ftp = nullptr;

    void SetUp() override
    {
        CompileRig::SetUp();
        // The start's reopening is driven by hand here, never by its timer mid-test.
        window->TimerStart->stop();
        window->SetProjectTreeFactory(
            [this](QWidget* page) { return std::make_unique<RecordedTree>(treeCalls, page); });
        auto recorded = std::make_unique<RecordedFtp>(ftpCalls);
        // Taken before the move, which leaves `recorded` null.
        ftp = recorded.get();
        window->SetProjectFtp(std::move(recorded));
    }
    void TearDown() override
    {
        // An empty opener replaces one a test has registered, whose lambda may refer to locals of
        // the finished test body. It has to come before the base's TearDown, since the host is
        // reached through the window.
        WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfProjekt"), {});
        WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfWlasciwosciProjektu"), {});
        CompileRig::TearDown();
    }
    WorkspaceHost& WorkspaceServices() { return window->WorkspaceServices(); }

    // A project file in `folder` with those values and documents to reopen (the last one
    // listed is reopened first).
    QString Project(const QString& folder, std::initializer_list<std::pair<ProjectKey, QString>> values,
                    const QStringList& documents = {}, const QString& name = QStringLiteral("strona.tx3"))
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QString error;
        // Opening a path that does not exist yet makes the project file. The object goes at the
        // return, so the file is closed before the window opens it.
        std::unique_ptr<TProjectFile> project = TProjectFile::Open(path, error);
        EXPECT_TRUE(project) << error.toStdString();
        for (const auto& [key, value] : values)
            project->SetValue(key, value);
        for (const QString& d : documents)
            project->AddDocumentToOpen(d);
        return path;
    }
    // A folder of the test's, made now.
    QString Folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    QStringList Pages()
    {
        // Goes through both tab controls, either of which may be null, and skips pages that hold
        // something other than a document. The same file open on two pages would give its name
        // twice.
        QStringList names;
        for (QTabWidget* tabs : {first(), second()})
            for (int i = 0; tabs && i < tabs->count(); ++i)
                if (auto* okno = qobject_cast<TfOkno*>(window->FormOfPage(tabs->widget(i))))
                    names << okno->fShowName;
        names.sort();
        return names;
    }
    // Newest first.
    QList<RecentEntry> RecentRows() { return RecentFiles::Read(*window->Config()->LumDB()); }
    // Asks for the tab's visibility: the page widget itself would also count as hidden when
    // another tab is in front.
    bool PageShown() { return window->PCKatalogi->isTabVisible(window->PCKatalogi->indexOf(window->pgProjekt)); }
    QStringList Texts()
    {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }
};

TEST_F(Projects, OpenedFromTheRecentListItsHomeAndDocumentsOpenAndClosingRecordsThem)
{
    const QString folder = Folder(QStringLiteral("strona"));
    const QString home = Write(QStringLiteral("index.php"), "<?php echo 1;\n", folder);
    const QString b = Write(QStringLiteral("b.txt"), "b\n", folder);
    const QString c = Write(QStringLiteral("c.txt"), "c\n");
    // The home file is given relative to the project's folder, while b is listed for reopening
    // with its full path.
    const QString project = Project(folder, {{ProjectKey::Name, QStringLiteral("Sklep")},
                                             {ProjectKey::HomeFile, QStringLiteral("index.php")}},
                                    {b});
    // The menu's entries: "Nowy projekt", the recent projects, save, close, properties.
    QStringList items;
    // Separators have no text and give the empty entries in the expected list; the ampersands that
    // mark shortcut letters are taken out.
    for (QAction* a : window->mnProjekt->actions())
        items << QString(a->text()).remove(u'&');
    EXPECT_EQ(items, (QStringList{"Nowy projekt", "Ostatnio otwarte", "", "Zapisz projekt", "Zamknij projekt", "",
                                  "Właściwości projektu"}));
    QStringList bar;
    for (QAction* a : window->menuBar()->actions())
        bar << QString(a->text()).remove(u'&');
    // The Projekt menu stands directly before Narzędzia. Were both missing, the sides would be 0
    // and -1, so the check would still fail.
    EXPECT_EQ(bar.indexOf(QStringLiteral("Projekt")) + 1, bar.indexOf(QStringLiteral("Narzędzia")));

    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->acZamknijProjekt->Enabled());
    EXPECT_FALSE(window->acZapiszProjekt->Enabled());
    EXPECT_TRUE(window->acNowyProjekt->Enabled()) << "the main window registers the wizard";
    EXPECT_FALSE(PageShown());

    // b is open already and c is not the project's; the documents stay (No).
    window->OtworzPlik(b);
    window->OtworzPlik(c);
    // Forgets what opening b and c has recorded, so that the check after the opening sees the
    // project alone.
    recent.clear();
    window->MRU2Add(project);
    QMenu* projects = window->mnOstatnioProjekty;
    ASSERT_EQ(projects->actions().size(), 1);
    // Answers the question about the open documents with No, so b and c have to stay.
    replies = {mrNo};
    projects->actions().first()->trigger();

    ASSERT_TRUE(window->ProjectOpen());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].heading, QStringLiteral("Otwieranie projektu"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Czy zamknąć wszystkie otwarte dokumenty przed otwarciem projektu?"));
    // Three pages for four requests: b was opened by hand and is also on the project's list, yet
    // it has one page.
    EXPECT_EQ(Pages(), Sorted({b, c, home})) << "b only brought forward";
    TLumConfig* store = window->Projekt();
    // The project's store carries its run target: Value1 is the full path of the home file, Check1
    // whether that file is compiled, and Value2 the path the project was opened from.
    EXPECT_EQ(store->Value1(), home);
    EXPECT_TRUE(store->Check1());
    EXPECT_EQ(store->Value2(), project);
    // The order matters as well: the tree is made, gets the project's folder under the project's
    // name, and only then loads what the project file holds.
    EXPECT_EQ(treeCalls, (QStringList{"made", "AddPlace Sklep|" + folder + "|1", "LoadData " + project}));
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(window->PCKatalogi->currentWidget(), window->pgProjekt);
    // Opening a file that is open already gives its existing window, which is how the test gets
    // hold of the home document.
    auto* homeWindow = qobject_cast<TfOkno*>(window->OtworzPlik(home));
    ASSERT_TRUE(homeWindow);
    EXPECT_EQ(static_cast<const ITextView*>(homeWindow)->ProjectHome(), home);
    EXPECT_EQ(window->WorkspaceServices().ProjektFile(), window->ProjektFile());
    window->ActionList->UpdateActions();
    EXPECT_TRUE(window->acZamknijProjekt->Enabled());
    EXPECT_TRUE(window->acZapiszProjekt->Enabled());
    EXPECT_TRUE(window->acWlasciwosciProjektu->Enabled()) << "the properties window opens while a project is open";

    // Recorded once in each list; documents opened meanwhile are not.
    const QString d = Write(QStringLiteral("d.txt"), "d\n");
    window->OtworzPlik(d);
    // The number is the list: 1 for files in general, 2 for projects. The project stands in both,
    // ahead of c and b, and d is in neither because it was opened while the project was open.
    EXPECT_EQ(RecentRows(), (QList<RecentEntry>{{project, 2}, {project, 1}, {c, 1}, {b, 1}}));
    EXPECT_TRUE(recent == QStringList{project}) << recent.join(u',').toStdString();

    // Closing by the action: the documents stay (No) and are recorded with the places.
    treeCalls.clear();
    asked.clear();
    // One reply for the one question that closing asks; No keeps the documents on their pages.
    replies = {mrNo};
    window->acZamknijProjekt->Execute();
    EXPECT_FALSE(window->ProjectOpen());
    // The tree has to write its places before it is freed, and both have to happen while the
    // project's store is still there.
    EXPECT_EQ(treeCalls, (QStringList{"SaveData " + project, "freed"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].heading, QStringLiteral("Zamykanie projektu"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Czy zamknąć wszystkie dokumenty?"));
    EXPECT_EQ(Pages(), Sorted({b, c, d, home}));
    EXPECT_FALSE(PageShown());
    EXPECT_TRUE(static_cast<const ITextView*>(homeWindow)->ProjectHome().isEmpty());
    {
        // The scope closes this second access to the project file before the window opens the file
        // again below.
        TLumConfig saved(project, false);
        QStringList names;
        for (const SavedDocument& s : savedSet(saved))
            names << s.name;
        names.sort();
        // The project's set takes in whatever is open at the closing, so c and d are in it
        // although neither was the project's before.
        EXPECT_EQ(names, Sorted({b, c, d, home}));
    }

    // Opened again with Yes: the other documents close first, the project's come back.
    window->OtworzPlik(d);
    // Yes closes the four pages left from before. All four return because the closing above has
    // recorded them in the project, not because they stayed open.
    replies = {mrYes};
    window->OtworzPlik(project);
    ASSERT_TRUE(window->ProjectOpen());
    EXPECT_EQ(Pages(), Sorted({b, c, d, home}));
}

TEST_F(Projects, HomeNamesAndTheCompileSetting)
{
    const QString folder = Folder(QStringLiteral("p"));
    // Names of one and two characters have to be joined to the folder like longer ones.
    for (const char* name : {"a", "ab"})
        Write(QString::fromLatin1(name), "x\n", folder);
    QDir().mkpath(folder + QStringLiteral("/sub"));
    Write(QStringLiteral("x.php"), "x\n", folder + QStringLiteral("/sub"));
    const QString absolute = Write(QStringLiteral("abs.php"), "x\n");
    // A row gives the home file and the compile setting, then the expected path and flag.
    // "sub\x.php" with "1" becomes the folder's "/sub/x.php" and is compiled; with "0" the path
    // stays but the flag is false. "brak.php" gets its full path too, yet is not compiled because
    // no such file exists.
    const struct {
        QString home;
        QString compile;
        QString value1;
        bool check1;
    } cases[] = {
        {QString(), QStringLiteral("1"), QString(), false},
        {QStringLiteral("a"), QStringLiteral("1"), folder + QStringLiteral("/a"), true},
        {QStringLiteral("ab"), QStringLiteral("1"), folder + QStringLiteral("/ab"), true},
        {absolute, QStringLiteral("1"), absolute, true},
        {QStringLiteral("sub/x.php"), QStringLiteral("1"), folder + QStringLiteral("/sub/x.php"), true},
        {QStringLiteral("sub\\x.php"), QStringLiteral("1"), folder + QStringLiteral("/sub/x.php"), true},
        {QStringLiteral("brak.php"), QStringLiteral("1"), folder + QStringLiteral("/brak.php"), false},
        {QStringLiteral("sub/x.php"), QStringLiteral("0"), folder + QStringLiteral("/sub/x.php"), false},
        {QStringLiteral("ftp://anna@host/www/x.php"), QStringLiteral("1"), QStringLiteral("ftp://anna@host/www/x.php"), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home.toStdString() + " compile " + c.compile.toStdString());
        replies.clear();
        // A new project file for each row, p0.tx3 to p8.tx3, so that documents and settings
        // recorded at one closing do not come back in the next row.
        const QString project = Project(folder, {{ProjectKey::HomeFile, c.home}, {ProjectKey::CompileHome, c.compile}},
                                        {}, QStringLiteral("p%1.tx3").arg(n++));
        window->OtworzPlik(project);
        ASSERT_TRUE(window->ProjectOpen());
        EXPECT_EQ(window->Projekt()->Value1(), c.value1);
        EXPECT_EQ(window->Projekt()->Check1(), c.check1);
        // Holds for the first row as well: its path is empty, no page has an empty name, and the
        // flag is false.
        EXPECT_EQ(Pages().contains(c.value1), c.check1) << "opened exactly when compiled";
        // Yes closes the home file's page, so the next row starts without documents.
        replies = {mrYes};
        window->acZamknijProjekt->Execute();
        ASSERT_FALSE(window->ProjectOpen());
        EXPECT_TRUE(Pages().isEmpty());
    }
    // Of all the rows only the address leads to a question to the server. The recorder answers it
    // with false, which is why that row expects no compiling.
    EXPECT_EQ(ftpCalls, QStringList{"Exists ftp://anna@host/www/x.php"});
}

TEST_F(Projects, RefusalsLeaveTheOpenProjectAndTheFilesAlone)
{
    const QString first = Project(dir.filePath(QStringLiteral("a")), {});
    const QString other = Project(dir.filePath(QStringLiteral("b")), {});
    // Cancel at the documents question: nothing opened, nothing recorded.
    window->OtworzPlik(Write(QStringLiteral("x.txt"), "x\n"));
    replies = {mrCancel};
    window->OtworzPlik(first);
    EXPECT_FALSE(window->ProjectOpen());
    EXPECT_TRUE(RecentRows().size() == 1) << "only x.txt";
    EXPECT_TRUE(treeCalls.isEmpty());

    // With No, x.txt stays open and the same project that was refused above now opens.
    replies = {mrNo};
    window->OtworzPlik(first);
    ASSERT_TRUE(window->ProjectOpen());
    asked.clear();
    // Two refusals in a row: the open project again, then a different one. Each has its own
    // message and leaves the first project in place.
    window->OtworzPlik(first);
    window->OtworzPlik(other);
    EXPECT_EQ(Texts(), (QStringList{"Pracujesz aktualnie nad tym projektem!",
                                    "W tej chwili otwarty jest inny projekt. Nie można pracować na kilku projektach "
                                    "jednocześnie!"}));
    EXPECT_EQ(window->Projekt()->FileName(), first);
    // Counted after both refusals, so neither the second request for the first project nor the one
    // for the other has added a row.
    EXPECT_EQ(RecentRows().size(), 3) << "x.txt and the first project twice";

    // A project file deleted while open: told, closed, not made again.
    QFile::remove(first);
    asked.clear();
    // OK is for the message about the missing file, No for the question about the documents that
    // follows it.
    replies = {mrOk, mrNo};
    window->acZamknijProjekt->Execute();
    EXPECT_FALSE(window->ProjectOpen());
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Plik projektu nie istnieje: ") + first)) << asked[0].text.toStdString();
    // Opening a project file makes one where there is none, so closing must not go through such an
    // opening to record its documents.
    EXPECT_FALSE(QFileInfo::exists(first));
    // A damaged project file and a missing one: a clear error, the bytes kept, nothing open.
    const QString damaged = Write(QStringLiteral("zepsuty.tx3"), QByteArray("to nie jest baza danych\n").repeated(200));
    asked.clear();
    replies = {mrNo};
    window->OtworzPlik(damaged);
    EXPECT_FALSE(window->ProjectOpen());
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().text.startsWith(QStringLiteral("Nie udało się otworzyć pliku projektu."))) << asked.back().text.toStdString();
    // The file must be refused before anything is written to it: a store that set itself up there
    // would destroy what could still be recovered.
    EXPECT_EQ(Read(damaged), QByteArray("to nie jest baza danych\n").repeated(200));
    // The damaged file must not enter the list of projects, number 2; the general list is not
    // checked here.
    EXPECT_FALSE(RecentRows().contains(RecentEntry{damaged, 2}));
    window->OtworzProjekt(dir.filePath(QStringLiteral("brak.tx3")));
    EXPECT_FALSE(window->ProjectOpen());
    // TProjectFile::Open would make this file, as Project() relies on, so the window has to find
    // out that it is missing before it gets that far.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("brak.tx3"))));
}

TEST_F(Projects, WindowCloseRecordsTheProjectWhichTheNextStartOpensAgain)
{
    const QString folder = Folder(QStringLiteral("strona"));
    const QString a = Write(QStringLiteral("a.txt"), "a\n", folder);
    const QString project = Project(folder, {}, {a});
    window->OtworzPlik(project);
    ASSERT_EQ(Pages(), QStringList{a});
    const QString b = Write(QStringLiteral("b.txt"), "b\n");
    // Opened after the project and outside its folder, b is still recorded with it when the window
    // closes.
    window->OtworzPlik(b);
    window->SetExitMode(TfGlowny::ExitClose);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->ProjectOpen()) << Texts().join(u'|').toStdString();
    // The settings name the project alone. Its two documents are in the project's own set, checked
    // below, so the next start does not open them twice.
    EXPECT_EQ(savedSet(*window->Config()), (QList<SavedDocument>{{project, 0}}));
    {
        TLumConfig saved(project, false);
        EXPECT_EQ(savedSet(saved).size(), 2);
    }
    // The next start: the settings' set names the project, which brings its documents.
    mainServices->SetWindow(nullptr);
    // The services let go of the old window before it is destroyed. The FTP recorder goes with
    // that window, so `ftp` must not be used from here on.
    window.reset();
    window = std::make_unique<TfGlowny>();
    mainServices->SetWindow(window.get());
    // The new window has had none of SetUp's preparation, so the timer is stopped and the tree
    // factory set again.
    window->TimerStart->stop();
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->SetProjectTreeFactory([this](QWidget* page) { return std::make_unique<RecordedTree>(treeCalls, page); });
    // Does by hand what the stopped timer would have started: reads the set from the settings,
    // finds the project there and opens it.
    window->OpenFilesFromTXLast(*window->Config());
    ASSERT_TRUE(window->ProjectOpen());
    // Both documents return from the project's set, b included, although the project listed only a
    // at first.
    EXPECT_EQ(Pages(), Sorted({a, b}));
}

TEST_F(Projects, ProjectFromAServerIsSentBackBeforeItClosesAndStaysOpenWhenThatFails)
{
    const QString url = QStringLiteral("ftp://anna@serwer.example/www/sklep.tx3");
    const QString copy = Project(Folders().tempFolder, {{ProjectKey::HomeFile, QStringLiteral("index.php")}}, {},
                                 QStringLiteral("0~sklep.tx3"));
    // The recorder gives this path as the downloaded file, so the project is read from the copy
    // while its address stays the one asked for.
    ftp->downloadCopy = copy;
    // A project has no document window to return. The download is answered within the call, so the
    // project is open on the next line.
    EXPECT_EQ(window->OtworzPlik(url), nullptr);
    ASSERT_TRUE(window->ProjectOpen());
    EXPECT_EQ(window->Projekt()->Value2(), url);
    // The home file is resolved against the address and not against the copy: the last part of
    // ".../www/sklep.tx3" gives way to "index.php".
    EXPECT_EQ(window->Projekt()->Value1(), QStringLiteral("ftp://anna@serwer.example/www/index.php"));
    EXPECT_EQ(treeCalls, (QStringList{"made", "LoadData " + copy})) << "its copy's folder is no place";
    // The address is recorded in both lists, never the path of the temporary copy.
    EXPECT_EQ(RecentRows(), (QList<RecentEntry>{{url, 2}, {url, 1}}));

    // A failed upload keeps the project open, its copy and its tree.
    ftpCalls.clear();
    asked.clear();
    window->acZamknijProjekt->Execute();
    EXPECT_EQ(ftpCalls, QStringList{"Upload " + url + " " + copy});
    ASSERT_TRUE(ftp->pendingUpload);
    EXPECT_TRUE(window->ProjectOpen()) << "nothing closes before the server answers";
    // The exchange empties the field before the answer is given. A later check that an upload is
    // pending then proves a new request, and one started from within the answer would not be
    // overwritten.
    std::exchange(ftp->pendingUpload, nullptr)(false);
    EXPECT_TRUE(window->ProjectOpen());
    EXPECT_TRUE(PageShown());
    EXPECT_EQ(Texts(), QStringList{"Nie udało się wysłać pliku projektu na serwer FTP. Projekt pozostaje otwarty."});
    // The copy holds the project's current state and is still the file the open project works on,
    // so it may go only after a successful upload.
    EXPECT_TRUE(QFileInfo::exists(copy));

    // The window's close waits for the upload; a failure asks, and No keeps the program.
    window->SetExitMode(TfGlowny::ExitClose);
    window->close();
    // close() has returned, but the window is still there: it waits for the answer to the upload.
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(ftp->pendingUpload);
    asked.clear();
    // OK is for the message that the upload failed, No for the question whether to close anyway.
    // No also has to leave the window able to close later, which the next step relies on.
    replies = {mrOk, mrNo};
    std::exchange(ftp->pendingUpload, nullptr)(false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ProjectOpen());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, QStringLiteral("Projekt nie został zamknięty. Zamknąć mimo to?"));

    // Sent: the project closes, its copy goes, and the settings' set names its address.
    window->close();
    ASSERT_TRUE(ftp->pendingUpload);
    // This answer finishes the whole closing: the project, then the window, without another call
    // to close().
    std::exchange(ftp->pendingUpload, nullptr)(true);
    EXPECT_FALSE(window->ProjectOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The set needs the address, since the copy that was open until now no longer exists.
    EXPECT_EQ(savedSet(*window->Config()), (QList<SavedDocument>{{url, 0}}));
}

TEST_F(Projects, PageToolbarReachesTheTreeAndTheServerWithoutAPassword)
{
    const QString folder = Folder(QStringLiteral("strona"));
    // The user and the folder are set but no host, so the project cannot be reached by FTP yet.
    const QString project = Project(folder, {{ProjectKey::FtpUsername, QStringLiteral("anna")},
                                             {ProjectKey::FtpDir, QStringLiteral("www")}});
    {
        // A file from before the secret store still holds the password.
        TLumConfig old(project, false);
        // Written past TProjectFile, straight into the store, and closed by the scope before the
        // window opens the project.
        old.SetValue(QStringLiteral("ftp"), QStringLiteral("password"), QStringLiteral("tajne"));
    }
    window->OtworzPlik(project);
    ASSERT_TRUE(window->ProjectOpen());
    auto* bar = window->pgProjekt->findChild<QToolBar*>(QStringLiteral("tbProjekt"));
    ASSERT_TRUE(bar);
    QStringList captions;
    for (QAction* a : bar->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Dodaj miejsce", "Odśwież", "Utwórz folder", "Połącz z FTP", "Synchronizuj",
                                     "Właściwości projektu"}));
    // No host: the two FTP buttons stay hidden; with one they show, unless FTP support is off.
    EXPECT_FALSE(window->mnPFTP->isVisible());
    window->ProjektFile()->SetValue(ProjectKey::FtpHost, QStringLiteral("serwer.example"));
    // Setting the value does not by itself promise new buttons; this call works them out again
    // from the project and from whether FTP is enabled.
    window->OdswiezOpcjeProjektu();
    EXPECT_TRUE(window->mnPFTP->isVisible());
    EXPECT_TRUE(window->mnPSynchronizacja->isVisible());
    ftp->enabled = false;
    window->OdswiezOpcjeProjektu();
    EXPECT_FALSE(window->mnPSynchronizacja->isVisible());
    ftp->enabled = true;
    window->OdswiezOpcjeProjektu();

    treeCalls.clear();
    // Triggers the buttons in their order on the bar and leaves out the properties, which would
    // open a window.
    for (QAction* a : bar->actions())
        if (a != window->acWlasciwosciProjektu->Action())
            a->trigger();
    EXPECT_EQ(treeCalls, (QStringList{"AddPlaceDialog", "RefreshAll", "CreateFolder"}));
    // Put together from the three values: "anna", "serwer.example" and "www" with a closing slash.
    // The local folder and the remote one go to the synchronization separately.
    const QString address = QStringLiteral("ftp://anna@serwer.example/www/");
    EXPECT_EQ(ftpCalls, (QStringList{"Connect " + address, "Synchronize " + address + " " + folder + " www"}));
    EXPECT_FALSE(ftpCalls.join(u' ').contains(QStringLiteral("tajne")));

    // The properties opener, once registered, opens its window and the buttons follow it.
    int shown = 0;
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfWlasciwosciProjektu"), [&](QWidget*) {
        ++shown;
        // Stands in for a user who clears the host in the properties window. The test does not
        // refresh the buttons itself afterwards, so the action has to do so once the opener
        // returns.
        window->ProjektFile()->SetValue(ProjectKey::FtpHost, QString());
    });
    window->ActionList->UpdateActions();
    ASSERT_TRUE(window->acWlasciwosciProjektu->Enabled());
    window->acWlasciwosciProjektu->Execute();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->mnPFTP->isVisible());

    // A new document is first saved beside the project while the open dialog was never sent
    // anywhere.
    window->acNowyDokument->Execute();
    auto* untitled = qobject_cast<TfOkno*>(window->ActiveOkno());
    ASSERT_TRUE(untitled);
    QString offered;
    // Notes the folder the dialog starts in and returns an empty name, so no file is chosen.
    untitled->RunSaveDialog = [&](QFileDialog& dialog) {
        offered = dialog.directory().absolutePath();
        return QString();
    };
    untitled->SaveAsFile(false);
    // The document has no path of its own to start from, so the project's folder is offered.
    EXPECT_EQ(offered, folder);
}

TEST_F(Projects, CompileTakesTheHomeFileWhicheverDocumentIsInFront)
{
    if (!Have("gcc"))
        GTEST_SKIP() << "gcc is not installed";
    const QString folder = Folder(QStringLiteral("program"));
    // The semicolon is left out on purpose: gcc has an error to report in this file and none in
    // inny.c, so a row naming main.c shows which of the two was compiled.
    const QString main = Write(QStringLiteral("main.c"), "int main(void) { return 0 }\n", folder);
    const QString other = Write(QStringLiteral("inny.c"), "int f(void) { return 1; }\n", folder);
    const QString project = Project(folder, {{ProjectKey::HomeFile, QStringLiteral("main.c")}});
    window->OtworzPlik(project);
    // The project does not set CompileHome at all, so an absent value counts as on.
    ASSERT_TRUE(window->ProjectCompilesHome());
    TfOkno* home = window->OtworzPlik(main);
    ASSERT_TRUE(home);
    window->SetActiveDocument(home);
    QApplication::processEvents();
    // The box offers the project's variants, chosen in the home file.
    const int gcc = window->Warianty->findText(QStringLiteral("gcc"));
    // findText gives -1 when the box does not offer the variant, and the steps below need a real
    // index.
    ASSERT_GE(gcc, 0);
    EXPECT_TRUE(window->Warianty->isEnabled());
    window->Warianty->setCurrentIndex(gcc);
    // Called by the test itself, so that the choice is taken over whether or not setting the index
    // alone would lead there.
    window->WariantyChange();
    // With the home file in front, a choice in the box becomes the project's own. The script in
    // ProjectRunTargetIsNamedAndTheBoxFollowsTheDocument shows the opposite case.
    EXPECT_EQ(window->ProjektWariant()->Wariant(), gcc);

    TfOkno* front = window->OtworzPlik(other);
    ASSERT_TRUE(front);
    window->SetActiveDocument(front);
    QApplication::processEvents();
    // Chosen with inny.c in front, so the target has to come from the project, together with the
    // variant chosen before.
    Choose("Kompiluj");
    const QList<QStringList> rows = Rows();
    ASSERT_FALSE(rows.isEmpty()) << Console().toStdString();
    EXPECT_EQ(rows[0][0], main);
}

}  // namespace

namespace {

// With a project that compiles its home file, compile and run take that file whatever is in
// front, and the status bar and the console say so; the variant box shows the document in
// front, and a choice there stays that document's.
TEST_F(Projects, ProjectRunTargetIsNamedAndTheBoxFollowsTheDocument)
{
    if (!Have("php") || !Have("python3"))
        GTEST_SKIP() << "php and python3 are needed";
    const QString folder = Folder(QStringLiteral("strona"));
    const QString home = Write(QStringLiteral("index.php"), "<?php\necho \"strona główna\\n\";\n", folder);
    const QString script = Write(QStringLiteral("skrypt.py"), "print('skrypt w przodzie')\n", folder);
    window->OtworzPlik(Project(folder, {{ProjectKey::HomeFile, QStringLiteral("index.php")}}));
    ASSERT_TRUE(window->ProjectCompilesHome());
    TfOkno* front = window->OtworzPlik(script);
    ASSERT_TRUE(front);
    window->SetActiveDocument(front);
    QApplication::processEvents();
    EXPECT_EQ(window->Warianty->currentText(), QStringLiteral("Python 3"));
    EXPECT_TRUE(window->Warianty->isEnabled());
    // Remembered before the box is touched, to show that a choice made for the script does not
    // reach the project.
    const int projectChoice = window->ProjektWariant()->Wariant();
    window->Warianty->setCurrentIndex(0);
    window->WariantyChange();
    EXPECT_EQ(window->ProjektWariant()->Wariant(), projectChoice);

    // A menu item, the line that names the target, and a line that only index.php can bring about:
    // its own output when run, PHP's report on its syntax when compiled.
    const struct {
        const char* item;
        QString told;
        QString printed;
    } cases[] = {
        {"Uruchom", QStringLiteral("Uruchamianie pliku projektu: ") + home, QStringLiteral("strona główna")},
        {"Kompiluj", QStringLiteral("Kompilacja pliku projektu: ") + home, QStringLiteral("No syntax errors detected in ") + home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The console has to start empty, since the check takes its first line to be the one that
        // names the target.
        window->KonsolaTextSource->Lines()->Clear();
        Choose(c.item);
        // Neither item may stop to ask anything, although the document in front is not the one
        // being used.
        EXPECT_TRUE(asked.empty()) << Texts().join(u'|').toStdString();
        EXPECT_EQ(window->StatusPanels[TfGlowny::PanelMessage]->text(), c.told);
        const QStringList console = window->KonsolaTextSource->Lines()->ToStringList();
        ASSERT_FALSE(console.isEmpty());
        EXPECT_EQ(console.front(), c.told);
        EXPECT_TRUE(console.contains(c.printed)) << console.join(u'|').toStdString();
        // The script prints this when run, so its absence shows that the document in front was not
        // started as well.
        EXPECT_FALSE(console.join(u'\n').contains(QStringLiteral("skrypt w przodzie")));
    }
}

TEST_F(Projects, ProjectRunTargetIsTheDocumentInFrontWhenTheHomeFileIsNotCompiled)
{
    if (!Have("python3"))
        GTEST_SKIP() << "python3 is needed";
    const QString folder = Folder(QStringLiteral("strona"));
    Write(QStringLiteral("index.php"), "<?php\necho \"strona główna\\n\";\n", folder);
    const QString script = Write(QStringLiteral("skrypt.py"), "print('skrypt w przodzie')\n", folder);
    // The home file is still named and exists; the "0" alone makes the document in front the
    // target.
    window->OtworzPlik(Project(folder, {{ProjectKey::HomeFile, QStringLiteral("index.php")},
                                        {ProjectKey::CompileHome, QStringLiteral("0")}}));
    ASSERT_TRUE(window->ProjectOpen());
    ASSERT_FALSE(window->ProjectCompilesHome());
    // Opens the script with its variant given by name, since the project supplies none here.
    ASSERT_TRUE(Open(script, QStringLiteral("Python 3")));
    Choose("Uruchom");
    EXPECT_TRUE(asked.empty()) << Texts().join(u'|').toStdString();
    // The opposite of the test above: the script's own output is there and the home file's is not.
    EXPECT_TRUE(Console().contains(QStringLiteral("skrypt w przodzie"))) << Console().toStdString();
    EXPECT_FALSE(Console().contains(QStringLiteral("strona główna")));
}

}  // namespace
