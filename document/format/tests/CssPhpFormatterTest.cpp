/*
 * Checks the style-sheet and PHP formatters by themselves, comparing whole output texts, line
 * breaks and trailing indentation included. Css and Php build a new formatter for each call, so no
 * case depends on the one before. Only the deep nesting test counts braces instead of comparing
 * the text.
 */
#include "document/format/LumCSSFormatter.h"
#include "document/format/LumPHPFormatter.h"

#include <gtest/gtest.h>

namespace {

QString Css(const QString& code, bool oneLine = false, const QString& newLine = QStringLiteral("\r\n"))
{
    TLumCSSFormatter f;
    f.OneLine = oneLine;
    f.fNewLine = newLine;
    f.Parse(code);
    return f.fOutput;
}

QString Php(const QString& code, const QString& newLine = QStringLiteral("\r\n"))
{
    // The break text goes in before Parse, which splits it into break and indentation at its
    // start.
    TLumPHPFormatter f;
    f.fNewLine = newLine;
    f.Parse(code);
    return f.fOutput;
}

TEST(CssFormatter, SelectorGroupAndBlock)
{
    for (const QString br : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        EXPECT_EQ(Css(QStringLiteral("h1 ,\n h2{color:red;margin: 0 auto;}"), false, br),
                  QStringLiteral("h1, h2 {") + br + QStringLiteral("  color: red;") + br +
                      QStringLiteral("  margin: 0 auto;") + br + QStringLiteral("}"));
    }
    // The one-line layout writes no blank after the colon and adds the semicolon missing after the
    // last declaration.
    EXPECT_EQ(Css(QStringLiteral("h1,h2{color:red;margin: 0}"), true), QStringLiteral("h1, h2 { color:red; margin:0; }"));
}

TEST(CssFormatter, StatementsCommentsAndLeftovers)
{
    EXPECT_EQ(Css(QStringLiteral("@import url(a.css);a{b:c}")), QStringLiteral("@import url(a.css);\r\na {\r\n  b: c;\r\n}"));
    EXPECT_EQ(Css(QStringLiteral("/* head */\na{b:c}")), QStringLiteral("/* head */\r\na {\r\n  b: c;\r\n}"));
    // Text after the last declaration stays in the block.
    EXPECT_EQ(Css(QStringLiteral("a{b:c; /* end */}")), QStringLiteral("a {\r\n  b: c;\r\n  /* end */\r\n}"));
}

TEST(CssFormatter, NestedBlocksStringsAndUrlsStayWhole)
{
    EXPECT_EQ(Css(QStringLiteral("@media print{a{b:c}p{d:e}}x{y:z}")),
              QStringLiteral("@media print {\r\n  a {\r\n    b: c;\r\n  }\r\n  p {\r\n    d: e;\r\n  }\r\n}\r\nx {\r\n  y: z;\r\n}"));
    // The semicolon inside url() and the ";" and "}" inside the quotes must not end the
    // declaration or the block.
    EXPECT_EQ(Css(QStringLiteral("a{background:url(data:image/png;base64,AA==);content:\"x;}\"}")),
              QStringLiteral("a {\r\n  background: url(data:image/png;base64,AA==);\r\n  content: \"x;}\";\r\n}"));
    EXPECT_EQ(Css(QStringLiteral("a:not(.b, .c){d:e}")), QStringLiteral("a:not(.b, .c) {\r\n  d: e;\r\n}"));
}

TEST(PhpFormatter, IfStatementLayout)
{
    // The two blanks at the end are the indentation LineBreak writes after "}" for a line that
    // does not follow.
    EXPECT_EQ(Php(QStringLiteral("if ($a) { foo($a); }")),
              QStringLiteral("  if ($a)\r\n  {\r\n    foo($a);\r\n  }\r\n  "));
    EXPECT_EQ(Php(QStringLiteral("for ($i=0; $i<3; $i++) { x(); }"), QStringLiteral("\n")),
              QStringLiteral("  for ($i=0;$i<3;$i++)\n  {\n    x();\n  }\n  "));
}

TEST(PhpFormatter, BlankLinesAndComments)
{
    // Three empty lines become one; "// end" stays behind its statement, while "// own" keeps its
    // own line.
    EXPECT_EQ(Php(QStringLiteral("a();\n\n\n\nb(); // end\n// own\nc();")),
              QStringLiteral("  a();\r\n\r\n  b(); // end\r\n  // own\r\n  c();\r\n  "));
    EXPECT_EQ(Php(QStringLiteral("a(); # hash\nb();")), QStringLiteral("  a(); # hash\r\n  b();\r\n  "));
    EXPECT_EQ(Php(QString::fromUtf8("$Ӓ = 1;")), QString::fromUtf8("  $Ӓ=1;\r\n  "));
}

TEST(PhpFormatter, WordsStringsAndHeredocsStayIntact)
{
    // The here-document keeps its "\n" breaks although the formatter writes "\r\n" after the
    // statement. "=>" is read as "=" and ">", so only the blank after it stays.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"return $a instanceof B;", "  return $a instanceof B;\r\n  "},
        {"$s = 'it\\'s; {x}';", "  $s='it\\'s; {x}';\r\n  "},
        {"$x = $a - -1 . 5;", "  $x=$a- -1 . 5;\r\n  "},
        {"$h = <<<EOT\n  a;  {b}\n  EOT;\n", "  $h=<<<EOT\n  a;  {b}\n  EOT;\r\n  "},
        {"$f = fn($x) => $x;", "  $f=fn ($x)=> $x;\r\n  "},
        {"final class A {}", "  final class A\r\n  {\r\n  }\r\n  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Php(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(PhpFormatter, UnbalancedBracesKeepIndentationAtZeroOrMore)
{
    // The first "}" lowers the indentation from 2 to 0 and the second leaves it at 0, so even the
    // first line starts without blanks.
    EXPECT_EQ(Php(QStringLiteral("} } x();")), QStringLiteral("}\r\n}\r\nx();\r\n"));
}

}  // namespace

namespace {

TEST(CssFormatter, DeepNestingStopsBeingFollowed)
{
    // Passing means returning at all from 100000 open blocks, and with each brace still there; the
    // layout itself is not checked.
    const QString deep = QString(QStringLiteral("a{")).repeated(100000) + QString(100000, u'}');
    const QString out = Css(deep);
    EXPECT_EQ(out.count(u'{'), 100000);
    EXPECT_EQ(out.count(u'}'), 100000);
}

}  // namespace
