// The JavaScript provider over the fixture data.ini: which section the chain at the caret
// resolves to, the exact lines it adds to both lists, the parameter hints of a call, and
// a vocabulary that is missing, unreadable or changed on disk.

#include "ProviderTestSupport.h"

#include "document/providers/LumJSParser.h"
#include "document/providers/VocabularyLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Completion JsCompletion(CompletionProviders& p, const QString& text)
{
    TestTextView view(QStringLiteral("t.txt"), text);
    Completion c;
    p.JSParser()->GetData(view, c.list, c.display, TCaretPos{});
    return c;
}

// The caret stands where the call's opening bracket follows.
QStringList Hints(CompletionProviders& p, const QString& text, const QString& funcName)
{
    TestTextView view(QStringLiteral("t.txt"), text);
    QStringList items;
    p.JSParser()->GetParamsData(view, items, funcName, view.CaretStrPos());
    return items;
}

QString Typed(const char* kind, const QString& shown, const QString& type)
{
    return Shown(kind, shown) + QStringLiteral("\\tl\\\\s3\\") + type;
}

// Counts the warnings logged while it lives.
class WarningCounter {
public:
    WarningCounter() { FPrevious = qInstallMessageHandler(&WarningCounter::Handle); }
    ~WarningCounter() { qInstallMessageHandler(FPrevious); }
    static inline int count = 0;

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type == QtWarningMsg)
            ++count;
    }
    QtMessageHandler FPrevious;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

