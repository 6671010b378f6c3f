// The add-on highlighter's scheduling and the hyperlink rules, on a headless editor core.
// The scan timer is driven by hand (TimerTick); opened addresses are caught by URL
// handlers, so nothing reaches the desktop.

#include "editing/highlight/ecHyperlinkHighlighter.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecZRegExpr.h"
#include "platform/Font.h"
#include "platform/testing/FakeAppServices.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Records every URL the desktop was asked to open, for the schemes it is registered for.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;

public Q_SLOTS:
    void Open(const QUrl& url) { opened << url.toString(); }
};

struct Links {
    TSyntMemoCore editor;
    THyperlinkHighlighter hlt;

    explicit Links(const QString& text = {})
    {
        hlt.SetDocumentWindowRules();
        editor.SetText(text);
        hlt.SetEditor(&editor);
    }
    // Runs the pass the timer would start.
    void Tick() { hlt.TimerTick(); }
    QStringList Found() const
    {
        QStringList out;
        const QString& text = editor.Lines()->GetTextStr();
        for (int i = 0; i < hlt.Ranges().Count(); ++i)
            out << text.mid(hlt.Ranges()[i]->StartPos(), hlt.Ranges()[i]->Size());
        return out;
    }
    void Type(const QString& s, int pos)
    {
        for (int i = 0; i < s.size(); ++i)
            editor.Lines()->InsertTxt(s.mid(i, 1), pos + i);
    }
    // The caret on an offset, as a click there leaves it.
    void CaretAt(int offset) { editor.SetCaretPos(editor.StrPosToCaretPos(TextPos(offset))); }
};

}  // namespace

TEST(Hyperlink, TypedAddressIsMarkedAfterTheTimerAndOpensWithTheRulePrefix)
{
    UrlCatcher catcher;
    Links l(u"see  now"_qs);
    l.Tick();
    l.Type(u"www.example.com"_qs, 4);
    // Each key restarts the 200 ms delay; nothing is marked before it runs out.
    EXPECT_TRUE(l.hlt.Timer()->isActive());
    EXPECT_EQ(l.hlt.Timer()->interval(), 200);
    EXPECT_TRUE(l.Found().isEmpty());
    l.Tick();
    EXPECT_FALSE(l.hlt.Timer()->isActive());
    ASSERT_EQ(l.Found(), QStringList{u"www.example.com"_qs});
    EXPECT_EQ(l.hlt.HltRangeAt(10), u"www.example.com"_qs);
    EXPECT_EQ(l.hlt.HltRangeBndAt(10), std::pair(4, 19));
    EXPECT_EQ(l.hlt.HltRangeBndAt(2), std::pair(0, 0));

    // Its style: blue and underlined, no background.
    TStyleEntries entries;
    EXPECT_EQ(l.hlt.GetStyleList(0, entries), 4);
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(l.hlt.GetStyleList(4, entries), 19);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items(0)->Style()->Font()->Color(), clBlue);
    EXPECT_TRUE(entries.Items(0)->Style()->Font()->Style().testFlag(fsUnderline));
    EXPECT_EQ(entries.Items(0)->Style()->BgColor(), clNone);
    EXPECT_EQ(l.hlt.GetStyleList(19, entries), -1);

    // A plain click only moves the caret; Ctrl+click tells OnExecute and opens.
    QStringList told;
    l.hlt.OnExecute = [&](THyperlinkHighlighter*, THyperlinkRange* r, bool& handled) {
        EXPECT_FALSE(handled);
        told << r->FShellCommand;
    };
    l.CaretAt(8);
    EXPECT_FALSE(l.hlt.MouseDownHook(Qt::LeftButton, Qt::NoModifier, 0, 0));
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_TRUE(l.hlt.MouseDownHook(Qt::LeftButton, Qt::ControlModifier, 0, 0));
    EXPECT_EQ(told, QStringList{u"http://www.example.com"_qs});
    EXPECT_EQ(catcher.opened, QStringList{u"http://www.example.com"_qs});
    // Off a link Ctrl+click falls through to the editor.
    l.CaretAt(1);
    EXPECT_FALSE(l.hlt.MouseDownHook(Qt::LeftButton, Qt::ControlModifier, 0, 0));
}

