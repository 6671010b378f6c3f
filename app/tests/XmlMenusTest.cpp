// The definition files read into plain values: commands, bad attributes, "ifexists", deep
// nesting; the list of files and plug-in folders with the folders left out; the conditions;
// the Help menu's links.

#include "app/menus/HelpLinks.h"
#include "app/menus/MenuConditions.h"
#include "app/menus/PluginDefinition.h"
#include "app/menus/PluginFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Checks how definition XML, the list of definition files, menu conditions and help links become
// plain values, without building any menu. The parser asks an environment of two functions about
// the outside: one puts /prog/ in place of the program path mark, the other knows exactly one
// existing file, so those answers do not depend on the disk. The listing tests work on real
// temporary folders filled by a small helper. Many expectations are tables with one row per case,
// and a failure prints the row's input.
DefinitionEnvironment environment()
{
    DefinitionEnvironment env;
    env.expandOpen = [](const QString& open) { return QString(open).replace(QStringLiteral("%%SELF_PATH%%"), "/prog/"); };
    env.exists = [](const QString& path) { return path == QLatin1String("/prog/jest.pdf"); };
    return env;
}

// The fixed path returns as the first bracket of the expected commands, so changing it means
// changing those strings.
PluginDefinition parse(const QString& text) { return ParsePluginDefinition(text, QStringLiteral("/p/plugin.xml"), environment()); }

