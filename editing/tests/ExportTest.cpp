// The exporters over an editor with a small lexer: whole documents against golden files,
// escaping, ranges and column blocks, hidden text, letter case, the tables of the RTF
// document, and delivery to files and the clipboard.

#include "ExportFixture.h"
#include "editing/print/ExportServices.h"
#include "editing/print/ecSyntExport.h"
#include "editor/ecStyleList.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecUserRanges.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_clipboard.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "platform/testing/FakeClipboard.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(
    "if (a < b) x = \"s & t\"; // note\r\n"
    "\twhile @big #gone# y\r\n"
    "  zażółć 😀 é\r\n"
    "end");

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares with a file of editing/tests/data/export; a mismatch leaves the actual output
// beside the test binary for a look.
void ExpectGolden(const QByteArray& actual, const char* name)
{
    const QString golden = QStringLiteral(EDITING_TEST_DATA "/export/") + QLatin1String(name);
    const QByteArray expected = ReadFile(golden);
    if (actual != expected) {
        QFile out(QDir::current().filePath(QLatin1String(name) + QStringLiteral(".actual")));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(expected)) << name;
}

// The body of an HTML export as text again: tags dropped, references resolved.
QString HtmlText(QString body)
{
    body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    static const QRegularExpression ref(QStringLiteral("&(#(\\d+)|lt|gt|amp);"));
    QString out;
    qsizetype last = 0;
    for (auto it = ref.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        out += body.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("lt"))
            out += u'<';
        else if (name == QLatin1String("gt"))
            out += u'>';
        else if (name == QLatin1String("amp"))
            out += u'&';
        else
            out += QString::fromUcs4(std::u32string(1, char32_t(m.captured(2).toUInt())).data(), 1);
        last = m.capturedEnd();
    }
    return out + body.mid(last);
}

template <class Exporter>
QString Body(TSyntMemoCore& memo, const QString& text)
{
    memo.SetText(text);
    Exporter e;
    e.SetSyntMemo(&memo);
    e.ExportAll();
    return e.ExportData();
}

QString HtmlBody(TSyntMemoCore& memo, const QString& text)
{
    memo.SetText(text);
    THTMLSyntExport e;
    e.SetSyntMemo(&memo);
    e.ExportAll();
    return e.GetHtmlBody();
}

// The RTF body between the header's last control word and the closing brace.
QString RtfBody(TSyntMemoCore& memo, const QString& text)
{
    QString data = Body<TRTFSyntExport>(memo, text);
    data = data.mid(data.indexOf(QLatin1String("\\plain")) + 6);
    data.chop(1);
    return data;
}

}  // namespace

TEST(Export, WholeDocumentsMatchTheirGoldenFiles)
{
    ExportFixture f;
    f.memo.SetText(kSample);
    THTMLSyntExport html;
    html.SetSyntMemo(&f.memo);
    html.ExportAll();
    ExpectGolden(html.ExportData().toUtf8(), "sample.html");

    TRTFSyntExport rtf;
    rtf.SetSyntMemo(&f.memo);
    rtf.ExportAll();
    ExpectGolden(rtf.ExportData().toLatin1(), "sample.rtf");
    // Nothing but ASCII: every other character is a Unicode control word.
    for (QChar c : rtf.ExportData())
        ASSERT_LT(c.unicode(), 128);

    TPlainTextSyntExport plain;
    plain.SetSyntMemo(&f.memo);
    plain.ExportAll();
    EXPECT_EQ(plain.ExportData(), kSample);
}

