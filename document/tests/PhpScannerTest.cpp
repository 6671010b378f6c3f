// The PHP declaration scanner on its own (no provider, so includes are not followed): what
// it collects from a text, where it says each element was declared, and how it gets
// through broken or unusual text.

#include "document/providers/LumPHPFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One line per element, classes first, each list in the order found: "c name<parent",
// "f K::name(def):ret spec", "v K::name type spec" (empty parts left out).
QStringList Collected(const QString& code)
{
    TLumPHPFile f(nullptr);
    f.ParseMemory(code, QStringLiteral("@/tmp/t.php"));
    QStringList out;
    for (const TLumPHPKlasa& k : f.Klasy())
        out << QStringLiteral("c %1<%2").arg(k.fName, k.fExtends);
    for (const TLumPHPFunkcja& x : f.Funkcje())
        out << QStringLiteral("f %1::%2(%3):%4 %5").arg(x.fClass, x.fName, x.fDef, x.fRet, x.fSpec).trimmed();
    for (const TLumPHPZmienna& x : f.Zmienne())
        out << QStringList{QStringLiteral("v %1::%2").arg(x.fClass, x.fName), x.fType, x.fSpec}
                   .filter(QRegularExpression(QStringLiteral(".")))
                   .join(u' ');
    return out;
}

}  // namespace