// Opening a file does not create its folders, so they are made first. A failed ASSERT leaves only
// this helper, and the calling test goes on. The default content is enough for the listing tests,
// which compare paths only.
void write(const QString& path, const QByteArray& text = "<x/>")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(XmlMenus, CommandsTakeTheFirstOfFunctionCodeInsertOpen)
{
    // The first row has all four attributes and function wins, marked by "%". Code is taken bare,
    // while insert and open get a prefix. Colons inside the inserted text become "˙", so "a:b::c"
    // gives "insert:a˙b˙˙c" and the prefix keeps the only colon. With none of the four the command
    // is empty, although src is given.
    const struct {
        const char* attributes;
        const char* command;
    } cases[] = {
        {R"(function="F" code="c" insert="i" open="o")", "[/p/plugin.xml][s.pas]%F"},
        {R"(code="showcolors" insert="i")", "[/p/plugin.xml][s.pas]showcolors"},
        {R"(insert="a:b::c" open="o")", "[/p/plugin.xml][s.pas]insert:a˙b˙˙c"},
        {R"(open="%%SELF_PATH%%x.pdf")", "[/p/plugin.xml][s.pas]open:/prog/x.pdf"},
        {R"(insert="&lt;b&gt;")", "[/p/plugin.xml][s.pas]insert:<b>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The attributes arrive as the argument of arg(), whose text is not searched again, so the
        // percent signs of the path mark survive.
        const PluginDefinition d =
            parse(QStringLiteral("<p><menu caption=\"A\" src=\"s.pas\" %1/></p>").arg(QString::fromUtf8(c.attributes)));
        ASSERT_EQ(d.menus.size(), 1) << c.attributes;
        EXPECT_EQ(d.menus[0].command, QString::fromUtf8(c.command)) << c.attributes;
    }
    // A button's command ends in "^^" and its caption, an empty command too; its target is
    // taken as written.
    const PluginDefinition d = parse(QStringLiteral(
        R"(<p><toolbar><item caption="B" open="%%SELF_PATH%%y"/><item caption="Pusty"/></toolbar></p>)"));
    ASSERT_EQ(d.toolbars.size(), 1);
    // A missing owner gives this default, while an owner written as empty stays empty, as the next
    // test shows.
    EXPECT_EQ(d.toolbars[0].owner, QStringLiteral("toolBarHome"));
    ASSERT_EQ(d.toolbars[0].items.size(), 2);
    // The button has no src, so the second bracket is there but empty.
    EXPECT_EQ(d.toolbars[0].items[0].command, QStringLiteral("[/p/plugin.xml][]open:%%SELF_PATH%%y^^B"));
    // With nothing to run, the brackets go too, and only the mark and the caption remain.
    EXPECT_EQ(d.toolbars[0].items[1].command, QStringLiteral("^^Pusty"));
}

TEST(XmlMenus, BadAttributesFallBackToTheirDefaults)
{
    const PluginDefinition d = parse(QStringLiteral(R"(<p>
        <menu caption="A" position="-5" shortcut="Ctrl+" icon="abc"/>
        <menu caption="B" position="999" shortcut="Ctrl+Shift+G" icon="-3"/>
        <menu caption="C" position="x" icon="7"/>
        <toolbar owner="" imagelist="ImageListTeX"><item caption="D" icon="2x"/></toolbar>
        <toolbar imagelist="ilRysunki"/>
    </p>)"));
    ASSERT_EQ(d.menus.size(), 3);
    // Any whole number is kept as a position, even -5 or 999. Only text that is no number, like
    // "x" in the third entry, falls back to -1.
    EXPECT_EQ(d.menus[0].position, -5);
    // "Ctrl+" names no key after the modifier, so the entry gets no shortcut at all.
    EXPECT_EQ(d.menus[0].shortCut, scNone);
    EXPECT_EQ(d.menus[0].icon, -1);
    EXPECT_EQ(d.menus[1].position, 999);
    EXPECT_EQ(d.menus[1].shortCut, MakeShortCut('G', scCtrl | scShift));
    // Negative icons are brought to -1 as well, so -3 and "abc" end up the same.
    EXPECT_EQ(d.menus[1].icon, -1);
    EXPECT_EQ(d.menus[2].position, -1);
    EXPECT_EQ(d.menus[2].icon, 7);
    ASSERT_EQ(d.toolbars.size(), 2);
    EXPECT_EQ(d.toolbars[0].owner, QString());
    EXPECT_TRUE(d.toolbars[0].texImages);
    // "2x" is refused as a whole and not read as 2.
    EXPECT_EQ(d.toolbars[0].items[0].icon, -1);
    EXPECT_FALSE(d.toolbars[1].texImages);
}

TEST(XmlMenus, IfExistsLeavesOutEntriesWhoseTargetIsMissing)
{
    const PluginDefinition d = parse(QStringLiteral(R"(<p>
        <menu caption="Jest" open="%%SELF_PATH%%jest.pdf" visibled="ifexists"/>
        <menu caption="Brak" open="%%SELF_PATH%%brak.pdf" visibled="IfExists"><menu caption="Dziecko" code="c"/></menu>
        <menu caption="Bez warunku" open="%%SELF_PATH%%brak.pdf"/>
    </p>)"));
    // The entry with the missing target goes together with its child, although the child has no
    // condition of its own. The case of "IfExists" makes no difference. The last entry has the
    // same missing target but no condition, so it stays.
    ASSERT_EQ(d.menus.size(), 2);
    EXPECT_EQ(d.menus[0].caption, QStringLiteral("Jest"));
    EXPECT_EQ(d.menus[0].visibled, QStringLiteral("ifexists"));
    EXPECT_EQ(d.menus[1].caption, QStringLiteral("Bez warunku"));
}

TEST(XmlMenus, ListsFollowSiblingsOfTheirOwnNameOnly)
{
    const PluginDefinition d = parse(QStringLiteral(R"(<p>
        <toolbar caption="T1"><item caption="I1"/><menu caption="nie"/><item caption="I2"><menu caption="M"><menu caption="MM"/></menu></item></toolbar>
        <menu caption="A"><item caption="nie"/><menu caption="A1"/></menu>
        <param/>
        <menu caption="B"/>
        <toolbar caption="T2"/>
    </p>)"));
    // Elements of another name are passed over and do not end the list: B is found after a param,
    // and T2 after the menus.
    ASSERT_EQ(d.menus.size(), 2);
    EXPECT_TRUE(d.menus[0].hasChildren);
    ASSERT_EQ(d.menus[0].children.size(), 1);
    EXPECT_EQ(d.menus[0].children[0].caption, QStringLiteral("A1"));
    EXPECT_FALSE(d.menus[1].hasChildren);
    ASSERT_EQ(d.toolbars.size(), 2);
    ASSERT_EQ(d.toolbars[0].items.size(), 2);
    // The menu that follows I1 is its sibling and does not become its menu. Only the one nested
    // inside I2 counts.
    EXPECT_FALSE(d.toolbars[0].items[0].hasMenu);
    ASSERT_TRUE(d.toolbars[0].items[1].hasMenu);
    ASSERT_EQ(d.toolbars[0].items[1].menu.size(), 1);
    EXPECT_EQ(d.toolbars[0].items[1].menu[0].children.size(), 1);
}

TEST(XmlMenus, DeepNestingIsCutAndReported)
{
    // A thousand open menus with one more inside make 1001 levels, and each level has a single
    // entry.
    QString text = QStringLiteral("<p>");
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("<menu caption=\"%1\">").arg(i);
    text += QStringLiteral("<menu caption=\"dno\" code=\"x\"/>");
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("</menu>");
    text += QStringLiteral("</p>");
    const PluginDefinition d = parse(text);
    int depth = 0;
    // Following the first entry down is enough, as there is one per level. The walk ends at the
    // entry whose child list is empty, so depth counts the levels that were kept.
    for (const QList<MenuEntryDefinition>* level = &d.menus; !level->isEmpty(); level = &level->front().children)
        ++depth;
    EXPECT_EQ(depth, MaxMenuDepth);
    // The cut is reported once, not once for each level dropped.
    EXPECT_EQ(d.problems.size(), 1);
}

TEST(XmlMenus, MalformedTextGivesWhatCanBeRead)
{
    // In turn: no text, a tag broken off inside, an attribute without its value, text without
    // markup, and menus closed in the wrong order or not at all.
    for (const char* text : {"", "<p><menu caption=\"A\" code=\"x\"", "<p><menu caption='A' code=\"x\"/><toolbar owner=",
                             "not xml at all", "<p><menu caption=\"A\"><menu caption=\"B\"></p>"}) {
        // Declared outside the macro, so that the result can still be looked at after the call.
        PluginDefinition d;
        EXPECT_NO_THROW(d = parse(QString::fromUtf8(text))) << text;
        // How much of the text survives is left open, and no entries at all would pass too. The
        // rule is that a top-level entry with a command also has a caption.
        for (const MenuEntryDefinition& m : d.menus)
            EXPECT_FALSE(m.caption.isEmpty() && !m.command.isEmpty()) << text;
    }
}

TEST(MenuState, ConditionTable)
{
    // Words are separated by semicolons. "editor" needs an open document, and one matching "@"
    // word is enough, whatever its case. For "@php;editor;@css" with php, the first word matches,
    // "editor" finds its document and "@css" no longer matters. Without a document, language words
    // fail. Empty words and unknown ones such as "ifexists" ask for nothing.
    const struct {
        const char* condition;
        bool document;
        const char* syntax;
        bool holds;
    } cases[] = {
        {"", false, "", true},
        {"", true, "php", true},
        {"editor", false, "", false},
        {"editor", true, "", true},
        {"editor;@php", true, "php", true},
        {"editor;@php", true, "PHP", true},
        {"editor;@php", true, "html", false},
        {"editor;@php", false, "", false},
        {"@php;@html", true, "html", true},
        {"@php;@html", true, "php", true},
        {"@php;@html", true, "css", false},
        {"@php;@html", false, "", false},
        {"editor;@html;@php", true, "php", true},
        // After a language word matched, "editor" still has its say; later language words do not.
        {"@php;editor;@css", true, "php", true},
        {"@css;;ifexists;label", true, "css", true},
        {"ifexists", false, "", true},
        {";;", false, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuConditionHolds(QString::fromLatin1(c.condition), c.document, QString::fromLatin1(c.syntax)), c.holds)
            << c.condition << " " << c.document << " " << c.syntax;
}

TEST(Plugins, FilesComeInOrderAndDotEntriesAndEmptyFoldersAreLeftOut)
{
    QTemporaryDir dir;
    // Both roots end in a slash because the paths below are simply appended to them.
    const QString prog = dir.filePath(QStringLiteral("prog/"));
    const QString user = dir.filePath(QStringLiteral("user/"));
    // Written before A.xml on purpose of the check: the list must come back with A.xml first,
    // whatever the order of creation.
    write(prog + "data/menu/b.xml");
    write(prog + "data/menu/A.xml");
    write(prog + "data/menu/.ukryty.xml");
    write(prog + "data/menu/notatka.txt");
    // A folder, not a file, yet it is expected in the list: in the menu folder the name decides.
    QDir().mkpath(prog + "data/menu/folder.xml");
    write(prog + "plugins/p1/plugin.xml");
    // This folder holds only a plugin.oml, but its entry in the list is expected to end in
    // plugin.xml.
    write(prog + "plugins/tylko-oml/plugin.oml");
    write(prog + "plugins/.kropka/plugin.xml");
    // Neither this empty folder nor the plain file "plik" beside it gives an entry.
    QDir().mkpath(prog + "plugins/pusty");
    write(prog + "plugins/plik");
    write(prog + "data/plugins/d1/plugin.xml");
    write(user + "plugins/u1/plugin.xml");

    // The expected order is by source: the menu files, the program's plug-ins, those under data,
    // and the user's last.
    DefinitionFileList list = ListDefinitionFiles(prog, user, 0);
    // The plug-in folders of one source come in the file system's order.
    ASSERT_EQ(list.files.size(), 7) << list.files.join(u'\n').toStdString();
    // Positions 3 and 4 are the two folders of prog/plugins, after three menu files. Sorting just
    // these keeps the order of the sources under test, and the size check above keeps the range
    // inside the list.
    std::sort(list.files.begin() + 3, list.files.begin() + 5);
    EXPECT_EQ(list.files, QStringList({prog + "data/menu/A.xml", prog + "data/menu/b.xml", prog + "data/menu/folder.xml",
                                       prog + "plugins/p1/plugin.xml", prog + "plugins/tylko-oml/plugin.xml",
                                       prog + "data/plugins/d1/plugin.xml", user + "plugins/u1/plugin.xml"}))
        << list.files.join(u'\n').toStdString();
    // Entries passed over for their name or for being empty are not logged, unlike those in the
    // next test.
    EXPECT_TRUE(list.skipped.isEmpty());
}

TEST(Plugins, FoldersOthersCanChangeAreLeftOutAndLogged)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/"));
    write(user + "plugins/dobra/plugin.xml");
    write(user + "plugins/grupa/plugin.xml");
    write(user + "plugins/inni/plugin.xml");
    // Here the folder has the extra write bit and the file inside is unchanged. For "inni" it is
    // the other way round, and either one is enough to leave the plug-in out.
    QFile::setPermissions(user + "plugins/grupa", QFile::permissions(user + "plugins/grupa") | QFile::WriteGroup);
    QFile::setPermissions(user + "plugins/inni/plugin.xml",
                          QFile::permissions(user + "plugins/inni/plugin.xml") | QFile::WriteOther);
    // The owner is read from the folder itself, so the test works for whichever user runs it. The
    // "prog" folder was never made and adds nothing.
    const DefinitionFileList list = ListDefinitionFiles(dir.filePath("prog/"), user, QFileInfo(user).ownerId());
    EXPECT_EQ(list.files, QStringList({user + "plugins/dobra/plugin.xml"}));
    ASSERT_EQ(list.skipped.size(), 2);
    EXPECT_TRUE(list.skipped.join(u' ').contains(QStringLiteral("plugins/grupa")));
    EXPECT_TRUE(list.skipped.join(u' ').contains(QStringLiteral("plugins/inni/plugin.xml")));

    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The owner must be the user or root, whose id is 0: 1001 is refused for user 1000 even with
    // plain permissions. A write bit for the group or for others refuses the entry whoever owns
    // it, root included.
    const struct {
        uint owner;
        QFileDevice::Permissions permissions;
        uint user;
        bool trusted;
    } cases[] = {
        {1000, rw, 1000, true},
        {0, rw, 1000, true},
        {1001, rw, 1000, false},
        {1000, rw | QFileDevice::WriteGroup, 1000, false},
        {0, rw | QFileDevice::WriteOther, 0, false},
        {0, rw, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrustedPluginEntry(c.owner, c.permissions, c.user), c.trusted) << c.owner << " " << c.user;
}

TEST(HelpLinks, InsideLinksNameAFileAndAPage)
{
    // A leading "@" makes the link an inside one and is dropped. The target runs to the first "^"
    // and the rest is the page, so "@/p/a.chm^b^c" gives "/p/a.chm" and "b^c". Without "^" the
    // page is empty, and without "@" the whole text is the target.
    const struct {
        const char* link;
        bool inside;
        const char* target;
        const char* page;
    } cases[] = {
        {"https://www.php.net/manual/pl/", false, "https://www.php.net/manual/pl/", ""},
        {"/p/kurs.pdf", false, "/p/kurs.pdf", ""},
        {"@/p/php.chm^/res/index.html", true, "/p/php.chm", "/res/index.html"},
        {"@/p/a.chm^b^c", true, "/p/a.chm", "b^c"},
        {"@/p/strona.html", true, "/p/strona.html", ""},
    };
    for (const auto& c : cases) {
        const HelpLink link = ParseHelpLink(QString::fromLatin1(c.link));
        EXPECT_EQ(link.inside, c.inside) << c.link;
        EXPECT_EQ(link.target, QString::fromLatin1(c.target)) << c.link;
        EXPECT_EQ(link.page, QString::fromLatin1(c.page)) << c.link;
    }
}

}  // namespace
