// The splash, the About box and the start window, on the recording hosts.

#include "platform/Action.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeAppServices.h"
#include "workspace/start/StartLink.h"
#include "workspace/start/TfAbout.h"
#include "workspace/start/TfStartForum.h"
#include "workspace/start/TfWizytowka.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The settings a window reads and writes, in memory; a write fails on demand.
class MemorySettings : public SettingsStore {
public:
    // Tests look in here directly, so they must use the form key() makes, such as
    // "program/startform".
    QHash<QString, QString> values;
    bool failWrites = false;

    QString GetValue(const QString& S, const QString& N, const QString& D) override
    {
        return values.value(key(S, N), D);
    }
    int GetValueInt(const QString& S, const QString& N, int D) override
    {
        // A missing, empty or non-numeric value fails the conversion and gives the default.
        bool ok = false;
        const int v = values.value(key(S, N)).toInt(&ok);
        return ok ? v : D;
    }
    bool GetValueBool(const QString& S, const QString& N, bool D) override
    {
        // The default applies only to a missing key. A stored value other than "1" reads as false,
        // even "true".
        return values.contains(key(S, N)) ? values.value(key(S, N)) == u"1" : D;
    }
    void SetValue(const QString& S, const QString& N, const QString& V) override
    {
        // Throws before the insert, so a failed write leaves the old value in place; the check box
        // test relies on that.
        if (failWrites)
            throw Exception(QStringLiteral("Dysk jest pełny."));
        values.insert(key(S, N), V);
    }
    // Both typed setters go through SetValue, so failWrites stops them as well.
    void SetValueInt(const QString& S, const QString& N, int V) override { SetValue(S, N, QString::number(V)); }
    void SetValueBool(const QString& S, const QString& N, bool V) override
    {
        SetValue(S, N, V ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QString& FileName() const override { return FName; }

private:
    // Section and name are lowered, so lookups ignore case.
    static QString key(const QString& S, const QString& N) { return S.toLower() + u'/' + N.toLower(); }
    QString FName;
};

// Every address handed to the desktop while it lives.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;
    OpenedUrls()
    {
        // Handlers belong to the whole process and are called by slot name, which is why this
        // class needs Q_OBJECT and "open" must stay a slot. Other schemes are not caught here.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        // Hands the schemes back, so later tests do not reach an object that is gone.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

// Sends a real press and release to the middle of the widget, so Qt's own rules apply, such as a
// disabled widget ignoring the mouse.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

}  // namespace

// ---- the splash ----

TEST(Splash, FadeStepsFollowTagAlphaAndTheStatusLine)
{
    // The fields before expected are SplashFade's arguments in order. The function is tested as
    // plain arithmetic, with no window or timer.
    struct Case {
        int tag;
        bool alphaBlend;
        int czas;
        int alpha;
        bool opisVisible;
        int opisBottom;
        SplashFadeStep expected;
    } cases[] = {
        {1, true, 0, 255, true, 40, {false, false, 255}},   // shown: nothing changes
        {2, false, 7, 255, true, 40, {true, false, 255}},   // no alpha blending: closes at once
        {2, true, 3, 255, true, 40, {false, true, 250}},    // every third tick the bar goes up
        {2, true, 4, 255, true, 40, {false, false, 250}},
        {2, true, 6, 200, false, 40, {false, false, 195}},  // a hidden status line stays
        {2, true, 9, 200, true, 0, {false, false, 195}},    // and one already above the top
        {2, true, 1, 11, true, 40, {false, false, 6}},
        {2, true, 2, 10, true, 40, {true, false, 5}},       // at 5 or below the splash closes
    };
    // In the fading rows each tick takes 5 from alpha, and the splash closes once the result is 5
    // or less: 11 becomes 6 and stays open, 10 becomes 5 and closes. The bar moves only when czas
    // divides by three, the status line is visible and its bottom is above 0.
    for (const Case& c : cases) {
        const SplashFadeStep s = SplashFade(c.tag, c.alphaBlend, c.czas, c.alpha, c.opisVisible, c.opisBottom);
        SCOPED_TRACE(c.czas);
        EXPECT_EQ(s.close, c.expected.close);
        EXPECT_EQ(s.moveUp, c.expected.moveUp);
        EXPECT_EQ(s.alpha, c.expected.alpha);
    }
}

TEST(Splash, AFadeClosesOnTheFiftiethTickAndClearsTheProgramsReference)
{
    QPointer<TfWizytowka> splash = new TfWizytowka(QStringLiteral("3.1.4"));
    splash->Timer1->stop();  // the test drives the ticks
    // Registers the splash as the program's current one, which is what FadeStartSplash looks for
    // and fWizytowka returns.
    SetWizytowka(splash);
    splash->SetAlphaBlend(true);
    splash->show();
    EXPECT_EQ(splash->Label1->text(), QStringLiteral("3.1.4"));
    EXPECT_EQ(splash->size(), QSize(519, 364));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    // Remembered before any tick, as the climb is measured from here.
    const int opisTop = splash->Opis->y();

    // Ticks before the fade only count.
    for (int i = 0; i < 5; ++i)
        splash->Timer1Timer();
    EXPECT_EQ(splash->Czas, 5);
    EXPECT_EQ(splash->AlphaBlendValue, 255);

    // Tag goes from 1, just shown, to 2, fading; only then do the ticks change anything but the
    // counter.
    FadeStartSplash(1);
    ASSERT_EQ(splash->Tag, 2);
    int ticks = 0;
    // The pointer is tested first, in case the splash is deleted during a tick. The limit of 100
    // ends the loop if the splash never closes.
    while (splash && splash->isVisible() && ticks < 100) {
        splash->Timer1Timer();
        ++ticks;
    }
    // Alpha starts at 255 and loses 5 a tick, so it reaches the closing value of 5 after 250 / 5 =
    // 50 ticks.
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(fWizytowka(), nullptr);
    // The 49 ticks before the closing one (Czas 5..53) hold 16 multiples of three: the bar
    // went up that many pixels.
    ASSERT_TRUE(splash);
    // The closing tick has Czas 54, also a multiple of three, but the expected 16 leaves it out:
    // the bar does not move as the splash closes.
    EXPECT_EQ(splash->Opis->y(), opisTop - 16);
    // No event loop runs here, so the pending deletion has to be delivered by hand. The null
    // pointer afterwards shows that the splash deletes itself once closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    // The start timer's later ticks find no splash.
    FadeStartSplash(12);
}

TEST(Splash, AClickFadesWithWindowOpacityElseClosesAtOnce)
{
    // Both passes turn alpha blending on, so the different outcome comes from LayeredWindows
    // alone.
    for (const bool layered : {true, false}) {
        SCOPED_TRACE(layered);
        QPointer<TfWizytowka> splash = new TfWizytowka(QString{});
        splash->Timer1->stop();
        splash->LayeredWindows = layered;
        splash->SetAlphaBlend(true);
        SetWizytowka(splash);
        splash->show();
        // An empty version string is shown as this default.
        EXPECT_EQ(splash->Label1->text(), QStringLiteral("3.0.0.0"));
        click(splash);
        if (layered) {
            EXPECT_EQ(splash->Tag, 2);
            EXPECT_TRUE(splash->isVisible());
            // One tick takes alpha from 255 to 250. The same value after the second click shows
            // that the fade did not start over.
            splash->Timer1Timer();
            // A click while fading neither restarts nor stops the fade.
            click(splash);
            EXPECT_EQ(splash->Tag, 2);
            EXPECT_EQ(splash->AlphaBlendValue, 250);
            // The fade is cut short here, so that both passes end with a closed splash and share
            // the deletion check below.
            splash->close();
        } else {
            EXPECT_FALSE(splash->isVisible());
            EXPECT_EQ(fWizytowka(), nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
    }
}

TEST(Splash, TheGuardFadesASplashTheStartNeverFaded)
{
    // FadeStartSplash is not called in this test, so only the guard timer can start the fade.
    QPointer<TfWizytowka> splash = new TfWizytowka(QString{});
    splash->Timer1->stop();
    splash->show();
    EXPECT_FALSE(splash->TimerZapas->isActive());
    // Showing the main window arms the guard, not showing the splash.
    splash->MainWindowShown();
    EXPECT_TRUE(splash->TimerZapas->isActive());
    EXPECT_EQ(splash->TimerZapas->interval(), 10000);
    EXPECT_EQ(splash->Tag, 1);
    // The handler is called directly to avoid waiting the 10 seconds.
    splash->TimerZapasTimer();
    EXPECT_EQ(splash->Tag, 2);
    // The splash was never closed, so nothing else deletes it.
    delete splash;
}

// ---- the About box ----

TEST(AboutBox, TheLicencePageIsThereOnlyWithItsFile)
{
    FakeAppServices app;
    QTemporaryDir dir;
    const QString licence = dir.filePath(QStringLiteral("Licencja.txt"));
    QFile f(licence);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Licencja: zażółć gęślą jaźń\n");
    // Closed before the box is built, so the text is on disk when it is read. The Polish letters
    // would come out garbled if the page read it in the wrong encoding.
    f.close();

    TfAbout with(QStringLiteral("3.1.4.159"), licence);
    // The licence is the third page and comes last, so leaving it out does not shift the other
    // two.
    ASSERT_EQ(with.PageControl1->count(), 3);
    EXPECT_EQ(with.PageControl1->currentIndex(), 0);
    EXPECT_EQ(with.PageControl1->tabText(2), QStringLiteral("&Licencja"));
    EXPECT_EQ(with.mLicencja->toPlainText(), QStringLiteral("Licencja: zażółć gęślą jaźń\n"));
    EXPECT_TRUE(with.mLicencja->isReadOnly());
    EXPECT_EQ(with.Label2->text(), QStringLiteral("3.1.4.159"));

    // Three ways to have no licence: a name that does not exist, a path that exists but is a
    // directory, and an empty path.
    for (const QString& missing : {dir.filePath(QStringLiteral("brak.txt")), dir.path(), QString()}) {
        TfAbout without(QStringLiteral("3.1.4.159"), missing);
        EXPECT_EQ(without.PageControl1->count(), 2) << qPrintable(missing);
        // The page pointer stays null without the file, so code that uses it has to check first.
        EXPECT_EQ(without.tsLicencja, nullptr);
        EXPECT_EQ(without.PageControl1->tabText(0), QStringLiteral("&Taldrix"));
        EXPECT_EQ(without.PageControl1->tabText(1), QStringLiteral("&Komponenty"));
    }
}

TEST(AboutBox, RowsAndLogoOpenTheirHomePages)
{
    FakeAppServices app;
    OpenedUrls opened;
    TfAbout box(QStringLiteral("3.1.4.159"), QString());
    ASSERT_GE(box.Lista->topLevelItemCount(), 5);
    EXPECT_EQ(box.Lista->headerItem()->text(3), QStringLiteral("Strona domowa"));
    QTreeWidgetItem* row = box.Lista->topLevelItem(1);
    // The signal is emitted directly. It reports column 0, yet the address opened is the one in
    // column 3, so a double click anywhere in the row will do.
    Q_EMIT box.Lista->itemDoubleClicked(row, 0);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl(row->text(3)));
    box.show();
    QTest::mouseClick(box.imgLogo, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[1], QUrl(TfAbout::MakerSite()));
}

TEST(AboutBox, OnlyHarmlessAddressesReachTheDesktop)
{
    OpenedUrls opened;
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("a.txt"));
    // The temporary QFile creates an empty file and closes it at once, without execute permission.
    QFile(text).open(QIODevice::WriteOnly);
    const QString program = dir.filePath(QStringLiteral("run.sh"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    // The execute permission is what sets this file apart from the text file above, along with its
    // script content.
    script.setPermissions(script.permissions() | QFile::ExeUser);
    const struct {
        QString address;
        bool opens;
    } cases[] = {
        {QStringLiteral("https://www.sqlite.org/"), true},
        {text, true},
        {program, false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QString(), false},
    };
    // The return value tells whether the address was passed on. For "javascript:" it is the main
    // evidence, as OpenedUrls does not listen to that scheme.
    for (const auto& c : cases)
        EXPECT_EQ(OpenStartAddress(c.address), c.opens) << qPrintable(c.address);
    // Two of the five cases open, so the refused ones did not reach a handler either.
    EXPECT_EQ(opened.urls.size(), 2);
}

// ---- the start window ----

namespace {

// Everything a start window needs. Declare it before the window, so that the window is destroyed
// first while its host, settings and actions still exist.
struct StartRig {
    FakeAppServices app;
    FakeWorkspaceHost host;
    MemorySettings settings;
    QObject owner;  // the main window's actions
    QHash<QString, int> runs;

    // Code that asks the application services for settings gets the ones in memory.
    StartRig() { app.config = &settings; }

    // Makes a named action, owned by the rig and listed with the host. The tests call it before
    // building the window, and a link whose action is missing is shown disabled.
    TAction* action(const QString& name, bool enabled = true)
    {
        auto* a = new TAction(&owner);
        a->setObjectName(name);
        a->SetCaption(name);
        a->SetEnabled(enabled);
        // Captures the rig's address to count runs by name, so a rig must not be copied or moved
        // once it has actions.
        a->OnExecute = [this, name](TAction*) { ++runs[name]; };
        host.actions.insert(name, a);
        return a;
    }
};

// Only the vertical positions, which is enough to check order, spacing and number of links in one
// comparison.
QList<int> tops(const QList<StartLink*>& links)
{
    QList<int> result;
    for (const StartLink* l : links)
        result << l->y();
    return result;
}

}  // namespace

TEST(StartWindow, RecentFilesListOnlyExistingFilesAsPlainText)
{
    StartRig rig;
    QTemporaryDir dir;
    // Creates an empty file and returns its path; the window lists only files that exist.
    auto make = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString plain = make(QStringLiteral("index.html"));
    // Mark-up and a line break in a file name, to show that captions treat it as plain text.
    const QString marked = make(QStringLiteral("<b>gruby\nłamany.php"));
    const QString deleted = make(QStringLiteral("usuniety.css"));
    QFile::remove(deleted);
    const QString folder = dir.filePath(QStringLiteral("folder.txt"));
    // A directory with a name like a file's: it exists, but it must not be listed.
    QDir().mkdir(folder);
    rig.host.recentFiles = {plain, deleted, folder, marked};
    rig.action(QStringLiteral("acOtworzPlik"));

    TfStartForum window(rig.host, QStringLiteral("3.1"));
    const QList<StartLink*> links = window.Links(window.ps1);
    ASSERT_EQ(links.size(), 3);
    // Links are 20 pixels apart from 30 down. The open-file link follows after an extra gap of 10:
    // 30 + 2 * 20 + 10 = 80.
    EXPECT_EQ(tops(links), (QList<int>{30, 50, 80}));
    EXPECT_EQ(links[0]->Caption(), QStringLiteral("...index.html"));
    EXPECT_EQ(links[0]->Tag(), TfStartForum::RecentFile);
    // The caption is shortened, so the full path travels in the hint, and that is what a click
    // opens.
    EXPECT_EQ(links[0]->Hint(), plain);
    EXPECT_EQ(links[1]->Caption(), QStringLiteral("...<b>gruby\nłamany.php"));
    // The tooltip shows the name as it is, mark-up and all.
    EXPECT_TRUE(links[1]->toolTip().contains(QStringLiteral("&lt;b&gt;gruby\n")));
    EXPECT_EQ(links[2]->Caption(), QStringLiteral("Otwórz plik"));
    EXPECT_EQ(links[2]->Tag(), TfStartForum::OpenFile);
    EXPECT_TRUE(links[2]->isEnabled());
    for (const StartLink* l : links)
        EXPECT_EQ(l->x(), 10);
}

TEST(StartWindow, FiftyRecentFilesScrollInTheirColumn)
{
    StartRig rig;
    QTemporaryDir dir;
    for (int i = 0; i < 50; ++i) {
        const QString path = dir.filePath(QStringLiteral("plik%1.txt").arg(i));
        QFile(path).open(QIODevice::WriteOnly);
        rig.host.recentFiles << path;
    }
    TfStartForum window{rig.host, QString()};
    window.show();
    const QList<StartLink*> links = window.Links(window.ps1);
    // The 50 files and the open-file link below them.
    ASSERT_EQ(links.size(), 51);
    // The same rule as for two files: 30 + 1000 + 10 = 1040.
    EXPECT_EQ(links.last()->y(), 30 + 50 * 20 + 10);
    // The scrolled content has to reach below the last link, or the bar could not bring it fully
    // into view.
    EXPECT_GT(window.ps1->widget()->height(), links.last()->geometry().bottom());
    EXPECT_GT(window.ps1->verticalScrollBar()->maximum(), 0);
    // Without the main window's open action its link is offered disabled.
    EXPECT_FALSE(links.last()->isEnabled());
}

TEST(StartWindow, NewEntriesMakeGroupsClosedByBevels)
{
    using E = WorkspaceHost::NewMenuEntry;
    const QString sep = QStringLiteral("-");
    struct Bevel {
        int y;
        int width;
    };
    // A bevel lies 24 pixels below the top of its group's last link, and the next group starts 6
    // below the bevel: links at 30 and 50, bevel at 74, next link at 80. It is 120 wide when a
    // separator closed the group and 1 wide when the menu just ended. A separator with no links
    // before it in its group adds nothing.
    struct Case {
        const char* name;
        QList<E> entries;
        QList<int> linkTops;
        QList<Bevel> bevels;
    } cases[] = {
        {"two groups", {{"HTML", "/t/html.xml"}, {"PHP", "/t/php.xml"}, {sep, {}}, {"CSS", "/t/css.xml"}},
         {30, 50, 80}, {{74, 120}, {104, 1}}},
        {"leading separator", {{sep, {}}, {"HTML", "/t/html.xml"}}, {30}, {{54, 1}}},
        {"separators only", {{sep, {}}, {sep, {}}}, {}, {}},
        {"double separator", {{"A", "/a.xml"}, {sep, {}}, {sep, {}}, {"B", "/b.xml"}}, {30, 60}, {{54, 120}, {84, 1}}},
        {"closed group at the end", {{"A", "/a.xml"}, {sep, {}}}, {30}, {{54, 120}}},
        {"empty menu", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRig rig;
        rig.host.newEntries = c.entries;
        TfStartForum window{rig.host, QString()};
        const QList<StartLink*> links = window.Links(window.ps2);
        EXPECT_EQ(tops(links), c.linkTops);
        for (const StartLink* l : links)
            EXPECT_EQ(l->Tag(), TfStartForum::NewFromMenu);
        const QList<QFrame*> bevels = window.Bevels();
        // Must be an ASSERT, since the loop below indexes the expected list by the number of
        // bevels found.
        ASSERT_EQ(bevels.size(), c.bevels.size());
        for (qsizetype i = 0; i < bevels.size(); ++i) {
            EXPECT_EQ(bevels[i]->x(), 10);
            EXPECT_EQ(bevels[i]->y(), c.bevels[i].y);
            EXPECT_EQ(bevels[i]->width(), c.bevels[i].width);
        }
    }
}

TEST(StartWindow, EachLinkHidesTheWindowRunsItsTagAndCloses)
{
    QTemporaryDir dir;
    const QString recent = dir.filePath(QStringLiteral("ostatni.txt"));
    // The file has to exist, or the recent link would not be listed and index 0 would be the
    // open-file link.
    QFile(recent).open(QIODevice::WriteOnly);
    enum Column { Recent, New, Other, Web };
    struct Case {
        const char* name;
        Column column;
        int index;
    } cases[] = {
        {"recent file", Recent, 0}, {"open file", Recent, 1},   {"template", New, 0},
        {"plain document", New, 1}, {"new project", Other, 0}, {"from template", Other, 1},
        {"web link", Web, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRig rig;
        OpenedUrls opened;
        rig.host.recentFiles = {recent};
        // The second entry has no template path, which makes it a plain new document.
        rig.host.newEntries = {{QStringLiteral("HTML"), QStringLiteral("/szablony/html.xml")},
                               {QStringLiteral("Dokument"), QString()}};
        for (const char* name : {"acOtworzPlik", "acNowyProjekt", "acNowyZSzablonu"})
            rig.action(QString::fromLatin1(name));
        TfStartForum window{rig.host, QString()};
        window.show();
        QWidget* column = c.column == Recent ? static_cast<QWidget*>(window.ps1)
                          : c.column == New  ? static_cast<QWidget*>(window.ps2)
                          : c.column == Other ? static_cast<QWidget*>(window.ps3)
                                              : window.WebStrip;
        // An index past the end gives a null pointer, which the ASSERT below catches.
        StartLink* link = window.Links(column).value(c.index);
        ASSERT_NE(link, nullptr);
        bool hiddenFirst = false;
        // Replaces the rig's handlers so that the window's visibility is noted at the moment the
        // action runs. Checking it after the click could not tell hiding first from hiding
        // afterwards.
        for (TAction* a : std::as_const(rig.host.actions))
            a->OnExecute = [&, a](TAction*) {
                hiddenFirst = !window.isVisible();
                ++rig.runs[a->objectName()];
            };
        window.LinkClick(link);
        EXPECT_FALSE(window.isVisible());
        // Following a link counts as accepting the dialog.
        EXPECT_EQ(window.result(), QDialog::Accepted);
        switch (link->Tag()) {
        case TfStartForum::RecentFile:
            ASSERT_EQ(rig.host.made.size(), 1u);
            EXPECT_EQ(rig.host.made[0].fileName, recent);
            EXPECT_FALSE(rig.host.made[0].isTemplate);
            EXPECT_EQ(rig.host.made[0].place, 0);
            break;
        case TfStartForum::NewFromMenu:
            // The hint decides: with a template path the host opens that template, and without one
            // it makes a document with no file name. Each branch also checks that the other route
            // was not taken.
            if (link->Hint().isEmpty()) {
                ASSERT_EQ(rig.host.made.size(), 1u);
                EXPECT_TRUE(rig.host.made[0].fileName.isEmpty());
                EXPECT_TRUE(rig.host.openedTemplates.isEmpty());
            } else {
                EXPECT_EQ(rig.host.openedTemplates, QStringList{QStringLiteral("/szablony/html.xml")});
                EXPECT_TRUE(rig.host.made.empty());
            }
            break;
        case TfStartForum::WebLink:
            ASSERT_EQ(opened.urls.size(), 1);
            EXPECT_EQ(opened.urls[0], QUrl(link->Hint()));
            EXPECT_EQ(link->toolTip(), link->Hint());
            break;
        default: {
            // The remaining tags each run an action of the main window, so a new tag without its
            // own case would be tested as "acNowyZSzablonu".
            const QString name = link->Tag() == TfStartForum::OpenFile     ? QStringLiteral("acOtworzPlik")
                                 : link->Tag() == TfStartForum::NewProject ? QStringLiteral("acNowyProjekt")
                                                                           : QStringLiteral("acNowyZSzablonu");
            EXPECT_EQ(rig.runs.value(name), 1);
            // Just one name in the table means that no other action ran along with it.
            EXPECT_EQ(rig.runs.size(), 1);
            EXPECT_TRUE(hiddenFirst);
            break;
        }
        }
    }
}

TEST(StartWindow, LinksOfMissingOrDisabledActionsAreDisabled)
{
    // One action is registered but disabled and the other is not registered at all; both links
    // still appear in their places.
    StartRig rig;
    rig.action(QStringLiteral("acNowyZSzablonu"), false);
    TfStartForum window{rig.host, QString()};
    window.show();
    const QList<StartLink*> other = window.Links(window.ps3);
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(tops(other), (QList<int>{30, 50}));
    EXPECT_FALSE(other[0]->isEnabled());  // no new-project action at all
    EXPECT_FALSE(other[1]->isEnabled());
    // Qt does not deliver mouse clicks to a disabled widget, so the window stays open and no
    // action runs.
    click(other[1]);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(rig.runs.isEmpty());
}

TEST(StartWindow, TheCheckBoxFollowsAndStoresProgramStartForm)
{
    // The rig outlives both windows, so the second one reads what the first one stored.
    StartRig rig;
    {
        TfStartForum window{rig.host, QString()};
        window.show();
        EXPECT_TRUE(window.cbNiePokazuj->isChecked());  // default on
        EXPECT_EQ(window.cbNiePokazuj->text(), QStringLiteral("&Pokaż to okno przy następnym uruchomieniu"));
        window.cbNiePokazuj->setChecked(false);
        // Escape dismisses the dialog without accepting it, and the setting is stored all the
        // same.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(rig.settings.values.value(QStringLiteral("program/startform")), QStringLiteral("0"));
    {
        TfStartForum window{rig.host, QString()};
        window.show();
        EXPECT_FALSE(window.cbNiePokazuj->isChecked());
        window.cbNiePokazuj->setChecked(true);
        // Switched on only after the window has read its settings, so the write on closing is the
        // one that fails. The error must end in a message and not leave close() as an exception.
        rig.settings.failWrites = true;
        window.close();
    }
    // A store that cannot write says so instead of pretending.
    ASSERT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.app.messages[0].kind, QStringLiteral("error"));
    // The box was ticked, but the failed write left the earlier "0" in the store.
    EXPECT_EQ(rig.settings.values.value(QStringLiteral("program/startform")), QStringLiteral("0"));
}

#include "StartWindowsTest.moc"
