// The update answer's notices carried out by the running window's start timer, and the
// message window they and the scripts open, over a recording web view.

#include "app/GlownyUpdate.h"
#include "app/tests/QuietStart.h"
#include "app/tests/StartRig.h"
#include "app/update/TfKomunikat.h"
#include "app/update/UpdateCheck.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "platform/NetworkState.h"
#include "platform/testing/FakeWebView.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Sixty-four times the letter b. The same text closes the get line and the offer line below, so
// both tests put one value in that field.
const QString kHash = QString(64, QLatin1Char('b'));

struct UpdateWindowsRig : StartRig {
    // The base SetUp comes first because QuietStart needs its window, and the fake view is
    // registered before a test can open a message window.
    void SetUp() override
    {
        StartRig::SetUp();
        FakeWebView::Register();
        SetNetworkStateOverride(false);
        QuietStart(*window);
    }
    // Message windows still open go first, while their parent window and the fake view's maker are
    // there. findChildren returns its own list, so deleting the forms does not disturb the loop.
    // The maker and the network override are set outside the rig and are emptied here so that they
    // do not reach the next test.
    void TearDown() override
    {
        for (TfKomunikat* form : window->findChildren<TfKomunikat*>())
            delete form;
        RegisterWebViewMaker({});
        SetNetworkStateOverride({});
        StartRig::TearDown();
    }
    UpdateAnswerFile file() const { return UpdateAnswerFile(UpdateAnswerPath(Folders().dataFolder)); }
    // The assertion leaves only this helper when it fails; the calling test is marked as failed
    // but runs on.
    void answer(const QStringList& lines) { ASSERT_TRUE(file().Write(lines)); }
    QStringList left() const { return file().Read().value_or(QStringList{QStringLiteral("<none>")}); }
    // Calls the timer's handler by hand until its own counter reaches last, and stops the timer
    // after each call so that the event loop adds no ticks. The counter carries on between calls:
    // after tickTo(20), tickTo(39) makes 19 more.
    void tickTo(int last)
    {
        while (window->TimerStartTick < last) {
            window->TimerStartTimer();
            window->TimerStart->stop();
        }
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }
    // Null for none and also for more than one, so a non-null result proves that exactly one is
    // open.
    TfKomunikat* messageWindow() const
    {
        const auto forms = window->findChildren<TfKomunikat*>();
        return forms.size() == 1 ? forms.first() : nullptr;
    }
};

using UpdateNoticesInWindow = UpdateWindowsRig;
using MessageWindow = UpdateWindowsRig;

}  // namespace

// The get line still in the file at tick 20 holds both notices back. With it gone they do not come
// at once but at tick 40, in the file's order, and their lines leave the file.
TEST_F(UpdateNoticesInWindow, NoticesWaitForTheDownloadsThenComeTogether)
{
    answer({"get@https://h.example/a#a.zip#" + kHash, "show@Pierwsza#s", "show@Druga#s"});
    tickTo(20);
    EXPECT_TRUE(asked.empty());
    // The worker is done with its line.
    answer({"show@Pierwsza#s", "show@Druga#s"});
    tickTo(39);
    EXPECT_TRUE(asked.empty());
    tickTo(40);
    EXPECT_EQ(texts(), (QStringList{"Pierwsza", "Druga"}));
    EXPECT_TRUE(left().isEmpty());
}

// Both terminate lines are taken out, although a notice stands between them, and that notice is
// kept unshown for a later start.
TEST_F(UpdateNoticesInWindow, TerminateClosesTheWindowOnceTheOrdinaryWay)
{
    window->show();
    answer({"terminate@", "show@zostaje#x", "terminate@"});
    tickTo(20);
    // Lets a close that the tick only queued take effect before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(left(), QStringList{"show@zostaje#x"});
}

// In the offer's line the text comes first, with $ for a line break, then the heading, the address
// and the hash after the n. Yes opens the download window, the second entry in asked. The pass
// ends there, so the notice behind it stays in the file.
TEST_F(UpdateNoticesInWindow, AnAcceptedOfferOpensTheDownloadWindowAndEndsThePass)
{
    replies = {mrYes};
    answer({"show@Nowa$wersja#n#Aktualizacja#https://h.example/SetupTaldrix.exe#" + kHash, "show@Potem#s"});
    tickTo(20);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].heading, QStringLiteral("Aktualizacja"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Nowa\nwersja"));
    EXPECT_EQ(asked[1].heading, QStringLiteral("Pobieranie aktualizacji..."));
    EXPECT_EQ(left(), QStringList{"show@Potem#s"});
}

