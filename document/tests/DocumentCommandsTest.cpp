// The document's commands by tag, its context menu and the commands for the element at the
// caret, in a shown window. In the texts "|" is the caret and ‹…› the selection.

#include "document/DocumentElement.h"
#include "document/Okno.h"
#include "document/tests/MarkedDocumentRig.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/CodePages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <sys/stat.h>

namespace {

class CommandsRig : public MarkedDocumentRig {
protected:
    TfOkno* document(const QString& Name, const QString& Text)
    {
        TfOkno* okno = MarkedDocumentRig::document(Name, Text);
        okno->Clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); };
        return okno;
    }

    // An item of the window's context menu, found by tag (data) or object name.
    static QAction* tagged(TfOkno* okno, int Tag)
    {
        for (QAction* a : okno->ContextMenu()->findChildren<QAction*>())
            if (!a->menu() && !a->isSeparator() && a->data().toInt() == Tag && a->parent() != okno->ToolsMenu)
                return a;
        return nullptr;
    }
    static void run(TfOkno* okno, int Tag)
    {
        QAction* a = tagged(okno, Tag);
        ASSERT_NE(a, nullptr) << Tag;
        okno->OknoRun(a);
    }
    // The visible top-level items of the context menu, by caption ("-" for a separator).
    static QStringList visibleTopLevel(TfOkno* okno)
    {
        QStringList out;
        for (QAction* a : okno->ContextMenu()->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

// ---- the dispatcher ----

TEST_F(CommandsRig, OknoRunEveryTag)
{
    struct Row {
        int tag;
        const char16_t* before;
        const char16_t* after;  // null: the text stays
        const char* slotAfter;  // slot 3 after the command; null: untouched
    };
    host->Slots[3] = QStringLiteral(" \t stare\r\n");
    static const Row rows[] = {
        {1053, u"x ‹abc› y", nullptr, "abc"},           // copy into slot 3
        {1063, u"x ‹abc› y", u"x  y", "abc"},           // cut into slot 3
        {1073, u"a|b", u"astareb", nullptr},            // paste without the blanks around
        {1073, u"a‹XY›b", u"astareb", nullptr},         // replacing the selection
        {2009, u"|", nullptr, nullptr},                 // lorem ipsum, checked below
        {2008, u"|", nullptr, nullptr},                 // GUID, checked below
        {0, u"a|b", u"a|b", nullptr},                   // no tag: nothing
        {9999, u"a|b", u"a|b", nullptr},                // unknown tag: nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        const QString saved = host->Slots[3];
        TfOkno* okno = document(QStringLiteral("a.txt"), QString::fromUtf16(row.before));
        if (row.tag == 0 || row.tag == 9999) {
            auto* plain = new QAction(okno);
            plain->setData(row.tag);
            okno->OknoRun(plain);
            okno->OknoRun(nullptr);
            EXPECT_EQ(text(okno), QStringLiteral("ab"));
        } else {
            run(okno, row.tag);
        }
        if (row.tag == 2009)
            EXPECT_TRUE(text(okno).startsWith(u"Lorem ipsum dolor sit amet,") && text(okno).endsWith(u"id est laborum."));
        else if (row.tag == 2008)
            EXPECT_TRUE(QRegularExpression(QStringLiteral(
                            "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                            .match(text(okno))
                            .hasMatch())
                << text(okno).toStdString();
        else if (row.after && row.tag != 0 && row.tag != 9999)
            EXPECT_EQ(text(okno), QString::fromUtf16(row.after));
        if (row.slotAfter)
            EXPECT_EQ(host->Slots[3], QString::fromUtf8(row.slotAfter));
        host->Slots[3] = saved;
        okno->close();
    }
    // Each slot command brings the slot buttons up to date.
    EXPECT_EQ(host->Calls(QStringLiteral("OdswiezSchowki")).size(), 4);

    TfOkno* okno = document(QStringLiteral("b.txt"), QStringLiteral("|"));
    run(okno, 2000);
    EXPECT_EQ(host->Calls(QStringLiteral("ShowSymbolTable")).size(), 1);
    // "Znak" opens the window's character picker.
    run(okno, 2010);
    EXPECT_TRUE(okno->Completion().CharPicker().Visible());
    okno->Completion().CharPicker().CloseUp(false);
    // The date items carry the texts of the last opening.
    okno->popupEdytorPopup(okno->ContextMenu());
    QStringList dates;
    for (int tag = 2001; tag <= 2005; ++tag) {
        okno->Edytor->Core()->SetText(QString());
        run(okno, tag);
        dates << text(okno);
    }
    EXPECT_EQ(dates, (QStringList{QStringLiteral("2024-03-05"), QStringLiteral("05-03-2024"),
                                  QStringLiteral("wtorek, 5 marca 2024"), QStringLiteral("2024-03-05 07:08:09"),
                                  QStringLiteral("07:08:09")}));
}

TEST_F(CommandsRig, OknoRunBookmarksAndSlotEdges)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("jeden\ndwa\n|trzy\n"));
    TSyntMemoCore* core = okno->Edytor->Core();
    // Shift+Ctrl+9 sets bookmark 9; Ctrl+9 elsewhere jumps back to it.
    QTest::keyClick(okno->Edytor, Qt::Key_9, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(core->GetBookmark(9), core->CaretStrPos());
    core->SetCaretStrPos(0);
    QTest::keyClick(okno->Edytor, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(core->CaretPos().Y, 2);

    // Alt+9 pastes slot 9, two lines with the break between them but none after.
    host->Slots[9] = QStringLiteral("a\r\nb\r\n");
    core->SetCaretStrPos(0);
    QTest::keyClick(okno->Edytor, Qt::Key_9, Qt::AltModifier);
    EXPECT_TRUE(text(okno).startsWith(QStringLiteral("a\r\nbjeden")) || text(okno).startsWith(QStringLiteral("a\nbjeden")))
        << text(okno).toStdString();

    // A slot of blanks inserts nothing; a slot of 1 MB goes in whole.
    const QString before = text(okno);
    host->Slots[4] = QStringLiteral(" \r\n\t ");
    run(okno, 1074);
    EXPECT_EQ(text(okno), before);
    host->Slots[5] = QString(1 << 20, u'x');
    run(okno, 1075);
    EXPECT_EQ(text(okno).size(), before.size() + (1 << 20));

    // Read-only text: cutting leaves the slot and the text as they are.
    okno->Edytor->Core()->SetText(QStringLiteral("chronione"));
    core->SetSelection(0, 4, true);
    core->SetReadOnly(true);
    host->Slots[6] = QStringLiteral("stary");
    run(okno, 1066);
    EXPECT_EQ(host->Slots[6], QStringLiteral("stary"));
    EXPECT_EQ(text(okno), QStringLiteral("chronione"));
}

TEST_F(CommandsRig, OknoRunInsertsChosenFiles)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("|"));
    QString answer;
    QStringList filtersSeen;
    okno->RunOpenDialog = [&](QFileDialog& d) {
        filtersSeen << d.nameFilters();
        return answer;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        const char16_t* inserted;
    };
    const QByteArray cp1250 = UnicodeToAnsiCP(u"żółw", 1250);
    const Row rows[] = {
        {"utf8.txt", QByteArray("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\nb"), u"zażółć\r\nb\r\n"},
        {"bom.txt", QByteArray("\xef\xbb\xbfx\r\ny\r\n"), u"x\r\ny\r\n"},
        {"utf16.txt", QByteArray("\xff\xfeG\0\xf3\0", 6), u"Gó\r\n"},
        {"ansi.txt", cp1250, u"żółw\r\n"},  // not UTF-8: the ANSI code page setting
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        okno->Edytor->Core()->SetText(QString());
        answer = file(QString::fromLatin1(row.name), row.bytes);
        run(okno, 2006);
        EXPECT_EQ(text(okno).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QString::fromUtf16(row.inserted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // 2007 inserts the path itself; a cancelled dialog inserts nothing.
    okno->Edytor->Core()->SetText(QString());
    run(okno, 2007);
    EXPECT_EQ(text(okno), answer);
    answer.clear();
    run(okno, 2006);
    EXPECT_EQ(text(okno), file(QStringLiteral("ansi.txt"), cp1250));
    // The dialog offers every file and gets its own filter back afterwards.
    EXPECT_EQ(filtersSeen.value(0), QStringLiteral("Wszystkie pliki (*)"));

    // A folder or a fifo is no file to read: a clear error, nothing inserted, no wait.
    okno->Edytor->Core()->SetText(QStringLiteral("x"));
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {dir.filePath(QStringLiteral("folder")), fifo}) {
        answer = path;
        app.messages.clear();
        run(okno, 2006);
        EXPECT_EQ(text(okno), QStringLiteral("x"));
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_TRUE(app.messages[0].body.contains(u"nie jest zwykłym plikiem")) << app.messages[0].body.toStdString();
    }
}

TEST_F(CommandsRig, OknoRunEditorHook)
{
    // Tab over a selection indents the lines instead of replacing them.
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("‹ab\ncd›\n"));
    QTest::keyClick(okno->Edytor, Qt::Key_Tab);
    EXPECT_TRUE(text(okno).contains(u"ab") && text(okno).contains(u"cd")) << text(okno).toStdString();
    EXPECT_NE(text(okno).left(2), QStringLiteral("ab"));
    // Without a selection Tab types as usual.
    TfOkno* plain = document(QStringLiteral("b.txt"), QStringLiteral("a|b"));
    QTest::keyClick(plain->Edytor, Qt::Key_Tab);
    EXPECT_NE(text(plain), QStringLiteral("ab"));
    EXPECT_TRUE(text(plain).startsWith(u'a') && text(plain).endsWith(u'b'));

    // A paste over the pending closing characters goes before them.
    TfOkno* html = document(QStringLiteral("c.html"), QStringLiteral("<p>|</p>"));
    ASSERT_TRUE(html->Assist().HasMarkedBlockStyle());
    html->LockAutoDeselelect = true;
    html->Assist().StartPending(3, 4);
    html->LockAutoDeselelect = false;
    ASSERT_TRUE(html->Assist().PendingState());
    // (The offscreen platform has no clipboard: the hook is asked as the editor asks it.)
    bool handled = false;
    html->EdytorExecuteCommand(html->Edytor->Core(), 303, nullptr, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(html->SelLength(), 0);
    EXPECT_EQ(html->CaretStrPos(), 3);
    html->Edytor->Core()->InsertText(QStringLiteral("X"));
    EXPECT_EQ(text(html), QStringLiteral("<p>X</p>"));
}

// ---- the context menu ----

TEST_F(CommandsRig, DocumentContextMenuOrderAndKeys)
{
    auto* copy = new QAction(QStringLiteral("Kopiuj"), &host->Window);
    auto* zamknij = new QAction(QStringLiteral("Zamknij"), &host->Window);
    host->Actions = {{QStringLiteral("ecCopy"), copy}, {QStringLiteral("acZamknij"), zamknij}};
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("slowo|"));
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_EQ(visibleTopLevel(okno),
              (QStringList{QStringLiteral("Włącz MultiReplace"), QStringLiteral("slowo"), QStringLiteral("-"),
                           QStringLiteral("Wstaw"), QStringLiteral("-"), QStringLiteral("Kopiuj"),
                           QStringLiteral("Usuń"), QStringLiteral("Schowki"), QStringLiteral("Zakładki"),
                           QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Narzędzia"),
                           QStringLiteral("Panel narzędzi"), QStringLiteral("Ustawienia"), QStringLiteral("-"),
                           QStringLiteral("Zamknij")}));
    // Ctrl+M runs the multi-replace command, also once its item is hidden.
    QTest::keyClick(okno->Edytor, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(okno->SystemAutoReplace());
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_FALSE(okno->mnMultiReplace->isVisible());
    okno->MultiSelection().ObszarStartValue = -1;
    okno->Edytor->Core()->SetSelection(0, 2, true);
    QTest::keyClick(okno->Edytor, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(okno->ObszarEnd(), 2);

    // The auto-highlight switch is stored for every window.
    okno->mnAutoSelect->trigger();
    EXPECT_FALSE(config->GetValueBool(QStringLiteral("Editor"), QStringLiteral("AutoSelect"), true));
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_FALSE(okno->mnAutoSelect->isChecked());
}

TEST_F(CommandsRig, AMenuNeverOpenedRunsItsKeysAndOpensFirstWithTheStatesInForce)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("jeden slowo|"));
    TSyntMemoCore* core = okno->Edytor->Core();
    // The keys run their items while the menu was never made, and make none.
    QTest::keyClick(okno->Edytor, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(core->GetBookmark(3), core->CaretStrPos());
    QTest::keyClick(okno->Edytor, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(okno->SystemAutoReplace());
    EXPECT_EQ(okno->popupMenu, nullptr);
    EXPECT_NE(okno->findChild<QAction*>(QStringLiteral("mnWstawGUID")), nullptr);

    okno->Edytor->SetWordWrap(true);
    QMenu* menu = okno->ContextMenu();
    menu->popup(QPoint(0, 0));
    EXPECT_FALSE(okno->mnMultiReplace->isVisible());
    EXPECT_TRUE(okno->mnZawijanieLinii->isChecked());
    EXPECT_TRUE(okno->mnElement->menuAction()->isVisible());
    EXPECT_EQ(okno->mnElement->title(), QStringLiteral("slowo"));
    // The items now belong to the menus they are shown in, and are still found by name.
    EXPECT_EQ(okno->mnElementSzukajTekstu->parent(), okno->mnElement);
    EXPECT_EQ(okno->findChild<QMenu*>(QStringLiteral("Wstaw1")), okno->Wstaw1);
    EXPECT_EQ(okno->ContextMenu(), menu);
    menu->hide();
}

TEST_F(CommandsRig, ASharedCommandGoneBeforeTheMenuIsMadeIsLeftOut)
{
    auto* copy = new QAction(QStringLiteral("Kopiuj"), &host->Window);
    host->Actions = {{QStringLiteral("ecCopy"), copy}};
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("jeden|"));
    delete copy;
    host->Actions.clear();
    // The key filter looks through the items, the menu is made from them.
    QTest::keyClick(okno->Edytor, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(okno->Edytor->Core()->GetBookmark(3), okno->Edytor->Core()->CaretStrPos());
    EXPECT_FALSE(visibleTopLevel(okno).contains(QStringLiteral("Kopiuj")));
    EXPECT_TRUE(visibleTopLevel(okno).contains(QStringLiteral("Usuń")));
}

TEST_F(CommandsRig, DocumentContextMenuElementItems)
{
    file(QStringLiteral("www/css/styl.css"), "a{}");
    TfOkno* okno = document(QStringLiteral("www/index.html"), QStringLiteral("<link href=\"css/styl.css|\">  x"));
    const QString folder = dir.filePath(QStringLiteral("www"));
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_TRUE(okno->mnElement->menuAction()->isVisible());
    EXPECT_EQ(okno->mnElement->title(), QStringLiteral("css/styl.css"));
    EXPECT_EQ(okno->mnElementOtworz->text(), QStringLiteral("Otwórz plik: ") + folder + QStringLiteral("/css/styl.css"));
    EXPECT_EQ(okno->mnElementUtworz->text(), QStringLiteral("Utwórz plik: ") + folder + QStringLiteral("/css/styl.css"));
    EXPECT_FALSE(okno->mnElementSzukajDeklaracji->isVisible());  // not PHP

    // A name that is not there: only "Utwórz plik".
    okno->Edytor->Core()->SetText(QStringLiteral("nowy.css"));
    okno->Edytor->Core()->SetCaretStrPos(3);
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_FALSE(okno->mnElementOtworz->isVisible());
    EXPECT_EQ(okno->mnElementUtworz->statusTip(), folder + QStringLiteral("/nowy.css"));

    // Caret on blanks: the items of the previous opening stay, the submenu hides.
    okno->Edytor->Core()->SetText(QStringLiteral("nowy.css   "));
    okno->Edytor->Core()->SetCaretStrPos(10);
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_FALSE(okno->mnElement->menuAction()->isVisible());
    EXPECT_EQ(okno->mnElementUtworz->statusTip(), folder + QStringLiteral("/nowy.css"));

    // Selections of 49 characters are the element; of 50, the word at the caret is.
    const QString s49(49, u'q'), s50(50, u'q');
    for (const QString& sel : {s49, s50}) {
        okno->Edytor->Core()->SetText(sel + QStringLiteral(" w"));
        okno->Edytor->Core()->SetCaretStrPos(int(sel.size()));
        okno->Edytor->Core()->SetSelection(0, int(sel.size()), true);
        okno->popupEdytorPopup(okno->ContextMenu());
        EXPECT_EQ(okno->mnElement->menuAction()->statusTip(), sel);
    }
    // The 50 characters are also the run of name characters at the caret.
    okno->Edytor->Core()->SetText(s50 + QStringLiteral(" w"));
    okno->Edytor->Core()->SetCaretStrPos(int(s50.size()) + 2);
    okno->Edytor->Core()->SetSelection(0, int(s50.size()) + 2, true);
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_EQ(okno->mnElement->menuAction()->statusTip(), QStringLiteral("w"));
}

// ---- the element ----

TEST(ElementCommands, ElementAtCaret)
{
    struct Row {
        const char16_t* text;  // "|" is the caret
        const char16_t* selected;
        const char16_t* element;
    };
    static const Row rows[] = {
        {u"echo $obj->ru|n();", u"", u"$obj->run"},
        {u"echo $obj->|run();", u"", u"$obj->run"},
        {u"$a->b->c|;", u"", u"b->c"},  // one arrow only
        {u"x src=\"../img/a.png|\"", u"", u"../img/a.png"},
        {u"C:\\dir\\f.txt|", u"", u"C:\\dir\\f.txt"},
        {u"http://host/a.php|?x", u"", u"http://host/a.php"},
        {u"a   |  b", u"", u""},      // on blanks
        {u"|abc", u"", u""},          // at the start
        {u"abc|", u"", u"abc"},       // at the end
        {u"x ->|", u"", u"->"},       // an arrow alone is all there is
        {u"x ..|", u"", u".."},
        {u"x |", u"  sel  ", u"sel"},
        {u"x |", u"   ", u""},        // a selection of blanks: the caret decides
        {u"ab|c", u"", u"abc"},
    };
    for (const Row& row : rows) {
        const QString t = QString::fromUtf16(row.text);
        const int caret = int(t.indexOf(u'|'));
        QString plain = t;
        plain.remove(caret, 1);
        EXPECT_EQ(ElementAtCaret(plain, caret, QString::fromUtf16(row.selected)), QString::fromUtf16(row.element))
            << t.toStdString();
    }
    // 10 000 characters of a name go whole.
    const QString longName = QString(10000, u'a');
    EXPECT_EQ(ElementAtCaret(longName, 5000, QString()).size(), 10000);
}

TEST(ElementCommands, FilePaths)
{
    struct Row {
        const char16_t* element;
        const char16_t* fileName;
        const char16_t* showName;
        const char16_t* create;
        const char16_t* open;
    };
    const auto exists = [](const QString& p) { return p == u"/srv/www/css/a.css"; };
    static const Row rows[] = {
        {u"css/a.css", u"/srv/www/i.html", u"", u"/srv/www/css/a.css", u"/srv/www/css/a.css"},
        {u"css\\b.css", u"/srv/www/i.html", u"", u"/srv/www/css\\b.css", u""},  // written as it was
        {u"../x.php", u"/srv/www/i.html", u"", u"/srv/www/../x.php", u""},
        {u"/etc/a.conf", u"/srv/www/i.html", u"", u"/etc/a.conf", u"/etc/a.conf"},  // absolute: not tested
        {u"a.php", u"/tmp/r/a.php", u"ftp://host/dir\\sub/i.php", u"ftp://host/dir\\sub/a.php",
         u"ftp://host/dir\\sub/a.php"},
        {u"http://x.pl/a.php", u"/srv/www/i.html", u"", u"", u""},  // a scheme: no file
        {u"C:a.txt", u"/srv/www/i.html", u"", u"/srv/www/C:a.txt", u""},
        {u"$a->b", u"/srv/www/i.html", u"", u"", u""},                // no dot: no file
        {u"a.css", u"Bez nazwy 1", u"", u"", u""},                    // untitled: no folder
    };
    for (const Row& row : rows) {
        const ElementPaths p = ElementFilePaths(QString::fromUtf16(row.element), QString::fromUtf16(row.fileName),
                                                QString::fromUtf16(row.showName), exists);
        EXPECT_EQ(p.Create, QString::fromUtf16(row.create)) << QString::fromUtf16(row.element).toStdString();
        EXPECT_EQ(p.Open, QString::fromUtf16(row.open)) << QString::fromUtf16(row.element).toStdString();
    }
}

TEST(ElementCommands, WebSearchKeepsTheTextOneQuery)
{
    EXPECT_EQ(WebSearchUrl(QString::fromUtf16(kDefaultWebSearchUrl), QStringLiteral("a&b #c")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.google.com/search?q=a%26b%20%23c"));
    const QUrl url = WebSearchUrl(QStringLiteral("https://szukaj.example/search"), QStringLiteral("zażółć+1=2"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("zażółć+1=2"));
    for (const char* bad : {"http://szukaj.example/search", "file:///bin/sh", "javascript:alert(1)", ""})
        EXPECT_FALSE(WebSearchUrl(QString::fromLatin1(bad), QStringLiteral("x")).isValid()) << bad;
}

TEST_F(CommandsRig, ElementCommandsRunThroughTheHost)
{
    file(QStringLiteral("a.css"), "a{}");
    TfOkno* okno = document(QStringLiteral("i.html"), QStringLiteral("<a href=\"a.css|\">"));
    TfOkno* opened = okno;
    host->openFile = [&](const QString&) -> TfOkno* { return opened; };
    host->Log.clear();
    // Ctrl+Alt+O as the keyboard sends it: no text, the menu refreshed by the key itself.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, QString());
    QApplication::sendEvent(okno->Edytor, &press);
    const QString path = dir.filePath(QStringLiteral("a.css"));
    EXPECT_EQ(host->Log.filter(QRegularExpression(QStringLiteral("^(MLock|Otworz|Activate)"))),
              (QStringList{QStringLiteral("MLockWindowUpdate(true)"), QStringLiteral("OtworzPlik(") + path + u')',
                           QStringLiteral("MLockWindowUpdate(false)"), QStringLiteral("ActivateLastWindow")}));
    EXPECT_EQ(host->lastOkno(), okno);

    host->Log.clear();
    okno->mnElementClick(okno->mnElementUtworz);
    EXPECT_EQ(host->Calls(QStringLiteral("UtworzDokument")), QStringList{QStringLiteral("UtworzDokument(") + path + u')'});
    okno->mnElementClick(okno->mnElementSzukajTekstu);
    EXPECT_EQ(host->Calls(QStringLiteral("SearchText")), QStringList{QStringLiteral("SearchText(a.css)")});

    // The web search: the setting's address, the text encoded; a non-https address is refused.
    okno->Edytor->Core()->SetText(QStringLiteral("x a&b #c"));
    okno->Edytor->Core()->SetSelection(2, 6, true);
    okno->popupEdytorPopup(okno->ContextMenu());
    okno->mnElementClick(okno->mnElementSzukajGoogle);
    EXPECT_EQ(host->Calls(QStringLiteral("OpenUrl")),
              QStringList{QStringLiteral("OpenUrl(https://www.google.com/search?q=a%26b%20%23c)")});
    config->SetValue(QStringLiteral("Program"), QStringLiteral("WebSearchUrl"), QStringLiteral("http://x/search"));
    app.messages.clear();
    okno->mnElementClick(okno->mnElementSzukajGoogle);
    EXPECT_EQ(host->Calls(QStringLiteral("OpenUrl")).size(), 1);
    EXPECT_EQ(app.messages.size(), 1u);
}

// ---- the PHP declaration ----

TEST_F(CommandsRig, DeclarationSearchFollowsTheVariablesType)
{
    const QString php = QStringLiteral(
        "<?php\n"
        "class Koszyk {\n"
        "    public $pozycje;\n"
        "    function run($x) { return $x; }\n"
        "}\n"
        "$obj = new Koszyk();\n"
        "\n\n\n\n\n\n\n"
        "$obj->ru|n(2);\n");
    TfOkno* okno = document(QStringLiteral("k.php"), php);
    okno->fSyntaxLocal = QStringLiteral("php");
    okno->popupEdytorPopup(okno->ContextMenu());
    EXPECT_EQ(okno->mnElement->menuAction()->statusTip(), QStringLiteral("$obj->run"));
    ASSERT_TRUE(okno->mnElementSzukajDeklaracji->isVisible());
    EXPECT_EQ(okno->mnElementSzukajDeklaracji->text(), QStringLiteral("Szukaj deklaracji: $obj->run"));
    okno->mnElementClick(okno->mnElementSzukajDeklaracji);
    TSyntMemoCore* core = okno->Edytor->Core();
    EXPECT_EQ(core->CaretPos().Y, 3);
    EXPECT_TRUE(okno->Lines().Strings(3).mid(core->CaretPos().X).startsWith(u"run") ||
                okno->Lines().Strings(3).mid(core->CaretPos().X).startsWith(u"function"))
        << core->CaretPos().X;

    // A class by name, and a name nobody declares (the caret stays).
    core->SetText(php.left(php.indexOf(QStringLiteral("$obj->ru"))) + QStringLiteral("Koszyk"));
    core->SetCaretStrPos(core->TextLength() - 1);
    okno->popupEdytorPopup(okno->ContextMenu());
    okno->mnElementClick(okno->mnElementSzukajDeklaracji);
    EXPECT_EQ(core->CaretPos().Y, 1);
    core->SetText(QStringLiteral("<?php\nnieznana();\n"));
    core->SetCaretStrPos(9);
    okno->popupEdytorPopup(okno->ContextMenu());
    okno->mnElementClick(okno->mnElementSzukajDeklaracji);
    EXPECT_EQ(core->CaretStrPos(), 9);
}

TEST_F(CommandsRig, DeclarationSearchInAVanishedInclude)
{
    const QString inc = file(QStringLiteral("inc.php"), "<?php\nclass Zniknieta {\n function f() {}\n}\n");
    TfOkno* okno = document(QStringLiteral("m.php"), QStringLiteral("<?php\ninclude 'inc.php';\n$z = new Zniknieta|();\n"));
    okno->fSyntaxLocal = QStringLiteral("php");
    okno->popupEdytorPopup(okno->ContextMenu());
    okno->mnElementClick(okno->mnElementSzukajDeklaracji);
    EXPECT_EQ(host->Calls(QStringLiteral("OtworzPlik")), QStringList{QStringLiteral("OtworzPlik(") + inc + u')'});
    QFile::remove(inc);
    const int caret = okno->CaretStrPos();
    // The host cannot open it (null): nothing moves.
    okno->mnElementClick(okno->mnElementSzukajDeklaracji);
    EXPECT_EQ(okno->CaretStrPos(), caret);
}

// ---- the multi-replace submenu ----

TEST_F(CommandsRig, ToolsMenuGroupsByCategory)
{
    TecMultiReplace set;
    host->Groups = &set;
    auto add = [&](const char* name, const char* category, const char* find, const char* replace) {
        TecReplaceGroup* g = set.Items()->Add();
        g->SetDisplayName(QString::fromUtf8(name));
        g->SetCategory(QString::fromUtf8(category));
        TecReplaceItem* item = g->Items()->Add();
        item->SetFindText(QString::fromUtf8(find));
        item->SetReplaceText(QString::fromUtf8(replace));
        item->SetFlags({});
    };
    add("Bez kategorii", "", "a", "b");
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("kot|"));
    EXPECT_FALSE(okno->ContextMenu() && okno->ToolsMenu->menuAction()->isVisible());
    add("Duże K", "Tekst", "k", "K");
    add("Encje", "HTML", "&", "&amp;");
    add("Kropki", "Tekst", ",", ".");
    okno->UpdateToolsMenu();
    QStringList shape;
    for (QAction* category : okno->ToolsMenu->actions()) {
        QStringList groups;
        for (QAction* g : category->menu()->actions())
            groups << g->text();
        shape << category->text() + u':' + groups.join(u',');
    }
    EXPECT_EQ(shape, (QStringList{QStringLiteral("Tekst:Duże K,Kropki"), QStringLiteral("HTML:Encje")}));
    EXPECT_TRUE(okno->ToolsMenu->menuAction()->isVisible());
    // Rebuilding replaces, never adds to, the submenus.
    okno->UpdateToolsMenu();
    EXPECT_EQ(okno->ToolsMenu->actions().size(), 2);
    okno->ToolsMenu->actions().at(0)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(text(okno), QStringLiteral("Kot"));
    host->Groups = nullptr;
}

}  // namespace
