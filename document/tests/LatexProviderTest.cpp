// The LaTeX provider over the fixture latex.dat: the argument context at the caret, the
// control sequences and argument values it offers, and a vocabulary that cannot be read.

#include "ProviderTestSupport.h"

#include "document/providers/LumTEXParser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Completion TexCompletion(CompletionProviders& p, const QString& text)
{
    Completion c;
    p.GetData(QStringLiteral("latex"), TestTextView(QStringLiteral("t.tex"), text), c.list, c.display, TCaretPos{});
    return c;
}

const QStringList kSequences{"\\documentclass", "\\section", "\\usepackage", "\\begin", "\\item", "\\ref", "\\textbf"};

}  // namespace

TEST(LatexProvider, ArgumentContextAtTheCaret)
{
    CompletionProviders p(FixtureProgramFolder());
    struct Case {
        const char* text;
        int code;
        const char* tag;
    };
    const Case cases[] = {
        {"\\sec|", 0, ""},
        {"|", 0, ""},
        {"\\|", 0, ""},
        {"\\documentclass{|", 1, "documentclass"},
        {"\\documentclass{rep|}", 1, "documentclass"},
        {"\\documentclass[a4|", 2, "documentclass"},
        {"\\documentclass [ |", 2, "documentclass"},
        // An optional argument between the name and the brace.
        {"\\documentclass[a4paper]{|", 1, "documentclass"},
        {"\\documentclass [a4paper] {|", 1, "documentclass"},
        // A line break ends the search; before the bracket it is passed over.
        {"\\documentclass{\n|", 0, ""},
        {"\\documentclass\n{|", 1, "documentclass"},
        // Closed arguments and stray brackets.
        {"\\textbf{x}|", 0, ""},
        {"\\textbf{x} y]|", 0, ""},
        {"a}|", 0, ""},
    };
    for (const Case& c : cases) {
        QString tag;
        const int code = p.TEXParser()->InTag(TestTextView(QStringLiteral("t.tex"), QString::fromUtf8(c.text)), tag);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(tag, QString::fromUtf8(c.tag)) << c.text;
    }
}

TEST(LatexProvider, OffersControlSequencesAndArgumentValues)
{
    CompletionProviders p(FixtureProgramFolder());
    const Completion all = TexCompletion(p, QStringLiteral("text \\sec|"));
    EXPECT_EQ(all.list, kSequences);
    EXPECT_EQ(all.display.front(), Shown("ControlSequence", QStringLiteral("\\\\documentclass")));
    EXPECT_EQ(all.display.size(), all.list.size());

    struct Case {
        const char* text;
        QStringList values;
    };
    const Case cases[] = {
        {"\\documentclass{|", {"article", "report", "book"}},
        {"\\documentclass[|", {"a4paper", "letterpaper", "11pt"}},
        {"\\documentclass[a4paper]{|}", {"article", "report", "book"}},
        {"\\usepackage{gr|", {"inputenc", "graphicx"}},
        {"\\usepackage[|", {"utf8"}},
        // A line without braces offers itself, split at ",".
        {"\\section{|", {"\\section"}},
        // The first line that begins with the name counts, also a longer name.
        {"\\beg{|", {"document", "itemize", "enumerate"}},
        {"\\unknown{|", {}},
        {"\\documentclass{\n|", kSequences},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TexCompletion(p, QString::fromUtf8(c.text)).list, c.values) << c.text;
    EXPECT_EQ(TexCompletion(p, QStringLiteral("\\usepackage[|")).display, QStringList{Shown("wartość", QStringLiteral("utf8"))});
}

TEST(LatexProvider, UnreadableVocabularyOffersNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CompletionProviders p(dir.path());
    EXPECT_TRUE(TexCompletion(p, QStringLiteral("\\|")).list.isEmpty());
    EXPECT_TRUE(TexCompletion(p, QStringLiteral("\\begin{|")).list.isEmpty());
    // Read once: a file that appears later is not seen by this document.
    const QString file = dir.filePath(QStringLiteral("data/sfiles/latex/latex.dat"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\\item\n");
    f.close();
    EXPECT_TRUE(TexCompletion(p, QStringLiteral("\\|")).list.isEmpty());
    CompletionProviders fresh(dir.path());
    EXPECT_EQ(TexCompletion(fresh, QStringLiteral("\\|")).list, QStringList{"\\item"});
}
