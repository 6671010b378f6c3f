// The contracts of the web lexers that other parts of the program rely on: which lexer
// is in force where (the document window switches its keys, completion and formatting by
// it), and sub-lexer references that never lead a lexer back to itself.

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntaxNames.h"

#include <QSet>
#include <gtest/gtest.h>
#include <functional>

namespace {

const QString kShippedLibrary = QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl");

struct Library {
    TComponent owner;
    TSyntaxManager* lib;
    Library()
    {
        RegisterLexerClasses();
        lib = new TSyntaxManager(&owner);
        lib->LoadFromFile(kShippedLibrary);
    }
};

// The language key in force at each marked place of a document analysed to its end.
// A marker is the text right after a "|", which is removed before the analysis.
QStringList KeysAtMarks(TSyntaxManager* lib, const QString& fileName, QString text)
{
    QList<int> marks;
    for (int i = text.indexOf(u'|'); i >= 0; i = text.indexOf(u'|', i)) {
        marks << i;
        text.remove(i, 1);
    }
    TSyntAnalyzer* lexer = lib->AnalyzerForFile(fileName);
    if (!lexer)
        return {QStringLiteral("no lexer for ") + fileName};
    TSyntMemoStrings store;
    store.SetTextStr(text);
    TClientSyntAnalyzer analysis(lexer, [&store] { return &store; }, nullptr);
    analysis.CompleteAnalysis();
    QStringList keys;
    for (int pos : marks) {
        TSyntAnalyzer* at = analysis.AnalyzerAtPos(pos);
        keys << (at ? DecodeSyntaxName(at->LexerName()) : QStringLiteral("none"));
    }
    return keys;
}

}  // namespace