TEST(Hyperlink, StandardAndDocumentRulesFindTheirAddresses)
{
    struct Case {
        QString text;
        QString link;
        QString command;
    };
    const Case cases[] = {
        {u"x https://example.org/a/b.html?q=1&r=2#top y"_qs, u"https://example.org/a/b.html?q=1&r=2#top"_qs,
         u"https://example.org/a/b.html?q=1&r=2#top"_qs},
        {u"x ftp://files.example.org:21/pub y"_qs, u"ftp://files.example.org:21/pub"_qs,
         u"ftp://files.example.org:21/pub"_qs},
        {u"x WWW.Example.PL y"_qs, u"WWW.Example.PL"_qs, u"http://WWW.Example.PL"_qs},
        {u"x mailto: ala@kot.com.pl y"_qs, u"mailto: ala@kot.com.pl"_qs, u"mailto: ala@kot.com.pl"_qs},
        {u"x jan.nowak@example.com, y"_qs, u"jan.nowak@example.com"_qs, u"mailto:jan.nowak@example.com"_qs},
    };
    for (bool standard : {false, true}) {
        for (const Case& c : cases) {
            TSyntMemoCore editor;
            THyperlinkHighlighter hlt;
            if (standard)
                hlt.AddStandardRules();
            else
                hlt.SetDocumentWindowRules();
            ASSERT_EQ(hlt.Rules()->Count(), 4);
            editor.SetText(c.text);
            hlt.SetEditor(&editor);
            hlt.Analyze(false);
            ASSERT_EQ(hlt.Ranges().Count(), 1) << c.text.toStdString() << " standard " << standard;
            auto* r = dynamic_cast<THyperlinkRange*>(hlt.Ranges()[0]);
            ASSERT_TRUE(r);
            EXPECT_EQ(c.text.mid(r->StartPos(), r->Size()), c.link);
            EXPECT_EQ(r->FShellCommand, c.command);
        }
    }
}