TEST(Export, HtmlEscapesMarkupAndWritesOneReferencePerCharacter)
{
    ExportFixture f(false);
    struct Case {
        QString text, html;
    } cases[] = {
        {QStringLiteral("<&>"), QStringLiteral("&lt;&amp;&gt;")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral("a   b c"), QStringLiteral("a   b c")},
        {QStringLiteral("ą é"), QStringLiteral("&#261; é")},
        {QStringLiteral("😀"), QStringLiteral("&#128512;")},
        {QString(QChar(0xD83D)) + u'x', QStringLiteral("&#65533;x")},
        {QString(QChar(0xDE00)), QStringLiteral("&#65533;")},
        {QString(QChar(0)) + u'a', QStringLiteral("&#65533;a")},
        {QStringLiteral("\"'"), QStringLiteral("\"'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlBody(f.memo, c.text), c.html) << c.text.toStdString();
}

TEST(Export, HtmlEscapesACharacterWhereverItLiesInAStretch)
{
    // Stretches are tested several units at a time: each character that needs escaping,
    // and its neighbours among those that do not, at every place of stretches around the
    // block sizes, with text after them (a next line) and without.
    ExportFixture f(false);
    struct Case {
        QString text, html;
    } cases[] = {
        {QStringLiteral("<"), QStringLiteral("&lt;")},
        {QStringLiteral(">"), QStringLiteral("&gt;")},
        {QStringLiteral("&"), QStringLiteral("&amp;")},
        {QString(QChar(0)), QStringLiteral("&#65533;")},
        {QStringLiteral("="), QStringLiteral("=")},
        {QStringLiteral("?"), QStringLiteral("?")},
        {QString(QChar(0x7F)), QString(QChar(0x7F))},
        {QString(QChar(0x80)), QString(QChar(0x80))},
        {QString(QChar(0xFF)), QString(QChar(0xFF))},
        {QString(QChar(0x13C)), QStringLiteral("&#316;")},
        {QString(QChar(0x7FFF)), QStringLiteral("&#32767;")},
        {QString(QChar(0x8000)), QStringLiteral("&#32768;")},
        {QString(QChar(0xFFFD)), QStringLiteral("&#65533;")},
        {QStringLiteral("😀"), QStringLiteral("&#128512;")},
    };
    for (const Case& c : cases) {
        for (const int length : {1, 7, 8, 9, 15, 16, 17, 24, 33}) {
            for (int at = 0; at < length; ++at) {
                for (const QString& after : {QString(), QStringLiteral("\r\n0123456789abcdef")}) {
                    const QString before(at, u'a'), rest(length - at - 1, u'b');
                    EXPECT_EQ(HtmlBody(f.memo, before + c.text + rest + after), before + c.html + rest + after)
                        << c.html.toStdString() << " at " << at << " of " << length;
                }
            }
        }
    }
}

TEST(Export, HtmlExpandsTabsToTheEditorsStopsAndKeepsLeadingBlanks)
{
    ExportFixture f(false);
    // One stop at 4: tabs every 4 columns; a tab's width depends on where it starts.
    EXPECT_EQ(HtmlBody(f.memo, QStringLiteral("\tx\r\nab\tc\r\n  d\te")),
              QStringLiteral("    x\r\nab  c\r\n  d e"));
    // Tabs beside entities, references and each other; a pair of surrogates takes two columns.
    struct Case {
        QString text, html;
    } cases[] = {
        {QStringLiteral("<\t>\t\t&ą\tb"), QStringLiteral("&lt;   &gt;       &amp;&#261;  b")},
        {QStringLiteral("😀\tx"), QStringLiteral("&#128512;  x")},
        {QStringLiteral("a\t"), QStringLiteral("a   ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlBody(f.memo, c.text), c.html) << c.text.toStdString();
    f.memo.TabList()->SetAsString(QStringLiteral("2 10"));
    EXPECT_EQ(HtmlBody(f.memo, QStringLiteral("\ta\tb")), QStringLiteral("  a       b"));

    // A piece that starts inside a line (after hidden text) gets its column from the text
    // before it, hidden or not, as column blocks count it: the tab starts at column 6.
    ExportFixture g;
    g.memo.TabList()->SetAsString(QStringLiteral("8"));
    const QString body = HtmlBody(g.memo, QStringLiteral("a#xyz#\tb"));
    EXPECT_EQ(HtmlText(body), QStringLiteral("a  b"));
}

TEST(Export, HtmlTextIsTheSourceAfterUnescaping)
{
    ExportFixture f;
    for (const QString& text : {kSample, QStringLiteral("x<y && y>z // <b>&amp;</b>\n\n\"a\"  b"),
                                QStringLiteral("plain\r\n\r\n  indented\r\nlast line\r\n")}) {
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        expected.remove(QStringLiteral("#gone#"));
        expected.replace(u'\t', QStringLiteral("    "));
        EXPECT_EQ(HtmlText(HtmlBody(f.memo, text)), expected);
    }
}

TEST(Export, RtfEscapesIntoAscii)
{
    ExportFixture f(false);
    struct Case {
        QString text, rtf;
    } cases[] = {
        {QStringLiteral("ą"), QStringLiteral("\\u261?")},
        {QStringLiteral("é"), QStringLiteral("\\u233?")},
        {QStringLiteral("😀"), QStringLiteral("\\u-10179?\\u-8704?")},
        {QStringLiteral("a\tb"), QStringLiteral("a\\tab b")},
        {QStringLiteral("{\\}"), QStringLiteral("\\{\\\\\\}")},
        {QString(QChar(0xDC00)) + QChar(0), QStringLiteral("\\u-3?\\'00")},
    };
    for (const Case& c : cases) {
        const QString body = RtfBody(f.memo, c.text);
        EXPECT_TRUE(body.endsWith(c.rtf + QStringLiteral("\r\n"))) << body.toStdString();
    }
}

TEST(Export, RangesKeepTheirLinesAndBlocksTheirColumns)
{
    ExportFixture f;
    f.memo.SetText(QStringLiteral("line one\r\nline two\r\nline three\r\n"));
    TPlainTextSyntExport plain;
    plain.SetSyntMemo(&f.memo);
    EXPECT_EQ(plain.BlockType(), 0);
    plain.ExportRange(5, 20);  // the middle of line 1 to the middle of line 3
    EXPECT_EQ(plain.ExportData(), QStringLiteral("one\r\nline two\r\nline "));
    EXPECT_EQ(plain.BlockType(), 3);
    plain.ExportRange(8, 2);  // only a line break
    EXPECT_EQ(plain.ExportData(), QStringLiteral("\r\n"));
    plain.ExportRange(30, 0);
    EXPECT_EQ(plain.ExportData(), QString());

    // Columns 3 to 9 of a tabbed line, a short line, one shorter than the left edge, and
    // a line past the text: every line ends with a line change.
    f.memo.SetText(QStringLiteral("\tabcdefgh\r\nxyzuvw\r\nxy\r\n"));
    plain.ExportBlock(QRect(QPoint(3, 0), QPoint(9, 3)));
    EXPECT_EQ(plain.ExportData(), QStringLiteral("\tabcde\r\nuvw\r\n\r\n\r\n"));
    EXPECT_EQ(plain.BlockType(), 2);

    THTMLSyntExport html;
    html.SetSyntMemo(&f.memo);
    SelectableMemo::SelectBlock(f.memo, QRect(QPoint(5, 0), QPoint(7, 1)));
    html.ExportSelection();
    EXPECT_EQ(html.GetHtmlBody(), QStringLiteral("bc\r\nw\r\n"));
    SelectableMemo::Select(f.memo, 2, 3);
    html.ExportSelection();
    EXPECT_EQ(html.GetHtmlBody(), QStringLiteral("bcd"));
    EXPECT_EQ(html.BlockType(), 3);
}

TEST(Export, HiddenTextIsLeftOutWithItsSpans)
{
    ExportFixture f;
    EXPECT_EQ(HtmlBody(f.memo, QStringLiteral("if#x#if")),
              QStringLiteral("<SPAN id=\"Reserved_word\">if</span><SPAN id=\"Reserved_word\">if</span>"));
    EXPECT_EQ(Body<TPlainTextSyntExport>(f.memo, QStringLiteral("a#x#b")), QStringLiteral("a#x#b"));
    EXPECT_EQ(RtfBody(f.memo, QStringLiteral("#x#")).count(u'x'), 0);
    f.secret->SetHidden(false);
    EXPECT_EQ(HtmlText(HtmlBody(f.memo, QStringLiteral("a#x#b"))), QStringLiteral("a#x#b"));
}

TEST(Export, CaseFormattingFollowsTheEditorAndTheStyles)
{
    ExportFixture f;
    f.comment->SetChangeCase(ccUpper);
    f.memo.SetCharCase(ecLowerCase);
    f.memo.SetText(QStringLiteral("Word // Note"));
    THTMLSyntExport e;
    e.SetSyntMemo(&f.memo);
    e.ExportAll();
    EXPECT_EQ(HtmlText(e.GetHtmlBody()), QStringLiteral("Word // Note"));
    e.SetUseCaseFormatting(true);
    e.ExportAll();
    EXPECT_EQ(HtmlText(e.GetHtmlBody()), QStringLiteral("word // NOTE"));
    e.SetUseCaseFormatting(false);
    f.memo.SetOptionsEx(f.memo.OptionsEx() | soUseCaseFormat);
    e.ExportAll();
    EXPECT_EQ(HtmlText(e.GetHtmlBody()), QStringLiteral("word // NOTE"));
}

TEST(Export, StyleTableNamesStylesSafelyAndIsEmptyWithoutAnalysis)
{
    ExportFixture bare(false);
    bare.memo.SetText(QStringLiteral("x"));
    THTMLSyntExport e;
    e.SetSyntMemo(&bare.memo);
    EXPECT_EQ(e.GetStyleTable(),
              QStringLiteral("<STYLE TYPE=\"text/css\" TITLE=\"Bright Colours\">\r\n</STYLE>\r\n"));

    EXPECT_EQ(THTMLSyntExport::CssName(QStringLiteral("Reserved word")), QStringLiteral("Reserved_word"));
    EXPECT_EQ(THTMLSyntExport::CssName(QStringLiteral("x\"};body{x")), QStringLiteral("x___body_x"));

    ExportFixture f;
    e.SetSyntMemo(&f.memo);
    const QString table = e.GetStyleTable();
    // The hostile font name stays inside its string: nothing of it closes the string, the
    // rule or the style element.
    EXPECT_TRUE(table.contains(QStringLiteral("font-family: \"Odd\\22 \\7d;\\3c /style\\3e \\5c {;\\7d\";")) ||
                table.contains(QStringLiteral("font-family: \"Odd\\22 };\\3c /style\\3e \\5c {;}\";")))
        << table.toStdString();
    EXPECT_EQ(table.count(QStringLiteral("</STYLE>")), 1);
    EXPECT_FALSE(table.contains(QStringLiteral("</style>")));
}

TEST(Export, RtfWritesFormattingOnlyWhereItChanges)
{
    ExportFixture f;
    // Two words without a style in a row: no control words between them.
    EXPECT_EQ(RtfBody(f.memo, QStringLiteral("ab cd")), QStringLiteral("\\f0\\fs20 ab cd\r\n"));
    // Bold on, then off with \b0 and a blank.
    EXPECT_EQ(RtfBody(f.memo, QStringLiteral("if x")),
              QStringLiteral("\\f0\\fs20 \\cf0\\b if\\cf1\\b0  x\r\n"));
    // Each colour once in order of first use, the first numbered 0; the font table holds
    // the hostile name with its specials escaped.
    const QString data = Body<TRTFSyntExport>(f.memo, QStringLiteral("if x if @y"));
    EXPECT_TRUE(data.contains(QStringLiteral(
        "{\\colortbl\\red0\\green0\\blue128;\\red0\\green0\\blue0;}")))
        << data.toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("{\\f1\\fmodern Odd\"\\}\\'3b</style>\\\\\\{\\'3b\\};}")))
        << data.toStdString();
    // A run whose formatting joins a user range's style to the token's, between runs styled
    // alike: the formatting after it is written again, from what the range left.
    f.memo.SetText(QStringLiteral("if if if"));
    f.memo.UserRanges()->AddRange(TextPos(3), TextPos(5), false, QStringLiteral("String"), {});
    TRTFSyntExport rtf;
    rtf.SetSyntMemo(&f.memo);
    rtf.ExportAll();
    QString body = rtf.ExportData();
    body = body.mid(body.indexOf(QLatin1String("\\plain")) + 6);
    EXPECT_EQ(body, QStringLiteral("\\f0\\fs20 \\cf0\\b if\\cf1\\b0  \\highlight2\\cf3\\b if\\highlight4\\cf1\\b0  "
                                   "\\cf0\\b if\r\n}"));
}

TEST(Export, SavingDeliversTheLastExportOrTheChosenOne)
{
    ExportFixture f;
    f.memo.SetText(QStringLiteral("one\r\ntwo"));
    THTMLSyntExport e;
    e.SetSyntMemo(&f.memo);
    e.ExportRange(0, 3);
    TMemoryStream custom;
    e.SaveToStream(custom);  // etCustom: exactly what the last export made
    EXPECT_EQ(custom.Bytes(), e.ExportData().toUtf8());
    EXPECT_TRUE(custom.Bytes().contains("<meta charset=\"utf-8\">"));
    EXPECT_FALSE(custom.Bytes().contains("two"));

    e.SetExportType(etAllText);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.html"));
    e.SaveToFile(name);
    EXPECT_TRUE(ReadFile(name).contains("one\r\ntwo"));

    // The plain exporter writes the editor's coding and refuses what it cannot hold.
    TPlainTextSyntExport plain;
    plain.SetSyntMemo(&f.memo);
    plain.SetExportType(etAllText);
    f.memo.SetText(QStringLiteral("zażółć"));
    f.memo.Lines()->TextCoding = tcUTF8;
    TMemoryStream utf8;
    plain.SaveToStream(utf8);
    EXPECT_EQ(utf8.Bytes(), QStringLiteral("zażółć").toUtf8());
    f.memo.SetText(QStringLiteral("😀"));
    f.memo.Lines()->TextCoding = tcAnsi;
    const QString plainName = dir.filePath(QStringLiteral("plain.txt"));
    EXPECT_THROW(plain.SaveToFile(plainName), Exception);
    EXPECT_FALSE(QFile::exists(plainName));
}

TEST(Export, SavingIntoAFolderNobodyMayWriteToFailsAndLeavesNothing)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    ExportFixture f;
    f.memo.SetText(QStringLiteral("one\r\ntwo"));
    THTMLSyntExport e;
    e.SetSyntMemo(&f.memo);
    e.SetExportType(etAllText);
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(e.SaveToFile(locked + QStringLiteral("/out.html")), Exception);
    EXPECT_TRUE(QDir(locked).isEmpty());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {

// A stream that refuses every byte after the first Limit.
class FullStream : public TMemoryStream {
public:
    explicit FullStream(qint64 Limit) : FLimit(Limit) {}
    void Write(const char* Buffer, qint64 Count) override
    {
        if (FData.size() + Count > FLimit)
            throw EWriteError(QStringLiteral("full"));
        TMemoryStream::Write(Buffer, Count);
    }
    using TMemoryStream::Write;

private:
    qint64 FLimit;
};

}  // namespace

TEST(Export, SavingAsMadeWritesTheSavedDocumentInPieces)
{
    // A body of several hundred kilobytes goes out in many pieces, cut wherever a run
    // begins: the bytes are those SaveToStream writes, for the whole text, a selection, a
    // column block and with letter case applied; the exporter keeps no body afterwards.
    ExportFixture f;
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += kSample + QStringLiteral("\r\n");
    f.memo.SetText(text);
    THTMLSyntExport e;
    e.SetSyntMemo(&f.memo);
    auto both = [&](TExportType type) {
        e.SetExportType(type);
        TMemoryStream whole, pieces;
        e.SaveToStream(whole);
        e.SaveToStreamAsMade(pieces);
        EXPECT_GT(whole.Size(), 4 * 64 * 1024);
        EXPECT_EQ(pieces.Bytes(), whole.Bytes());
        EXPECT_TRUE(e.GetHtmlBody().isEmpty());
    };
    both(etAllText);
    SelectableMemo::Select(f.memo, 7, text.size() - 20);
    both(etSelection);
    SelectableMemo::SelectBlock(f.memo, QRect(QPoint(3, 0), QPoint(25, 20000)));
    both(etSelection);
    f.comment->SetChangeCase(ccUpper);
    e.SetUseCaseFormatting(true);
    both(etAllText);
    e.SetUseCaseFormatting(false);

    // A write refused half-way raises once the export has ended; the next export is whole.
    e.SetExportType(etAllText);
    TMemoryStream whole;
    e.SaveToStream(whole);
    FullStream full(whole.Size() / 2);
    EXPECT_THROW(e.SaveToStreamAsMade(full), EWriteError);
    EXPECT_LT(full.Size(), whole.Size());
    TMemoryStream again;
    e.SaveToStreamAsMade(again);
    EXPECT_EQ(again.Bytes(), whole.Bytes());

    // An exporter whose document is whole only at the end saves as SaveToStream does.
    TRTFSyntExport rtf;
    rtf.SetSyntMemo(&f.memo);
    rtf.SetExportType(etAllText);
    TMemoryStream rtfWhole, rtfAsMade;
    rtf.SaveToStream(rtfWhole);
    rtf.SaveToStreamAsMade(rtfAsMade);
    EXPECT_EQ(rtfAsMade.Bytes(), rtfWhole.Bytes());
    EXPECT_EQ(rtf.ExportData().toLatin1(), rtfWhole.Bytes());
}

TEST(Export, ClipboardGetsTextBlockTypeAndRtf)
{
    FakeClipboard clipboard;
    ExportFixture f;
    f.memo.SetText(QStringLiteral("if ą\r\nb"));
    TPlainTextSyntExport plain;
    plain.SetSyntMemo(&f.memo);
    plain.SetExportType(etSelection);
    SelectableMemo::Select(f.memo, 0, 4);
    plain.SaveToClipboard();
    EXPECT_EQ(GetClipboardText(f.memo.Charset()), QStringLiteral("if ą"));
    EXPECT_EQ(GetClipboardBlockType(), 3);
    EXPECT_EQ(clipboard.publishCount, 1);

    TRTFSyntExport rtf;
    rtf.SetSyntMemo(&f.memo);
    rtf.SetExportType(etAllText);
    rtf.SaveToClipboard();
    EXPECT_EQ(GetClipboardText(f.memo.Charset()), QStringLiteral("if ą\r\nb"));
    const QByteArray doc = GetClipboardBuffer(kRtfMime, 1 << 20);
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(doc.contains("\\u261?"));
    EXPECT_EQ(clipboard.publishCount, 2);
}

TEST(Export, WithoutAnEditorOnlyTheFrameIsWritten)
{
    FakeClipboard clipboard;
    THTMLSyntExport html;
    html.SetExportType(etAllText);
    html.ExportAll();
    EXPECT_TRUE(html.ExportData().endsWith(QStringLiteral("white-space: pre\"></body></html>")));
    TRTFSyntExport rtf;
    EXPECT_TRUE(rtf.ExportData().endsWith(QStringLiteral("\\plain}")));
    TPlainTextSyntExport plain;
    plain.SaveToClipboard();
    EXPECT_EQ(GetClipboardText(1), QString());

    // An editor that goes is forgotten.
    auto memo = std::make_unique<TSyntMemoCore>();
    plain.SetSyntMemo(memo.get());
    memo.reset();
    EXPECT_EQ(plain.SyntMemo(), nullptr);
    plain.ExportAll();
}

TEST(Export, EditorCopiesAndExportsThroughTheRegisteredExporters)
{
    FakeClipboard clipboard;
    EditorServices* before = RegisterEditorServices(nullptr);
    ExportFixture f;
    f.memo.SetText(QStringLiteral("if x\r\nyz"));
    SelectableMemo::Select(f.memo, 3, 3);
    f.memo.CopyToClipboard();  // nothing registered: the plain text still goes over
    EXPECT_EQ(clipboard.publishCount, 1);
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("x\r\n"));

    SyntExportServices services;
    RegisterEditorServices(&services);
    f.memo.CopyToClipboard();
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("x\r\n"));
    EXPECT_TRUE(GetClipboardBuffer(kRtfMime, 100).isEmpty());
    f.memo.SetOptions(f.memo.Options() | soCopyAsRTF);
    f.memo.CopyToClipboard();
    EXPECT_TRUE(GetClipboardBuffer(kRtfMime, 100).startsWith("{\\rtf1"));
    SelectableMemo::Select(f.memo, 3, 0);
    const int published = clipboard.publishCount;
    f.memo.CopyToClipboard();
    EXPECT_EQ(clipboard.publishCount, published);

    QTemporaryDir dir;
    f.memo.ExportToHTML(dir.filePath(QStringLiteral("a.html")));
    f.memo.ExportToRtf(dir.filePath(QStringLiteral("a.rtf")));
    EXPECT_TRUE(ReadFile(dir.filePath(QStringLiteral("a.html"))).contains("<SPAN id=\"Reserved_word\">if</span>"));
    EXPECT_TRUE(ReadFile(dir.filePath(QStringLiteral("a.rtf"))).startsWith("{\\rtf1"));
    EXPECT_THROW(f.memo.ExportToRtf(dir.filePath(QStringLiteral("missing/a.rtf"))), Exception);
    RegisterEditorServices(before);
}

TEST(Export, SavedDocumentIsTheExportedOneAndAnExportForgetsTheLast)
{
    ExportFixture f;
    const QString longer = kSample + QStringLiteral("\r\n") + kSample;
    auto check = [&](TPlainTextSyntExport& e, auto encode) {
        e.SetSyntMemo(&f.memo);
        e.SetExportType(etAllText);
        f.memo.SetText(longer);
        TMemoryStream first;
        e.SaveToStream(first);
        EXPECT_EQ(first.Bytes(), encode(e.ExportData()));
        // A shorter text after a longer one: nothing of the first body is left over.
        f.memo.SetText(kSample);
        TMemoryStream second;
        e.SaveToStream(second);
        EXPECT_EQ(second.Bytes(), encode(e.ExportData()));
        return second.Bytes();
    };
    THTMLSyntExport html, freshHtml;
    TRTFSyntExport rtf, freshRtf;
    auto utf8 = [](const QString& s) { return s.toUtf8(); };
    auto latin1 = [](const QString& s) { return s.toLatin1(); };
    const QByteArray html2 = check(html, utf8);
    const QByteArray rtf2 = check(rtf, latin1);
    EXPECT_EQ(html2, check(freshHtml, utf8));
    EXPECT_EQ(rtf2, check(freshRtf, latin1));
}

TEST(Export, StylesOfTheEditorsHandlerJoinTheTokensOnTheirRuns)
{
    ExportFixture f;
    // The handler styles the first five characters, across a token boundary.
    f.memo.OnGetStyleEntry = [&f](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        if (pos < 5) {
            list.Add(f.string, 0, 5);
            next = 5;
        }
    };
    EXPECT_EQ(HtmlBody(f.memo, QStringLiteral("ab if ef")),
              QStringLiteral("<SPAN id=\"String\">ab</span><SPAN id=\"String\"> </span>"
                             "<SPAN id=\"Reserved_word\"><SPAN id=\"String\">if</span></span> ef"));
}

namespace {

// A style by its address: the styles of synchronized editing have no names.
QString StyleName(const TSyntaxFormat* Style) { return QString::number(quintptr(Style), 16); }

// Notes the style list of every run an export asks for, and asks it again afresh.
class RunRecordingExport : public THTMLSyntExport {
public:
    QStringList runs;
    QString Fresh(int Pos)
    {
        TStyleEntries list;
        const int next = TPlainTextSyntExport::GetRunStyles(Pos, list);
        return Describe(Pos, next, list);
    }

protected:
    int GetRunStyles(int Pos, TStyleEntries& List) override
    {
        const int next = THTMLSyntExport::GetRunStyles(Pos, List);
        runs << Describe(Pos, next, List);
        return next;
    }

private:
    static QString Describe(int Pos, int Next, const TStyleEntries& List)
    {
        QString s = QStringLiteral("%1-%2:").arg(Pos).arg(Next);
        for (int i = 0; i < List.Count(); ++i) {
            const TStyleEntry* e = List.Items(i);
            s += QStringLiteral(" %1[%2,%3)").arg(StyleName(e->Style())).arg(e->StartPos()).arg(e->EndPos());
        }
        return s;
    }
};

}  // namespace

TEST(Export, EveryRunHasTheStylesTheEditorGivesItsPosition)
{
    // The export asks for the style list run after run and keeps what user ranges and
    // synchronized editing answered up to the offset they named: overlapping user ranges
    // across tokens and lines, and a synchronized range with the caret in one word group.
    ExportFixture f;
    f.memo.SetText(QStringLiteral("if foo \"s\" foo\r\nwhile foo // c\r\nfoo bar foo"));
    f.memo.UserRanges()->AddRange(TextPos(1), TextPos(9), false, QStringLiteral("String"), {});
    f.memo.UserRanges()->AddRange(TextPos(5), TextPos(30), false, QStringLiteral("Comment"), {});
    ASSERT_TRUE(f.memo.SyncEditing()->AddRange(3, 38));
    f.memo.SetCaretStrPos(4);
    RunRecordingExport e;
    e.SetSyntMemo(&f.memo);
    e.ExportAll();
    ASSERT_GT(e.runs.size(), 10);
    int withSync = 0, withUser = 0;
    for (const QString& run : e.runs) {
        EXPECT_EQ(run, e.Fresh(run.section(u'-', 0, 0).toInt()));
        withSync += run.contains(StyleName(f.memo.SyncEditing()->SyncRangeStyle())) ? 1 : 0;
        withUser += run.contains(StyleName(f.comment) + QStringLiteral("[5,30)")) ? 1 : 0;
    }
    EXPECT_GT(withSync, 3);
    EXPECT_GT(withUser, 3);
}

namespace {

// What an editor's style list draws on when an export asks it for a run.
constexpr int kRunSources = slRangeStyles | slTokenStyle | slUserRanges | slStyleEntryEvent;

// Every HTML and RTF document of the editor's text: whole, a stretch across lines and a
// column block.
template <class Html = THTMLSyntExport, class Rtf = TRTFSyntExport>
QList<QByteArray> AllExports(TSyntMemoCore& memo)
{
    QList<QByteArray> out;
    Html html;
    Rtf rtf;
    for (TPlainTextSyntExport* e : {static_cast<TPlainTextSyntExport*>(&html), static_cast<TPlainTextSyntExport*>(&rtf)}) {
        e->SetSyntMemo(&memo);
        e->ExportAll();
        out << e->ExportData().toUtf8();
        e->ExportRange(5, 40);
        out << e->ExportData().toUtf8();
        e->ExportBlock(QRect(QPoint(2, 0), QPoint(9, 3)));
        out << e->ExportData().toUtf8();
    }
    return out;
}

}  // namespace

TEST(Export, RunsAskTheAnalysisDirectlyOnlyWhenNothingElseStylesThem)
{
    ExportFixture f;
    f.memo.SetText(kSample);
    EXPECT_TRUE(f.memo.StyleListFromAnalysisOnly(kRunSources));
    // Search marks and dynamic ranges change with the caret and the search.
    EXPECT_FALSE(f.memo.StyleListFromAnalysisOnly(kRunSources | slSearchMarks));
    EXPECT_FALSE(f.memo.StyleListFromAnalysisOnly(kRunSources | slDynamicRanges));
    f.memo.OnGetStyleEntry = [](TSyntMemoCore*, int, TStyleEntries&, int&) {};
    EXPECT_FALSE(f.memo.StyleListFromAnalysisOnly(kRunSources));
    EXPECT_TRUE(f.memo.StyleListFromAnalysisOnly(kRunSources & ~slStyleEntryEvent));
    f.memo.OnGetStyleEntry = nullptr;
    f.memo.UserRanges()->AddRange(TextPos(1), TextPos(9), false, QStringLiteral("String"), {});
    EXPECT_FALSE(f.memo.StyleListFromAnalysisOnly(kRunSources));
    EXPECT_TRUE(f.memo.StyleListFromAnalysisOnly(kRunSources & ~slUserRanges));

    ExportFixture g;
    g.memo.SetText(QStringLiteral("if foo \"s\" foo\r\nwhile foo // c\r\nfoo bar foo"));
    EXPECT_TRUE(g.memo.StyleListFromAnalysisOnly(kRunSources));
    ASSERT_TRUE(g.memo.SyncEditing()->AddRange(3, 38));
    EXPECT_FALSE(g.memo.StyleListFromAnalysisOnly(kRunSources));
}

TEST(Export, RunsFromTheAnalysisAloneWriteWhatTheWholeStyleListWrites)
{
    // Without other sources the runs' styles come straight from the analysis; a handler
    // that adds nothing sends every run through the editor's whole style list. Both write
    // the same documents: tokens, gaps, hidden text, tabs, non-ASCII text, an analysis
    // that is up to date and one an edit has left behind.
    ExportFixture f;
    f.memo.SetText(kSample + QStringLiteral("\r\n\tif \"a\tb\" #h\tx#  // c <&>\r\n@odd x\t\"ä\"\r\n\r\nwhile"));
    auto bothWays = [&f] {
        f.memo.OnGetStyleEntry = nullptr;
        const QList<QByteArray> direct = AllExports(f.memo);
        f.memo.OnGetStyleEntry = [](TSyntMemoCore*, int, TStyleEntries&, int&) {};
        const QList<QByteArray> general = AllExports(f.memo);
        f.memo.OnGetStyleEntry = nullptr;
        return std::make_pair(direct, general);
    };
    const auto [direct, general] = bothWays();
    EXPECT_EQ(direct, general);
    EXPECT_TRUE(direct[0].contains("Reserved_word"));
    ASSERT_TRUE(f.memo.ReplaceText(12, 3, QStringLiteral("if \"q\"\r\n#")));
    const auto [directEdited, generalEdited] = bothWays();
    EXPECT_EQ(directEdited, generalEdited);
    EXPECT_NE(directEdited, direct);
    f.secret->SetHidden(false);
    const auto [directShown, generalShown] = bothWays();
    EXPECT_EQ(directShown, generalShown);
}

TEST(Export, RangeStylesOfTheAnalysisJoinTheTokensOnEitherPath)
{
    // Styled ranges of a finished analysis (braces with the range highlighted) come before
    // the token's entry and hold across runs and lines; the direct path keeps them up to
    // the next offset they name, as the editor's list does.
    BraceLexer l;
    l.open->SetDynHighlight(dhRange);
    TSyntMemoCore memo;
    memo.SetText(QStringLiteral("a { b c } d\r\n{ e\r\n f } g { h"));
    memo.SetSyntaxAnalyzer(l.lexer);
    memo.SyntObj()->CompleteAnalysis();
    ASSERT_TRUE(WaitFinishing(*memo.SyntObj()));
    ASSERT_TRUE(memo.SyntObj()->RangeStyles() && memo.SyntObj()->RangeStyles()->LevelCount() > 0);
    ASSERT_TRUE(memo.StyleListFromAnalysisOnly(kRunSources));
    const QList<QByteArray> direct = AllExports(memo);
    EXPECT_TRUE(direct[0].contains("<SPAN id=\"Brace\"><SPAN id=\"Word\">b</span></span>"));
    memo.OnGetStyleEntry = [](TSyntMemoCore*, int, TStyleEntries&, int&) {};
    EXPECT_EQ(AllExports(memo), direct);
}

namespace {

// Exporters that change nothing but, as subclasses, are asked run by run through their
// virtual members.
class SubclassedHtml : public THTMLSyntExport {};
class SubclassedRtf : public TRTFSyntExport {};

}  // namespace

TEST(Export, SubclassesAskedRunByRunWriteWhatTheExportersWrite)
{
    // The exporters write runs with writers of their own; a subclass, which may give other
    // text or styles, goes through the virtual members. Both write the same documents:
    // runs styled by their token alone, with no style, hidden, and styled by a range and a
    // token together; from the analysis directly and through the editor's style list; and
    // markup whose escapes and spans outgrow the room reserved for the body, so the buffer
    // moves while a walk writes into it.
    ExportFixture f;
    f.memo.SetText(kSample + QStringLiteral("\r\n\tif \"a\tb\" #h\tx#  // c {\\}\r\n@odd x\t\"ä\"\r\n\r\nwhile"));
    ExportFixture escapes;
    escapes.memo.SetText(QStringLiteral("if \"<&>\" <&>& while\t&\r\n").repeated(200));
    BraceLexer l;
    l.open->SetDynHighlight(dhRange);
    TSyntMemoCore braces;
    braces.SetText(QStringLiteral("a { b c } d\r\n{ e\r\n f } g { h"));
    braces.SetSyntaxAnalyzer(l.lexer);
    braces.SyntObj()->CompleteAnalysis();
    ASSERT_TRUE(WaitFinishing(*braces.SyntObj()));
    for (TSyntMemoCore* memo : {&f.memo, &braces, &escapes.memo}) {
        for (const bool direct : {true, false}) {
            SCOPED_TRACE(direct ? "styles from the analysis" : "styles from the editor's list");
            memo->OnGetStyleEntry = nullptr;
            if (!direct)
                memo->OnGetStyleEntry = [](TSyntMemoCore*, int, TStyleEntries&, int&) {};
            EXPECT_EQ(memo->StyleListFromAnalysisOnly(kRunSources), direct);
            EXPECT_EQ((AllExports<SubclassedHtml, SubclassedRtf>(*memo)), AllExports(*memo));
        }
    }
}