TEST(WebLexers, LanguageKeyFollowsTheEmbeddedCode)
{
    Library l;
    struct Case {
        const char* file;
        const char* text;
        QStringList keys;
    };
    const Case cases[] = {
        {"page.php", "|<p>a</p><?php |$x = 1; ?>|<b>", {"html", "php", "html"}},
        // Blanks before "?>" and "<?php": the checks run before and after blanks are skipped.
        {"page.php", "<?php $a = 1 ?>\n  |<p>x</p>\n  <?php |$b ?>\n|<i>", {"html", "php", "html"}},
        {"code.php", "<?php\n|echo 1;\n// no end tag", {"php"}},
        {"page.php", "<p></p><script>|var a = <?php |echo 1 ?>|;</script>|<p>", {"javascript", "php", "javascript", "html"}},
        {"page.php", "<p class=\"a <?php |echo $c ?>| b\">|t</p>", {"php", "html", "html"}},
        // "?>" ends PHP code in a line comment, not in a string.
        {"page.php", "<?php // note ?>|<p><?php $s = \"?>|\"; ?>", {"html", "php"}},
        {"page.html", "<style>|p {}</style><script>|x()</script><?php |$y ?>|<br>",
         {"css", "javascript", "php", "html"}},
        // A script ends at its end tag even inside a string, as in a browser.
        {"page.html", "<script>var s = \"</script>|<p>\";", {"html"}},
        {"page.htm", "<style>p { content: \"</style>|<p>\" }", {"html"}},
        {"sheet.css", "|a { color: red }", {"css"}},
        {"app.js", "|let a = 1;", {"javascript"}},
        {"data.xml", "<a>|<?php x ?></a>", {"xml"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeysAtMarks(l.lib, QString::fromLatin1(c.file), QString::fromUtf8(c.text)), c.keys) << c.text;
}

TEST(WebLexers, SubLexersNeverLeadBackToTheirLexer)
{
    Library l;
    std::function<bool(TSyntAnalyzer*, QSet<TSyntAnalyzer*>&)> reaches;
    reaches = [&](TSyntAnalyzer* lexer, QSet<TSyntAnalyzer*>& path) {
        if (path.contains(lexer))
            return true;
        path.insert(lexer);
        for (int i = 0; i < lexer->SubAnalyzers()->Count(); ++i)
            if (TSyntAnalyzer* sub = lexer->SubAnalyzers()->Items(i)->SyntAnalyzer(); sub && reaches(sub, path))
                return true;
        path.remove(lexer);
        return false;
    };
    for (int i = 0; i < l.lib->AnalyzerCount(); ++i) {
        QSet<TSyntAnalyzer*> path;
        EXPECT_FALSE(reaches(l.lib->Items(i), path)) << l.lib->Items(i)->LexerName().toStdString();
    }
    // The sub-lexer rules of the web lexers all found their lexers.
    for (const char* name : {"Web::HTML Documents", "Web::PHP"}) {
        TSyntAnalyzer* lexer = l.lib->FindAnalyzer(QString::fromLatin1(name));
        ASSERT_NE(lexer, nullptr) << name;
        for (int i = 0; i < lexer->SubAnalyzers()->Count(); ++i)
            EXPECT_NE(lexer->SubAnalyzers()->Items(i)->SyntAnalyzer(), nullptr) << name;
    }
}

TEST(WebLexers, KeysOfTheWebLexers)
{
    Library l;
    const std::pair<const char*, const char*> keys[] = {
        {"Web::HTML Documents", "html"}, {"Web::Style sheets", "css"}, {"Web::Java Script", "javascript"},
        {"Web::PHP", "php"}, {"Embedded::PHP", "php"}, {"Web::XML", "xml"},
    };
    for (const auto& [name, key] : keys) {
        TSyntAnalyzer* lexer = l.lib->FindAnalyzer(QString::fromLatin1(name));
        ASSERT_NE(lexer, nullptr) << name;
        EXPECT_EQ(DecodeSyntaxName(lexer->LexerName()), QString::fromLatin1(key));
    }
    // The embedded code lexer is never offered for a file of its own.
    EXPECT_TRUE(l.lib->FindAnalyzer(QStringLiteral("Embedded::PHP"))->Internal());
    EXPECT_EQ(l.lib->AnalyzerForFile(QStringLiteral("x.php")), l.lib->FindAnalyzer(QStringLiteral("Web::PHP")));
}

// Inputs that run away in a naive lexer: a 1 MB line inside one construct, constructs
// never closed, tags nested thousands deep. Each analysis must end with the whole text
// covered by tokens up to its last character, and every end tag must close its range.
TEST(WebLexers, BadInputEndsAndFoldsStayBalanced)
{
    Library l;
    const QString mb(1 << 20, u'x');
    const QString deep = QStringLiteral("<div>").repeated(5000) + QStringLiteral("</div>").repeated(5000);
    struct Case {
        const char* file;
        QString text;
        int closedRanges;  // -1: not counted
    };
    const Case cases[] = {
        {"a.js", QStringLiteral("var s = \"") + mb, -1},
        {"a.js", QStringLiteral("x = `") + mb + QStringLiteral("`; /") + mb, -1},
        {"a.css", QStringLiteral("a { b: ") + mb, -1},
        {"a.html", QStringLiteral("<p title=\"") + mb, -1},
        {"a.html", QStringLiteral("<!-- ") + mb, -1},
        {"a.html", QStringLiteral("<script>var s = '") + mb + QStringLiteral("</script><p>"), -1},
        {"a.php", QStringLiteral("<?php $s = '?>") + mb, -1},
        {"a.php", QStringLiteral("<b>") + mb + QStringLiteral("<?php /* ") + mb, -1},
        {"a.xml", QStringLiteral("<![CDATA[") + mb, -1},
        {"a.html", deep, 5000},
        {"a.xml", deep, 5000},
    };
    for (const Case& c : cases) {
        TSyntAnalyzer* lexer = l.lib->AnalyzerForFile(QString::fromLatin1(c.file));
        ASSERT_NE(lexer, nullptr);
        TSyntMemoStrings store;
        store.SetTextStr(c.text);
        TClientSyntAnalyzer analysis(lexer, [&store] { return &store; }, nullptr);
        analysis.CompleteAnalysis();
        SCOPED_TRACE(std::string(c.file) + ": " + c.text.left(40).toStdString());
        ASSERT_GT(analysis.TagCount(), 0);
        EXPECT_EQ(analysis.Tags(analysis.TagCount() - 1).EndPos(), c.text.size());
        if (c.closedRanges >= 0) {
            int closed = 0;
            for (int i = 0; i < analysis.RangeCount(); ++i)
                closed += analysis.Ranges(i)->IsClosed() ? 1 : 0;
            EXPECT_EQ(closed, c.closedRanges);
        }
    }
}