TEST(Hyperlink, OnlyAddressesAndNonProgramFilesReachTheDesktop)
{
    UrlCatcher catcher;
    QTemporaryDir dir;
    const QString program = dir.filePath(u"run.sh"_qs);
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString note = dir.filePath(u"note.txt"_qs);
    QFile n(note);
    ASSERT_TRUE(n.open(QIODevice::WriteOnly));
    n.close();

    // A rule that hands any file: link and any command-like word to the shell.
    Links l(u"file://"_qs + program + u" file://"_qs + note + u" calc.exe"_qs);
    l.hlt.Rules()->Clear();
    THyperlinkRule* rule = l.hlt.Rules()->Add();
    rule->SetExpression(uR"(file:\S+|calc\.exe)"_qs);
    rule->SetShellCommand(u"\\0"_qs);
    l.hlt.Analyze(false);
    ASSERT_EQ(l.hlt.Ranges().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* r = dynamic_cast<THyperlinkRange*>(l.hlt.Ranges()[i]);
        // The rule has a command, so the click is taken, whether or not anything opened.
        EXPECT_TRUE(l.hlt.OpenRange(r));
    }
    EXPECT_EQ(catcher.opened, QStringList{QUrl::fromLocalFile(note).toString()});

    // Without a command nothing opens and the click falls through.
    rule->SetShellCommand(QString());
    l.hlt.Analyze(false);
    l.CaretAt(3);
    EXPECT_FALSE(l.hlt.HandleMouseDown(Qt::LeftButton, Qt::ControlModifier, 0, 0));
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST(Hyperlink, AddressesAroundAStepBoundaryAreBothFound)
{
    // One address ends exactly at offset 200 (the first step's end), the next starts
    // right after the blank behind it; a third runs across the second step's end.
    QString text = QString(185, u' ') + u"www.example.plx"_qs + u' ' + u"www.second.pl"_qs;
    text += QString(390 - text.size(), u' ') + u"www.across.pl"_qs;
    Links l(text);
    l.Tick();
    EXPECT_EQ(l.Found(), (QStringList{u"www.example.plx"_qs, u"www.second.pl"_qs, u"www.across.pl"_qs}));
    EXPECT_EQ(l.hlt.Ranges()[0]->EndPos(), 200);
    EXPECT_EQ(l.hlt.Ranges()[1]->StartPos(), 201);
    EXPECT_EQ(l.hlt.Ranges()[2]->EndPos(), 403);
}

TEST(Hyperlink, AnEditInsideALinkScansTheWholeLinkAgain)
{
    Links l(u"one www.abc.pl two"_qs);
    l.Tick();
    ASSERT_EQ(l.Found(), QStringList{u"www.abc.pl"_qs});
    l.Type(u"d"_qs, 11);  // www.abcd.pl
    EXPECT_TRUE(l.Found().isEmpty());  // the edited link is dropped at once
    l.Tick();
    EXPECT_EQ(l.Found(), QStringList{u"www.abcd.pl"_qs});
    // Text before the link moves the range with it.
    l.editor.Lines()->InsertTxt(u"zero "_qs, 0);
    l.Tick();
    EXPECT_EQ(l.Found(), QStringList{u"www.abcd.pl"_qs});
    EXPECT_EQ(l.hlt.Ranges()[0]->StartPos(), 9);
}

TEST(Hyperlink, ADeletionDuringAPassDoesNotSkipTheTextItPullsBack)
{
    // The first step has scanned up to offset 200 when 60 characters before it go: the
    // link that moved from behind the scan point to before it must still be found.
    QString text = QString(210, u' ') + u"www.pulled.pl"_qs + QString(100, u' ');
    Links l(text);
    l.hlt.SetPumpInterval(0);  // the application works after every step
    QTimer::singleShot(0, [&] { l.editor.Lines()->DeleteTxt(100, 60); });
    l.hlt.Analyze(true);
    EXPECT_EQ(l.Found(), QStringList{u"www.pulled.pl"_qs});
    EXPECT_EQ(l.hlt.Ranges()[0]->StartPos(), 150);
}

TEST(Hyperlink, ActiveHighlightingAndRuleChanges)
{
    Links l(u"a www.one.pl b ala@kot.pl"_qs);
    l.Tick();
    ASSERT_EQ(l.Found().size(), 2);

    l.hlt.SetActive(false);
    EXPECT_EQ(l.hlt.Ranges().Count(), 0);
    l.hlt.Analyze(false);  // inactive: does nothing
    EXPECT_EQ(l.hlt.Ranges().Count(), 0);
    l.hlt.SetActive(true);
    EXPECT_TRUE(l.hlt.Timer()->isActive());
    l.Tick();
    EXPECT_EQ(l.Found().size(), 2);

    // Not drawn, still found: Ctrl+click keeps working.
    l.hlt.SetHighlighting(false);
    TStyleEntries entries;
    EXPECT_EQ(l.hlt.GetStyleList(2, entries), -1);
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_TRUE(l.hlt.HltRangeObjAt(3));
    l.hlt.SetHighlighting(true);

    // Any change of a rule drops the marks; a disabled rule finds nothing.
    l.hlt.Rules()->Items(3)->SetEnabled(false);
    EXPECT_EQ(l.hlt.Ranges().Count(), 0);
    l.Tick();
    EXPECT_EQ(l.Found(), QStringList{u"www.one.pl"_qs});
}

TEST(Hyperlink, StyleIndexPicksASharedStyleWhenThereIsOne)
{
    TSyntStyles styles;
    styles.Styles()->Add()->SetBgColor(clYellow);
    Links l(u"www.a.pl www.b.pl"_qs);
    l.hlt.Rules()->Items(1)->SetStyleIndex(0);
    l.Tick();
    TStyleEntries entries;
    l.hlt.GetStyleList(0, entries);  // no Styles set: the own style
    l.hlt.SetStyles(&styles);
    l.hlt.GetStyleList(9, entries);
    l.hlt.Rules()->Items(1)->SetStyleIndex(5);  // beyond the collection
    l.Tick();
    l.hlt.GetStyleList(0, entries);
    ASSERT_EQ(entries.Count(), 3);
    EXPECT_EQ(entries.Items(0)->Style(), l.hlt.Style());
    EXPECT_EQ(entries.Items(1)->Style(), styles.Styles()->Items(0));
    EXPECT_EQ(entries.Items(2)->Style(), l.hlt.Style());
}

TEST(Hyperlink, HandCursorOnlyWithCtrlOverALinkBeforeTheLineEnd)
{
    Links l(u"go www.kot.pl\r\nnext"_qs);
    l.Tick();
    struct Case {
        TCaretPos pos;
        Qt::KeyboardModifiers shift;
        Qt::CursorShape expected;
    };
    const Case cases[] = {
        {{5, 0}, Qt::ControlModifier, Qt::PointingHandCursor},
        {{5, 0}, Qt::NoModifier, Qt::IBeamCursor},
        {{1, 0}, Qt::ControlModifier, Qt::IBeamCursor},
        {{20, 0}, Qt::ControlModifier, Qt::IBeamCursor},  // past the end of the line
        {{0, 5}, Qt::ControlModifier, Qt::IBeamCursor},   // no such line
    };
    for (const Case& c : cases) {
        Qt::CursorShape cursor = Qt::IBeamCursor;
        l.hlt.CursorAtCaret(c.pos, c.shift, cursor);
        EXPECT_EQ(cursor, c.expected) << c.pos.X << "," << c.pos.Y;
    }
}

TEST(Hyperlink, BadExpressionsAndHugeLinks)
{
    FakeAppServices app;
    Links l(u"www.a.pl (x"_qs);
    l.hlt.Rules()->Clear();
    THyperlinkRule* bad = l.hlt.Rules()->Add();
    bad->SetExpression(u"(x"_qs);
    bad->SetShellCommand(u"\\0"_qs);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, u"error"_qs);
    l.hlt.Analyze(false);
    EXPECT_EQ(l.hlt.Ranges().Count(), 0);

    // A link of 100 000 characters is one range.
    const QString huge = u"www.example.pl/"_qs + QString(100000 - 15, u'a');
    Links big(u"x "_qs + huge + u" y"_qs);
    big.hlt.Analyze(false);
    EXPECT_EQ(big.Found(), QStringList{huge});
}

