// Checks of the shipped lexer library as a whole; each lexer's own fixtures live beside it.

#include "engine/ecSyntAnal.h"
#include "engine/ecSyntaxNames.h"
#include "engine/ecZRegExpr.h"
#include "platform/Exception.h"
#include "tools/lexlib/LexLibAssembler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// kLibrary is built from kSource, so kSource must stay declared first: globals of one file are
// initialised in order.
const QString kSource = QStringLiteral(TALDRIX_SOURCE_DIR);
const QString kLibrary = kSource + QStringLiteral("/data/LexLib.lxl");

// A file that can't be opened reads as empty, so it shows up as a failed comparison in the tests
// below, not as an exception.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(LexLib, ShippedLibraryIsTheAssemblyOfItsSources)
{
    const QByteArray assembled =
        AssembleLexerLibrary(ReadLexerManifest(kSource + QStringLiteral("/tools/lexlib/lexers.txt")));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both libraries in full; the
    // message gives the rebuild command instead.
    EXPECT_TRUE(assembled == readFile(kLibrary))
        << "data/LexLib.lxl is out of date: rebuild it with "
           "build/tools/lexlib/taldrix-lexlib tools/lexlib/lexers.txt data/LexLib.lxl";
}

// Loads the shipped file and asks each token and sub-lexer rule whether it is invalid. Block rules
// are checked through their masks, which are compiled here one by one.
TEST(LexLib, EveryRuleOfTheShippedLibraryCompiles)
{
    TSyntaxManager library;
    library.LoadFromFile(kLibrary);
    for (int i = 0; i < library.AnalyzerCount(); ++i) {
        TSyntAnalyzer* lexer = library.Items(i);
        SCOPED_TRACE(lexer->LexerName().toStdString());
        for (int r = 0; r < lexer->TokenRules()->Count(); ++r)
            EXPECT_FALSE(lexer->TokenRules()->Items(r)->IsInvalid())
                << "token rule " << lexer->TokenRules()->Items(r)->DisplayName().toStdString();
        for (int r = 0; r < lexer->SubAnalyzers()->Count(); ++r)
            EXPECT_FALSE(lexer->SubAnalyzers()->Items(r)->IsInvalid())
                << "sub-lexer rule " << lexer->SubAnalyzers()->Items(r)->DisplayName().toStdString();
        for (int r = 0; r < lexer->BlockRules()->Count(); ++r) {
            TTagBlockCondition* rule = lexer->BlockRules()->Items(r);
            for (int c = 0; c < rule->ConditionList()->Count(); ++c) {
                TSingleTagCondition* cond = rule->ConditionList()->Items(c);
                // Only these two condition types have their tag strings compiled as expressions
                // here; the strings of other types are skipped.
                if (cond->CondType() != tcMask && cond->CondType() != tcStrictMask)
                    continue;
                for (const QString& mask : cond->TagList()->Strings()) {
                    TecRegExpr re;
                    // Set before the expression, so that the mask is judged under the default
                    // modifiers.
                    SetDefaultModifiers(&re);
                    re.SetExpression(mask);
                    EXPECT_FALSE(re.IsInvalid()) << "block rule " << rule->DisplayName().toStdString()
                                                 << ", mask " << mask.toStdString();
                }
            }
        }
    }
}

TEST(LexLib, EveryLexerHasOneLanguageKey)
{
    TSyntaxManager library;
    library.LoadFromFile(kLibrary);
    for (int i = 0; i < library.AnalyzerCount(); ++i) {
        const QString name = library.Items(i)->LexerName();
        // "Test::Outer" would pass with one separator, while a name like "A::B::C" counts two and
        // fails.
        EXPECT_LE(name.count(QStringLiteral("::")), 1) << name.toStdString();
        EXPECT_FALSE(DecodeSyntaxName(name).isEmpty()) << name.toStdString();
    }
}

// Assembles two small sources, reads the result back and follows the link from one lexer to the
// other. Then it assembles a good source followed by a broken one and checks which file the error
// names.
TEST(LexLib, AssemblyResolvesSubLexersAcrossSourcesAndNamesBrokenSources)
{
    const QString data = kSource + QStringLiteral("/tools/lexlib/tests/data/");
    const QStringList sources = ReadLexerManifest(data + QStringLiteral("manifest.txt"));
    // An assertion, since the checks that follow count on exactly two lexers.
    ASSERT_EQ(sources.size(), 2);
    QByteArray text = AssembleLexerLibrary(sources);

    TSyntaxManager library;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    library.LoadFromStream(buffer);
    ASSERT_EQ(library.AnalyzerCount(), 2);
    TSyntAnalyzer* outer = library.FindAnalyzer(QStringLiteral("Test::Outer"));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->SubAnalyzers()->Count(), 1);
    // Compares pointers: the rule must refer to the very lexer object held by this library, after
    // the assembled text has been written out and read again.
    EXPECT_EQ(outer->SubAnalyzers()->Items(0)->SyntAnalyzer(), library.FindAnalyzer(QStringLiteral("Test::Inner")));

    try {
        // inner.lex comes first and is one that loads, so the error has to name the second source
        // and not merely the first in the list.
        AssembleLexerLibrary({data + QStringLiteral("inner.lex"), data + QStringLiteral("broken.lex")});
        // FAIL records the failure and returns from the test; it throws no exception that the
        // catch below could take for the expected one.
        FAIL() << "a broken source must stop the assembly";
    } catch (const Exception& e) {
        // The assembler puts the bare file name, without its folder, before the reader's message.
        // A missing broken.lex would give "Cannot open lexer source" instead and fail here.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("broken.lex: "))) << e.what();
    }
}

TEST(LexLib, ShippedUserStylesLoadAndAreInTheFormTheProgramWrites)
{
    TSyntStyles styles;
    styles.setObjectName(QStringLiteral("SyntStyles"));  // the program's name for it
    styles.LoadFromFile(kSource + QStringLiteral("/data/Data.ecs"));
    // Stops an empty load from reaching the checks below.
    ASSERT_GT(styles.Styles()->Count(), 0);
    QStringList names;
    for (int i = 0; i < styles.Styles()->Count(); ++i)
        names << styles.Styles()->Items(i)->DisplayName();
    // A name with letters outside ASCII shows that the text was decoded properly on loading.
    EXPECT_TRUE(names.contains(QStringLiteral("Wyróżnienie")));
    // Saved again unchanged, so a user's first save shows no spurious difference.
    const QString copy = QDir::temp().filePath(QStringLiteral("Data.ecs"));
    styles.SaveToFile(copy);
    // The comparison is byte for byte, so a change in line ends, order or number format in the
    // shipped file also fails it.
    EXPECT_TRUE(readFile(copy) == readFile(kSource + QStringLiteral("/data/Data.ecs")))
        << readFile(copy).toStdString();
}
