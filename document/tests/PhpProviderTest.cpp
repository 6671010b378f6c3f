// The PHP provider over small source trees in temporary folders: what it lists at the top
// level and after "->", the parameter hints, the include tree across edits and file
// changes, the lookups, and the names it must never read as sources.

#include "ProviderTestSupport.h"

#include "document/providers/LumPHPParser.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A program folder with its own system.php and a folder of sources beside it.
struct PhpTree {
    // Declared before providers, whose initializer reads dir.path(). Members are destroyed in
    // reverse order, so the providers go before the folder is removed.
    QTemporaryDir dir;
    CompletionProviders providers{dir.path()};

    // Calls on one tree reach the same parser, so sources and settings of an earlier request can
    // show in a later one. Tests that need a fresh start make a new PhpTree.
    TLumPHPParser& php() { return *providers.PHPParser(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Creates missing parent folders and replaces an existing file whole. The ASSERT leaves only
    // this helper when opening fails, so the calling test runs on. The bytes are on disk once f
    // closes at the end of the scope.
    void write(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeSystem(const QByteArray& bytes) { write(QStringLiteral("data/sfiles/php/system.php"), bytes); }

    Completion complete(const TestTextView& view)
    {
        Completion c;
        // The popup's caret point of the caret (the texts break lines with LF only).
        const QString text = view.Lines().Text().left(view.CaretStrPos());
        const TCaretPos at{int(text.size() - text.lastIndexOf(u'\n') - 1), int(text.count(u'\n'))};
        php().GetData(view, c.list, c.display, at);
        return c;
    }
    // The hint for the call whose "(" is the one right before the caret.
    QStringList hint(const TestTextView& view, const QString& name)
    {
        QStringList items;
        // The parser wants the index of the "(" itself, which is one before the caret.
        php().GetParamsData(view, items, name, view.CaretStrPos() - 1);
        return items;
    }
    // Finds sources read from disk only: the open document is kept under its path with "@" in
    // front, so its plain name gives null. The pointer belongs to the parser.
    const TLumPHPFile* source(const QString& name)
    {
        for (const auto& f : php().Pliki())
            if (f->fFileName == path(name))
                return f.get();
        return nullptr;
    }
    TestTextView view(const QString& name, const char* text) { return TestTextView(path(name), QString::fromUtf8(text)); }
};

// Builds the popup row expected for a class member. The first arg() fills %1 with the icon, the
// second fills the rest in one pass, so a percent sign in a name could not be taken for a
// placeholder.
QString Member(const char* kind, int icon, const QString& name, const QString& file, const QString& cls)
{
    return QStringLiteral("\\s2\\\\i%1\\%2 \\tl\\\\s1\\%3\\tl\\\\s3\\%4\\tl\\\\s4\\%5")
        .arg(icon)
        .arg(QLatin1String(kind), name, file, cls);
}

}  // namespace

// Inside a class, "$this->" shows methods before properties and the class itself before its
// parent. Private ra() and xa appear because they are A's own, while rb() and xb stay hidden
// because they are private to B. A member declared with "var" passes like a public one.
TEST(PhpProvider, ThisListsTheOwnClassThenWhatParentsShow)
{
    PhpTree t;
    const Completion c = t.complete(t.view(QStringLiteral("main.php"),
        "<?php\n"
        "class B { public function pb() {} protected function qb() {} private function rb() {}\n"
        "  public $vb; protected $wb; private $xb; var $yb; }\n"
        "class A extends B { private function ra() {} private $xa;\n"
        "  function m() { $this->| } }\n"));
    EXPECT_EQ(c.list, (QStringList{"ra()", "m()", "xa", "pb()", "qb()", "vb", "wb", "yb"}));
    // Stops the test here on a short list, since the rows below are read by index. Row n of
    // display belongs to entry n of list.
    ASSERT_EQ(c.display.size(), 8);
    EXPECT_EQ(c.display[0], Member("method", 0, "ra()", "main.php", "A"));
    EXPECT_EQ(c.display[2], Member("property", 1, "xa", "main.php", "A"));
    EXPECT_EQ(c.display[3], Member("method", 0, "pb()", "main.php", "B"));
}

// The type comes from the nearest assignment before the caret: the second case ignores "new C"
// because it stands after it. Letters typed after "->" do not filter, so "$o->p" still gives ra()
// and va. A variable without a known class, or "$this" outside a class, gives an empty list.
TEST(PhpProvider, AnObjectShowsThePublicMembersOfItsLatestClass)
{
    const char* classes =
        "<?php class A { public function pa() {} private function qa() {} function ra() {}\n"
        "  var $va; protected $wa; public $xa; }\n"
        "class C { function pc() {} }\n";
    struct Case {
        const char* code;
        QStringList expected;
    };
    const Case cases[] = {
        {"$o = new A; $o = new C; $o->|", {"pc()"}},
        {"$o = new A; $o->| $o = new C;", {"pa()", "ra()", "va", "xa"}},
        {"$o = new A; $o->p|", {"pa()", "ra()", "va", "xa"}},
        {"$z = make(); $z->|", {}},
        {"$nobody->|", {}},
        {"$this->|", {}},
    };
    for (const Case& c : cases) {
        // A new tree per case keeps the document of the previous case out of the result.
        PhpTree t;
        const QByteArray text = QByteArray(classes) + c.code;
        EXPECT_EQ(t.complete(t.view(QStringLiteral("main.php"), text.constData())).list, c.expected) << c.code;
    }
}

// The document comes first, then a.php, then b.php, which a.php includes. Within a source, classes
// precede functions and functions precede variables. "$v" appears twice because both assignments
// are recorded, and K's method k() is left out at the top level. 'b.php' is found beside
// lib/a.php, not beside main.php.
TEST(PhpProvider, TopLevelListsEverySourceOfTheIncludeTree)
{
    PhpTree t;
    t.write(QStringLiteral("lib/a.php"), "<?php include 'b.php'; function fa() {}");
    t.write(QStringLiteral("lib/b.php"), "<?php function fb($x) {} $gb = 1; class K { function k() {} }");
    const Completion c = t.complete(t.view(QStringLiteral("main.php"),
        "<?php include('lib/a.php'); class M {} function fm() {} $v = 1; $v = 2; |"));
    EXPECT_EQ(c.list, (QStringList{"M()", "fm()", "$v", "$v", "fa()", "K()", "fb()", "$gb"}));
    EXPECT_EQ(c.display[0], Shown("class", "M") + "\\tl\\\\s3\\main.php");
    // The row carries the bare file name, without the "lib" folder.
    EXPECT_EQ(c.display[6], Shown("function", "fb()") + "\\tl\\\\s3\\b.php");
    EXPECT_EQ(c.display[7], "\\s2\\\\i1\\variable \\tl\\\\s1\\$gb\\tl\\\\s3\\b.php");
}

// The steps share one parser and depend on their order: each request starts from the sources the
// previous one left behind.
TEST(PhpProvider, EditsAndFileChangesKeepTheIncludeTreeCurrent)
{
    PhpTree t;
    t.write(QStringLiteral("a.php"), "<?php include 'b.php'; function fa() {}");
    t.write(QStringLiteral("b.php"), "<?php function fb() {}");
    const QStringList full{"fa()", "fb()"};
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list, full);
    // Kept to compare with the later lookup: the same address there means a.php was reused and not
    // replaced by a new object.
    const TLumPHPFile* a = t.source(QStringLiteral("a.php"));
    ASSERT_NE(a, nullptr);

    // Dropped from the tree: no longer listed, still kept and still found by the lookups.
    EXPECT_TRUE(t.complete(t.view(QStringLiteral("m.php"), "<?php |")).list.isEmpty());
    EXPECT_NE(t.php().FindFunkcja(QStringLiteral("fb"), {}, false), nullptr);

    // Included again: the same sources, the tree below marked again.
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list, full);
    EXPECT_EQ(t.source(QStringLiteral("a.php")), a);
    // The document, a.php and b.php. Three requests for m.php still leave a single entry for it.
    EXPECT_EQ(t.php().Pliki().size(), 3u);