TEST(Hyperlink, DestroyedDuringAPassStopsWithoutTouchingIt)
{
    TSyntMemoCore editor;
    editor.SetText(QString(5000, u'w'));
    auto* hlt = new THyperlinkHighlighter;
    hlt->SetDocumentWindowRules();
    hlt->SetEditor(&editor);
    hlt->SetPumpInterval(0);
    QTimer::singleShot(0, [&] { delete hlt; });
    hlt->Analyze(true);  // returns once the pump reports it gone
    EXPECT_EQ(editor.ClientCount(), 0);
}

TEST(Hyperlink, ABackgroundPassLetsTheApplicationWorkOnlyOnceItsIntervalHasPassed)
{
    // Steps of 200 characters over 20 000: a pass that paused after each one spent more on
    // the pauses than on the scan.
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += u"www.a"_qs + QString::number(i % 10) + u".pl "_qs + QString(10, u'x') + u' ';
    Links l(text);
    l.hlt.Timer()->stop();
    int worked = 0;
    QTimer::singleShot(0, [&] { ++worked; });
    l.hlt.SetPumpInterval(3'600'000);
    l.hlt.Analyze(true);
    EXPECT_EQ(worked, 0);
    EXPECT_EQ(l.hlt.Ranges().Count(), 1000);

    l.hlt.SetPumpInterval(0);
    l.hlt.Clear();
    l.hlt.Analyze(true);
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(l.hlt.Ranges().Count(), 1000);
}

TEST(Hyperlink, TheEditorPaintsTheLinksOnlyWhileTheHighlighterIsListed)
{
    TSyntMemoCore editor;
    editor.SetText(u"a www.one.pl b"_qs);
    auto styleCount = [&] {
        TStyleEntries entries;
        editor.GetStyleList(4, entries, 0, false);
        return entries.Count();
    };
    const int plain = styleCount();
    auto hlt = std::make_unique<THyperlinkHighlighter>();
    hlt->SetDocumentWindowRules();
    hlt->SetEditor(&editor);
    hlt->Analyze(false);
    ASSERT_EQ(hlt->Ranges().Count(), 1);
    EXPECT_EQ(styleCount(), plain + 1);
    // Gone without a word to the editor but its destruction: its styles go with it.
    hlt.reset();
    EXPECT_EQ(styleCount(), plain);
    THyperlinkHighlighter again;
    again.SetDocumentWindowRules();
    again.SetEditor(&editor);
    again.Analyze(false);
    EXPECT_EQ(styleCount(), plain + 1);
    again.SetEditor(nullptr);
    EXPECT_EQ(styleCount(), plain);
}

TEST(Hyperlink, ForgetsAnEditorThatGoes)
{
    THyperlinkHighlighter hlt;
    hlt.SetDocumentWindowRules();
    {
        TSyntMemoCore editor;
        editor.SetText(u"www.a.pl"_qs);
        hlt.SetEditor(&editor);
        hlt.Analyze(false);
        EXPECT_EQ(hlt.Ranges().Count(), 1);
    }
    EXPECT_EQ(hlt.Editor(), nullptr);
    EXPECT_EQ(hlt.Ranges().Count(), 0);
    hlt.Analyze(false);
}

#include "HyperlinkHighlighterTest.moc"