// Of the five lines only the first question and the last page have https addresses. The other
// three show nothing, yet their lines leave the file too.
TEST_F(UpdateNoticesInWindow, QuestionsAndPagesOnlyForHttpsAddresses)
{
    answer({"show@Otworzyć stronę?#d#Pytanie#https://h.example/", "show@Plik?#d#Pytanie#file:///etc/passwd",
            "showie@/etc/hostname", "showie@http://h.example/", "showie@https://h.example/p#300#200"});
    tickTo(20);
    EXPECT_EQ(texts(), QStringList{"Otworzyć stronę?"});
    TfKomunikat* form = messageWindow();
    ASSERT_TRUE(form);
    EXPECT_EQ(FakeWebView::Last()->Calls.value(0), QStringLiteral("Navigate https://h.example/p"));
    EXPECT_EQ(form->size(), QSize(300, 200));
    EXPECT_TRUE(left().isEmpty());
}

TEST_F(MessageWindow, AnAddressAloneGivesAModelessWindowThatItsPageCanClose)
{
    PokazKomunikat(*window, {QStringLiteral("https://h.example/p")});
    TfKomunikat* form = messageWindow();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Modal);
    EXPECT_EQ(form->size(), QSize(452, 387));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Komunikat"));
    FakeWebView* view = FakeWebView::Last();
    // The page's title takes the place of the default one.
    Q_EMIT view->TitleChanged(QStringLiteral("Strona usługi"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Strona usługi"));
    // The source is set before LoadFinished because the window looks for the closing mark when a
    // load ends. A page without the mark leaves it open.
    view->Source = QStringLiteral("<p>zwykła strona</p>");
    Q_EMIT view->LoadFinished(true);
    EXPECT_TRUE(form->isVisible());
    view->Source = QStringLiteral("<!-- #CloseWindow# --><p>koniec</p>");
    Q_EMIT view->LoadFinished(true);
    deleteLater();
    EXPECT_FALSE(messageWindow());
}

// After the address come width, height, a resizable border and modality. "abc" and "-5" fall back
// to 452 by 387, and "yes" does not count as "true", so the second window keeps a fixed size.
TEST_F(MessageWindow, FieldsGiveSizeBorderAndModality)
{
    // Values copied while the dialog is up, since the modal form no longer exists once
    // PokazKomunikat returns.
    struct Seen {
        QSize size;
        bool fixed = false;
        bool modal = false;
    };
    std::vector<Seen> seen;
    const auto runner = TfGlowny::SetDialogRunner([&seen](QDialog& d) {
        auto& form = dynamic_cast<TfKomunikat&>(d);
        seen.push_back({form.size(), form.minimumSize() == form.maximumSize(), form.Modal});
        return 0;
    });
    PokazKomunikat(*window, {"https://h.example/", "640", "480", "true", "true"});
    PokazKomunikat(*window, {"https://h.example/", "abc", "-5", "yes", "true"});
    // Put back before the assertions: one that fails returns at once, and the runner would keep a
    // reference to the local list.
    TfGlowny::SetDialogRunner(runner);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].size, QSize(640, 480));
    EXPECT_FALSE(seen[0].fixed);
    EXPECT_EQ(seen[1].size, QSize(452, 387));
    EXPECT_TRUE(seen[1].fixed);
    EXPECT_TRUE(seen[0].modal && seen[1].modal);
    // A modal window is freed by whoever showed it.
    EXPECT_FALSE(messageWindow());
}

// Empty sizes are allowed, and without a fifth field the window is modeless. The QPointer turns
// null when the closed form is really deleted.
TEST_F(MessageWindow, AnulujClosesTheWindowAndMarksIt)
{
    PokazKomunikat(*window, {"https://h.example/", "", "", "true"});
    QPointer<TfKomunikat> form = messageWindow();
    ASSERT_TRUE(form);
    EXPECT_NE(form->minimumSize(), form->maximumSize());
    form->btnAnuluj->click();
    EXPECT_EQ(form->Tag, 1);
    EXPECT_FALSE(form->isVisible());
    deleteLater();
    EXPECT_FALSE(form);
}

// A script may name a local file, which an update answer may not, but the file has to exist; a
// missing one and an http address open nothing.
TEST_F(MessageWindow, ShowIEWindowOfAScriptMayShowItsOwnLocalPage)
{
    const QString page = dir.filePath(QStringLiteral("strona.html"));
    write(page, "<p>wtyczka</p>");
    // The arguments are pasted in as Pascal source, so each call brings its own quotes.
    const auto run = [this](const QString& args) {
        window->PAS->SetSource(QStringLiteral("unit s;\nfunction main: string;\nbegin\n  ShowIEWindow(") + args +
                               QStringLiteral(");\nend;\nend."));
        window->PAS->Run();
    };
    run(QStringLiteral("'%1', '500'").arg(dir.filePath(QStringLiteral("brak.html"))));
    run(QStringLiteral("'http://h.example/'"));
    EXPECT_FALSE(messageWindow());
    run(QStringLiteral("'%1', '500'").arg(page));
    TfKomunikat* form = messageWindow();
    ASSERT_TRUE(form);
    EXPECT_EQ(FakeWebView::Last()->Url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(form->width(), 500);
}