    // A file put back by an older one, same size, is read again.
    const QDateTime before = QFileInfo(t.path(QStringLiteral("b.php"))).lastModified();
    // "fc" is as long as "fb", so the size cannot give the change away and only the modification
    // time differs.
    t.write(QStringLiteral("b.php"), "<?php function fc() {}");
    QFile b(t.path(QStringLiteral("b.php")));
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    // The time goes back an hour, so a check for "newer than before" would miss this change; any
    // difference has to count.
    ASSERT_TRUE(b.setFileTime(before.addSecs(-3600), QFileDevice::FileModificationTime));
    b.close();
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list,
              (QStringList{"fa()", "fc()"}));

    // Removed: it answers nothing more.
    QFile::remove(t.path(QStringLiteral("b.php")));
    // a.php still names b.php, so fc() disappears because its file is gone and not because the
    // include was dropped. f2() shows that a.php itself was read again.
    t.write(QStringLiteral("a.php"), "<?php include 'b.php'; function fa() {} function f2() {}");
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list,
              (QStringList{"fa()", "f2()"}));
}

// Covers a pipe, an endless device, a folder and an oversized file, all named like ordinary
// includes. Opening a pipe for reading waits for a writer, and /dev/zero has no end.
TEST(PhpProvider, NamesThatAreNoSourceFilesAreNeverRead)
{
    PhpTree t;
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.path(QStringLiteral("fifo.php"))).constData(), 0600), 0);
    QDir().mkpath(t.path(QStringLiteral("folder.php")));
    QFile big(t.path(QStringLiteral("big.php")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("<?php function big() {}");
    // Grows the file to 9 MiB after a valid declaration at its start, so big() would turn up in
    // the list if even the beginning were parsed.
    ASSERT_TRUE(big.resize(9 * 1024 * 1024));
    big.close();
    t.write(QStringLiteral("ok.php"), "<?php function ok() {}");
    // Each would hang the request or stall it when read; they are passed over.
    const Completion c = t.complete(t.view(QStringLiteral("m.php"),
        "<?php include 'fifo.php'; include '/dev/zero'; include 'folder.php'; include 'big.php';\n"
        "include 'ok.php'; |"));
    EXPECT_EQ(c.list, QStringList{"ok()"});
    // Only the document and ok.php: a name that is passed over leaves no entry behind.
    EXPECT_EQ(t.php().Pliki().size(), 2u);

    // The same holds for a project's home file and system.php.
    QDir().mkpath(t.path(QStringLiteral("data/sfiles/php/system.php")));
    TestTextView view = t.view(QStringLiteral("m.php"), "<?php |");
    // Here system.php is a folder and the home file a device, so nothing may be listed. ok.php is
    // no longer included by this text and adds nothing either.
    view.SetProjectHome(QStringLiteral("/dev/zero"));
    EXPECT_TRUE(t.complete(view).list.isEmpty());
}

// Both include chains and parent chains may loop. A source or class already visited must be
// skipped, which also keeps its entries from being listed twice.
TEST(PhpProvider, CyclesAndSelfExtendingClassesEnd)
{
    PhpTree t;
    t.write(QStringLiteral("a.php"), "<?php include 'b.php'; include 'm.php'; function fa() {}");
    t.write(QStringLiteral("b.php"), "<?php include 'a.php'; function fb() {}");
    // The file on disk is empty while the open document of the same path has text, so the include
    // of 'm.php' adds no entries of its own.
    t.write(QStringLiteral("m.php"), "");
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list,
              (QStringList{"fa()", "fb()"}));
    // A second request marks the same cycle again without parsing.
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'a.php'; |")).list,
              (QStringList{"fa()", "fb()"}));

    // A extends itself, X and Y extend each other, and Z enters that loop from outside. From Z the
    // walk goes to X, then Y, and ends when X comes up again, giving m(), x() and y().
    const char* selfish =
        "<?php class A extends A { function a() {} }\n"
        "class X extends Y { function x() {} } class Y extends X { function y() {} }\n"
        "class Z extends X { function m() { $this->| } }";
    EXPECT_EQ(t.complete(t.view(QStringLiteral("s.php"), selfish)).list, (QStringList{"m()", "x()", "y()"}));
    // A name that does not exist forces the search through the whole parent chain, which is where
    // a loop would never return. Z below does the same for the longer cycle.
    EXPECT_EQ(t.php().FindFunkcja(QStringLiteral("none"), QStringLiteral("A"), true), nullptr);
    EXPECT_EQ(t.php().FindFunkcja(QStringLiteral("none"), QStringLiteral("Z"), true), nullptr);
    EXPECT_NE(t.php().FindFunkcja(QStringLiteral("y"), QStringLiteral("X"), true), nullptr);
}