TEST(JsProvider, ChainAtTheCaretChoosesTheSection)
{
    CompletionProviders p(FixtureProgramFolder());
    struct Case {
        const char* text;
        const char* list;  // the inserted texts, joined by ","
    };
    const Case cases[] = {
        // A global's type names the section; a name given twice keeps its first section.
        {"var x = document.|", "getElementById(),title,body"},
        {"document.ti|", "getElementById(),title,body"},
        {"document.body.|", "innerHTML,click()"},
        // Found among the window's members when the globals lack it.
        {"location.|", "href,reload()"},
        // No global of that name: the object's own name is the section.
        {"Math.|", "PI,max()"},
        {"x = Math.ma|", "PI,max()"},
        {"nothing.|", ""},
        {"document.nothing.|", ""},
        // The last line of the file is read like the others.
        {"JSON.|", "parse(),stringify()"},
        // Strings, also a quote at the text's start.
        {"'abc'.|", "length,charAt()"},
        {"\"a\".ch|", "length,charAt()"},
        {"'.|", "length,charAt()"},
        // jQuery: "$(...)" and "$" itself; entries of only "@" or "()" are read past.
        {"$('#x').|", "hide(),css(),attr(),attr()"},
        {"$.|", "ajax(),each()"},
        {"$.aj|", "ajax(),each()"},
        // After "new": the constructors, each called.
        {"var d = new Da|", "Date(),Array(),Map()"},
        {"new |", "Date(),Array(),Map()"},
        // A name alone: the globals, then the window's members.
        {"par|", "document,alert(),parseInt(),JSON,noArgs(),location,setTimeout()"},
        {"|", "document,alert(),parseInt(),JSON,noArgs(),location,setTimeout()"},
        {"$|", "document,alert(),parseInt(),JSON,noArgs(),location,setTimeout()"},
        {"renew |", "document,alert(),parseInt(),JSON,noArgs(),location,setTimeout()"},
        // A ")" without its "(": the whole text is the argument list.
        {"a).|", ""},
        {")).|", ""},
        {"f(x).|", ""},
        // Arguments are skipped to the nearest "(", nested calls not matched.
        {"$(f(a.b)).h|", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsCompletion(p, QString::fromUtf8(c.text)).list.join(u','), QString::fromUtf8(c.list)) << c.text;
}

TEST(JsProvider, DisplayLinesCarryKindAndType)
{
    CompletionProviders p(FixtureProgramFolder());
    const Completion doc = JsCompletion(p, QStringLiteral("document.|"));
    EXPECT_EQ(doc.display, (QStringList{Typed("function", "getElementById(elementId)", "HTMLElement"),
                                        Typed("property", "title", "string"), Typed("property", "body", "HTMLElement")}));
    const Completion jq = JsCompletion(p, QStringLiteral("$(this).|"));
    EXPECT_EQ(jq.display, (QStringList{Typed("function", "hide()", "jQuery"), Typed("function", "css(name)", "string"),
                                       Typed("function", "attr(name)", "jQuery"),
                                       Typed("function", "attr(name, value)", "jQuery")}));
    const Completion ctor = JsCompletion(p, QStringLiteral("new |"));
    EXPECT_EQ(ctor.display, (QStringList{Typed("class", "Date(value)", ""), Typed("class", "Array(length)", ""),
                                         Typed("class", "Map()", "")}));
    const Completion globals = JsCompletion(p, QStringLiteral("p|"));
    EXPECT_EQ(globals.display[2], Typed("function", "parseInt(string, radix)", "number"));
}

TEST(JsProvider, ParameterHintsOfACall)
{
    CompletionProviders p(FixtureProgramFolder());
    EXPECT_EQ(Hints(p, QStringLiteral("x = parseInt|("), QStringLiteral("parseInt")),
              QStringList{QStringLiteral("\\s1\\function \\s2\\parseInt\\s5\\(\\s3\\\\x\\string\\s5\\,\\x\\ "
                                         "\\s3\\\\x\\radix\\s5\\\\x\\ ) \\s6\\ // parses an integer")});
    EXPECT_EQ(Hints(p, QStringLiteral("noArgs|("), QStringLiteral("noArgs")),
              QStringList{QStringLiteral("\\s1\\function \\s2\\noArgs\\s5\\()")});
    // Overloads in file order, each with its comment.
    EXPECT_EQ(Hints(p, QStringLiteral("$(a).attr|("), QStringLiteral("attr")),
              (QStringList{QStringLiteral("\\s1\\function \\s2\\attr\\s5\\(\\s3\\\\x\\name\\s5\\\\x\\ ) \\s6\\ //reads"),
                           QStringLiteral("\\s1\\function \\s2\\attr\\s5\\(\\s3\\\\x\\name\\s5\\,\\x\\ "
                                          "\\s3\\\\x\\value\\s5\\\\x\\ ) \\s6\\ //sets")}));
    EXPECT_EQ(Hints(p, QStringLiteral("new Date|("), QStringLiteral("Date")),
              QStringList{QStringLiteral("\\s1\\function \\s2\\Date\\s5\\(\\s3\\\\x\\value\\s5\\\\x\\ )")});
    EXPECT_EQ(Hints(p, QStringLiteral("Math.max|("), QStringLiteral("max")).size(), 1);
    EXPECT_EQ(Hints(p, QStringLiteral("setTimeout|("), QStringLiteral("setTimeout")).size(), 1);
    // A property of that name, or a call of an unknown object, gives no hint.
    EXPECT_TRUE(Hints(p, QStringLiteral("document.title|("), QStringLiteral("title")).isEmpty());
    EXPECT_TRUE(Hints(p, QStringLiteral("nothing.max|("), QStringLiteral("max")).isEmpty());
    // Hints are appended to what the popup already holds.
    TestTextView view(QStringLiteral("t.txt"), QStringLiteral("noArgs|("));
    QStringList items{QStringLiteral("kept")};
    p.JSParser()->GetParamsData(view, items, QStringLiteral("noArgs"), view.CaretStrPos());
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(items.front(), QStringLiteral("kept"));
}

TEST(JsProvider, MissingUnreadableOrChangedVocabulary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CompletionProviders p(dir.path());
    const QString file = dir.filePath(QStringLiteral("data/sfiles/js/data.ini"));
    // Missing: nothing offered, no failure, the lists still cleared, one warning logged.
    TestTextView view(QStringLiteral("t.txt"), QStringLiteral("document.|"));
    Completion c{{QStringLiteral("old")}, {QStringLiteral("old")}};
    {
        WarningCounter warnings;
        WarningCounter::count = 0;
        p.JSParser()->GetData(view, c.list, c.display, TCaretPos{});
        EXPECT_TRUE(Hints(p, QStringLiteral("alert|("), QStringLiteral("alert")).isEmpty());
        EXPECT_EQ(WarningCounter::count, 1);
    }
    EXPECT_TRUE(c.list.isEmpty());
    EXPECT_TRUE(c.display.isEmpty());
    // A folder in the file's place reads as missing.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_TRUE(JsCompletion(p, QStringLiteral("|")).list.isEmpty());
    ASSERT_TRUE(QDir(file).removeRecursively());
    // A file that appears, and later changes, is read at the next request.
    WriteFile(file, "[none]\r\nalert(message)\r\n");
    EXPECT_EQ(JsCompletion(p, QStringLiteral("|")).list, QStringList{QStringLiteral("alert()")});
    WriteFile(file, "[none]\rconfirm(message)\rprompt(message, default)\r");
    EXPECT_EQ(JsCompletion(p, QStringLiteral("|")).list,
              (QStringList{QStringLiteral("confirm()"), QStringLiteral("prompt()")}));
}

TEST(JsProvider, VocabularyLinesDecodeAndSplit)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        {"\xEF\xBB\xBFz\xC5\xBC", {QStringLiteral(u"zż")}},
        {"z\xC5\xBC", {QStringLiteral(u"zż")}},
        // Not UTF-8: the ANSI code page setting (1250 unless changed).
        {"z\xBF", {QStringLiteral(u"zż")}},
        {QByteArray("\xFF\xFEz\0|\x01\n\0", 8), {QStringLiteral(u"zż")}},
        {QByteArray("\xFE\xFF\0z\x01|", 6), {QStringLiteral(u"zż")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VocabularyLines::SplitLines(c.bytes), c.lines) << c.bytes.toHex().constData();
}

TEST(JsProvider, ScriptsOfDocumentsReachItThroughTheOwner)
{
    CompletionProviders p(FixtureProgramFolder());
    const auto offered = [&](const char* file, const char* text) {
        const TestTextView view(QString::fromLatin1(file), QString::fromUtf8(text));
        Completion c;
        p.GetData(view.LanguageKeyAt(view.CaretStrPos()), view, c.list, c.display, TCaretPos{});
        return c.list.join(u',');
    };
    EXPECT_EQ(offered("t.js", "var t = document.|"), QStringLiteral("getElementById(),title,body"));
    EXPECT_EQ(offered("t.html", "<p>x</p><script>\nvar l = location.|\n</script>"), QStringLiteral("href,reload()"));
}