TEST(PhpScanner, CollectsTheDeclarationsOfEachForm)
{
    struct Case {
        const char* code;
        QStringList expected;
    };
    const Case cases[] = {
        // Both PHP sections count, the text between them does not.
        {"<?php function a() {} ?>\n<p>function x() {}</p>\n<?php function b($q) {}",
         {"f ::a():", "f ::b($q):"}},
        // Every assignment is a record; only "new" gives a type.
        {"<?php $f = new Foo; $g = bar(); $f = 1;", {"v ::$f Foo", "v ::$g", "v ::$f"}},
        // A comparison or an arrow after a variable records it as well.
        {"<?php if ($a == 1) {} foreach ($l as $k => $v) {}", {"v ::$a", "v ::$k"}},
        {"<?php function &ref($x) { return $x; }", {"f ::ref($x):"}},
        {"<?php function f(int $a, $b = 2): int { }", {"f ::f(int $a, $b = 2):int"}},
        {"<?php function f(): ?int { }", {"f ::f():"}},
        {"<?php class A extends B { var $x; private $y = 1, $z; }",
         {"c A<B", "v A::x var", "v A::y private", "v A::z private"}},
        {"<?php class A extends \\Lib\\Base { function m() {} }", {"c A<Base", "f A::m():"}},
        // Modifiers before "function" make a method with its visibility; the braces of its
        // body do not end the class.
        {"<?php class K { public static function f() { $a = 1; } protected function g() {} }\nfunction h() {}",
         {"c K<", "f K::f(): public", "f K::g(): protected", "f ::h():"}},
        // A class implementing interfaces keeps its methods.
        {"<?php class C implements I, \\J { function m() {} } function n() {}", {"c C<", "f C::m():", "f ::n():"}},
        {"<?php abstract class D extends E implements I { abstract public function m(); public $p; }",
         {"c D<E", "f D::m(): public", "v D::p public"}},
        // A closure in a method neither ends the class nor becomes a function.
        {"<?php class K { function a() { return array_map(function ($x) { return $x; }, []); } function b() {} }",
         {"c K<", "f K::a():", "f K::b():"}},
        // "Foo::class" names a class, it declares none.
        {"<?php $n = Foo::class; class R { function m() {} }", {"c R<", "f R::m():", "v ::$n"}},
        // Members are read from declarations; assignments in methods are not globals.
        {"<?php class P { function m() { $local = new Q; } } $g = new P;", {"c P<", "f P::m():", "v ::$g P"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Collected(QString::fromUtf8(c.code)), c.expected) << c.code;
}

TEST(PhpScanner, BrokenTextEndsNormally)
{
    struct Case {
        const char* code;
        QStringList expected;
    };
    const Case cases[] = {
        {"no code at all", {}},
        {"<?php $x = 'unclosed; function f() {}", {"v ::$x"}},
        {"<?php /* unclosed function f() {}", {}},
        {"<?php $a #", {}},
        {"<?php $a = 1; //", {"v ::$a"}},
        // "?>" in a line comment does not end the section; the line break ends the comment.
        {"<?php // ?> function hidden() {}\nfunction shown() {}", {"f ::shown():"}},
        {"<?php include ", {}},
        {"<?php include ?><?php function f() {}", {"f ::f():"}},
        {"<?php require(", {}},
        {"<?php class", {}},
        {"<?php class A extends", {}},
        {"<?php function", {}},
        {"<?php function f(", {}},
        {"<?php function f($a = \")\") {}", {"f ::f($a = \")\"):"}},
        {"<?php $s = \"a\\\"b\"; $t = 1;", {"v ::$s", "v ::$t"}},
        // An escaped backslash does not escape the closing quote.
        {"<?php $a = '\\\\'; function f() {}", {"f ::f():", "v ::$a"}},
        {"<?php $s = str_replace('\\\\', '\\\\\\\\', $p); $t = 'x\\'{'; class A { function m() {} }",
         {"c A<", "f A::m():", "v ::$s", "v ::$t"}},
        {"<?php } } } class A { function m() {} }", {"c A<", "f A::m():"}},
        {"<?", {}},
        {"<?php $", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Collected(QString::fromUtf8(c.code)), c.expected) << c.code;

    // NUL characters are blanks.
    const QString withNul = QStringLiteral("<?php") + QChar(0) + QStringLiteral("function") + QChar(0) +
                            QStringLiteral("f() {}");
    EXPECT_EQ(Collected(withNul), QStringList{"f ::f():"});
}

TEST(PhpScanner, PositionsCountEveryLineBreakFormOnce)
{
    // Character index (from 1), column and line of the second function's keyword.
    struct Case {
        const char* code;
        int pos, x, y;
    };
    const Case cases[] = {
        {"<?php function a() {}\nfunction b() {}", 23, 1, 2},
        {"<?php function a() {}\r\nfunction b() {}", 24, 1, 2},
        {"<?php function a() {}\rfunction b() {}", 23, 1, 2},
        {"<?php\r\n\n\r\rfunction a() {}\n\r\n  function b() {}", 31, 3, 7},
        // The characters of a comment or a string on the line count towards the column.
        {"<?php /* é */ $s = 'ab'; function a() {} function b() {}", 42, 42, 1},
        {"<?php function a() {} /* two\nlines */ function b() {}", 39, 10, 2},
    };
    for (const Case& c : cases) {
        TLumPHPFile f(nullptr);
        f.ParseMemory(QString::fromUtf8(c.code), QStringLiteral("@"));
        ASSERT_EQ(f.Funkcje().size(), 2u) << c.code;
        const TLumPHPFunkcja& b = f.Funkcje()[1];
        EXPECT_EQ(b.fPos, c.pos) << c.code;
        EXPECT_EQ(b.fTPos, (SourcePoint{c.x, c.y})) << c.code;
    }
    // A member's place is its modifier's, a variable's its own.
    TLumPHPFile f(nullptr);
    f.ParseMemory(QStringLiteral("<?php\nclass A {\n  private $x;\n}\n$v = 1;"), QStringLiteral("@"));
    ASSERT_EQ(f.Zmienne().size(), 2u);
    EXPECT_EQ(f.Zmienne()[0].fTPos, (SourcePoint{3, 3}));
    EXPECT_EQ(f.Zmienne()[1].fTPos, (SourcePoint{1, 5}));
    EXPECT_EQ(f.Klasy()[0].fTPos, (SourcePoint{1, 2}));
}

TEST(PhpScanner, RecordsTheClassAroundTheCaret)
{
    const QString code = QStringLiteral("<?php class A { function m() { $this->x; } }\n$y = 1;");
    struct Case {
        const char* before;  // the caret stands right after this text
        const char* cls;
    };
    const Case cases[] = {{"$this->", "A"}, {"$y", ""}, {"class A", ""}, {"<?php", ""}};
    for (const Case& c : cases) {
        TLumPHPFile f(nullptr);
        f.fCursorPos = int(code.indexOf(QString::fromUtf8(c.before)) + qstrlen(c.before));
        f.ParseMemory(code, QStringLiteral("@"));
        EXPECT_EQ(f.detectInclassName, QString::fromUtf8(c.cls)) << c.before;
    }
}