// The hint is split at the commas of the declaration and keeps defaults and the return type. It
// shows the name as declared, so the call "g(" gives "G", and a function without parameters gives
// its name alone. Methods are found through the parent of "$this" or the class of the object; an
// unknown name gives no hint.
TEST(PhpProvider, ParameterHintsFollowTheCall)
{
    struct Case {
        const char* code;  // the caret stands right after the call's "("
        const char* name;
        QStringList expected;
    };
    const QString open = QStringLiteral("\\s1\\function \\s2\\");
    const Case cases[] = {
        {"function f($a, $b = 1): int {}\nf(|", "f",
         {open + "f\\s5\\(\\s3\\\\x\\$a\\s5\\,\\x\\ \\s3\\\\x\\$b = 1\\s5\\\\x\\ ):int"}},
        {"function G() {}\ng(|", "g", {open + "G"}},
        // Empty pieces of the parameter text are left out.
        {"function f($a,,$b) {}\nf(|", "f", {open + "f\\s5\\(\\s3\\\\x\\$a\\s5\\,\\x\\ \\s3\\\\x\\$b\\s5\\\\x\\ )"}},
        {"class B { function pm($x) {} }\nclass A extends B { function m() { $this->pm(| } }", "pm",
         {open + "pm\\s5\\(\\s3\\\\x\\$x\\s5\\\\x\\ )"}},
        {"class B { function pm($x) {} }\n$o = new B; $o->pm(|", "pm", {open + "pm\\s5\\(\\s3\\\\x\\$x\\s5\\\\x\\ )"}},
        // An object of no known class: any function of that name.
        {"class B { function pm($x) {} }\n$o = 1; $o->pm(|", "pm", {open + "pm\\s5\\(\\s3\\\\x\\$x\\s5\\\\x\\ )"}},
        {"nothing(|", "nothing", {}},
    };
    for (const Case& c : cases) {
        PhpTree t;
        const QByteArray text = QByteArray("<?php ") + c.code;
        EXPECT_EQ(t.hint(t.view(QStringLiteral("m.php"), text.constData()), QString::fromUtf8(c.name)), c.expected)
            << c.code;
    }
}

// Declarations from system.php come before those of the document and carry SYSTEM in place of a
// file name. With nothing stored in the settings they are listed.
TEST(PhpProvider, StandardFunctionsAreListedUnlessTheSettingTurnsThemOff)
{
    PhpTree t;
    t.writeSystem("<?php\nfunction strlen($string): int {}\nclass DateTime {\n"
                  "public function format($format): string {}\n}\n");
    FakeAppServices app;
    // Declared after the tree, so the database is closed before its folder is removed. The app
    // only holds a pointer to it.
    TLumConfig config(t.path(QStringLiteral("config.db")));
    app.config = &config;
    const TestTextView view = t.view(QStringLiteral("m.php"), "<?php $d = new DateTime; |");
    const Completion c = t.complete(view);
    EXPECT_EQ(c.list, (QStringList{"DateTime()", "strlen()", "$d"}));
    EXPECT_EQ(c.display[1], Shown("function", "strlen()") + "\\tl\\\\s3\\SYSTEM");
    EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php $d = new DateTime; $d->|")).list,
              QStringList{"format()"});

    // Changed between two requests on the same parser, so the setting has to be looked up again
    // for the next list.
    config.SetValueBool(QStringLiteral("Automat"), QStringLiteral("PHPShowStandardFunctions"), false);
    EXPECT_EQ(t.complete(view).list, QStringList{"$d"});
    // The hint of a standard function is given either way.
    EXPECT_EQ(t.hint(t.view(QStringLiteral("m.php"), "<?php strlen(|"), QStringLiteral("strlen")),
              QStringList{"\\s1\\function \\s2\\strlen\\s5\\(\\s3\\\\x\\$string\\s5\\\\x\\ ):int"});
    // With the setting off, the members of a standard class go as well: "$d->" gave format()
    // before and now gives nothing, though the hint above still works.
    EXPECT_TRUE(t.complete(t.view(QStringLiteral("m.php"), "<?php $d = new DateTime; $d->|")).list.isEmpty());
}

// An unsaved document has no folder of its own, so the home file's folder stands in for it.
// Declarations of the home file are listed even though the document does not include it.
TEST(PhpProvider, ProjectHomeAndUnsavedDocuments)
{
    PhpTree t;
    t.write(QStringLiteral("site/index.php"), "<?php function home() {}");
    t.write(QStringLiteral("site/inc.php"), "<?php function inc() {}");
    // An unsaved document tries its relative includes under the home file's folder.
    TestTextView unsaved(QString(), QStringLiteral("<?php include 'inc.php'; |"));
    unsaved.SetProjectHome(t.path(QStringLiteral("site/index.php")));
    EXPECT_EQ(t.complete(unsaved).list, (QStringList{"home()", "inc()"}));
    // The root folder ends with a slash.
    EXPECT_EQ(t.php().RootDir(), t.path(QStringLiteral("site/")));
    EXPECT_EQ(t.php().Pliki().back()->fFileName, t.path(QStringLiteral("site/inc.php")));

    // Without a project the folder is kept and the home file is no longer in the tree.
    TestTextView later(QString(), QStringLiteral("<?php include 'inc.php'; |"));
    // inc.php is still found through the folder left by the previous request, but home() is
    // missing because this view names no home file. The result therefore depends on the request
    // before it.
    EXPECT_EQ(t.complete(later).list, QStringList{"inc()"});
}

// coded.php declares nothing itself. It only includes a file with non-ASCII letters in its name,
// so turtle() is listed only if the bytes were decoded to exactly that name.
TEST(PhpProvider, IncludedFilesAreReadInTheirCoding)
{
    const QByteArray zolw = "\xC5\xBC\xC3\xB3\xC5\x82w.php";  // "żółw.php" in UTF-8
    struct Case {
        const char* label;
        QByteArray bytes;  // the included file naming "żółw.php"
    };
    // In the ANSI case the three letters are one byte apiece and do not form valid UTF-8, so the
    // reader has to fall back. The UTF-16 case takes the units in the machine's own order, which
    // agrees with the FF FE mark on little-endian machines.
    const Case cases[] = {
        {"UTF-8", "<?php include '" + zolw + "';"},
        {"UTF-8 with mark", "\xEF\xBB\xBF<?php include '" + zolw + "';"},
        {"ANSI code page", QByteArray("<?php include '\xBF\xF3\xB3w.php';")},
        {"UTF-16", QByteArray("\xFF\xFE", 2) +
                       QByteArray(reinterpret_cast<const char*>(
                                      QString::fromUtf8("<?php include '" + zolw + "';").utf16()),
                                  qsizetype(QString::fromUtf8("<?php include '" + zolw + "';").size() * 2))},
    };
    for (const Case& c : cases) {
        PhpTree t;
        t.write(QString::fromUtf8(zolw), "<?php function turtle() {}");
        t.write(QStringLiteral("coded.php"), c.bytes);
        EXPECT_EQ(t.complete(t.view(QStringLiteral("m.php"), "<?php include 'coded.php'; |")).list,
                  QStringList{"turtle()"})
            << c.label;
    }
}

// These lookups work on what the last request parsed, so complete() has to run first.
TEST(PhpProvider, LookupsForGoingToADeclaration)
{
    PhpTree t;
    t.write(QStringLiteral("lib.php"), "<?php class Base { function shared() {} public $name; }\n$x = 5;");
    const TestTextView view = t.view(QStringLiteral("m.php"),
        "<?php include 'lib.php';\nclass Kid extends Base { function own() {} }\n$x = new Kid; |");
    t.complete(view);
    TLumPHPParser& p = t.php();
    ASSERT_NE(p.FindKlasa(QStringLiteral("kid")), nullptr);
    EXPECT_EQ(p.FindKlasa(QStringLiteral("kid"))->fTPos, (SourcePoint{1, 2}));
    EXPECT_EQ(p.FindKlasa(QStringLiteral("kid"))->fFileName, "@" + t.path(QStringLiteral("m.php")));

    struct Case {
        const char* name;
        const char* cls;
        bool inherit;
        const char* foundIn;  // the class of the function found; "-" for none
    };
    // Without a class, the name matches in any case and also finds methods, so "SHARED" reaches
    // Base. With a class, the case must agree, so "Shared" fails for Kid where "shared" succeeds.
    // The parent is searched only when inherit is set, and it may lie in another source, as Base
    // does.
    const Case functions[] = {
        {"SHARED", "", false, "Base"}, {"shared", "Kid", true, "Base"}, {"shared", "Kid", false, "-"},
        {"Shared", "Kid", true, "-"},  {"own", "Kid", false, "Kid"},
    };
    for (const Case& c : functions) {
        const TLumPHPFunkcja* f = p.FindFunkcja(QString::fromUtf8(c.name), QString::fromUtf8(c.cls), c.inherit);
        EXPECT_EQ(f ? f->fClass : QStringLiteral("-"), QString::fromUtf8(c.foundIn)) << c.name << " " << c.cls;
    }
    // Properties follow the same inherit rule, and their names are stored without "$".
    ASSERT_NE(p.FindZmienna(QStringLiteral("name"), QStringLiteral("Kid"), true), nullptr);
    EXPECT_EQ(p.FindZmienna(QStringLiteral("name"), QStringLiteral("Kid"), false), nullptr);
    // Without a class the name alone is tried, then with "$"; the document comes first.
    const TLumPHPZmienna* x = p.FindZmienna(QStringLiteral("x"), QString(), false);
    ASSERT_NE(x, nullptr);
    // lib.php also assigns "$x", but the value 5 gives no type, so "Kid" proves that the record
    // came from the document.
    EXPECT_EQ(x->fType, QStringLiteral("Kid"));
    // The position must match together with the kind given as the first argument: the class is
    // found under 3, but not under 0 or 1 at the same place.
    EXPECT_TRUE(p.FindExtElement(3, "@" + t.path(QStringLiteral("m.php")), p.FindKlasa("Kid")->fPos));
    EXPECT_FALSE(p.FindExtElement(0, "@" + t.path(QStringLiteral("m.php")), p.FindKlasa("Kid")->fPos));
    EXPECT_FALSE(p.FindExtElement(1, "@" + t.path(QStringLiteral("m.php")), p.FindKlasa("Kid")->fPos));
}
