#include "tools/lexdump/LexDump.h"

#include "editor/ecSyntTreeOutline.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntaxNames.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <charconv>

namespace {

// A token's text on one line, appended: control characters escaped, long texts cut.
void AppendQuoted(QString& out, QStringView text, int limit = 60)
{
    out += u'"';
    const QStringView shown = text.first(std::min<qsizetype>(text.size(), limit));
    qsizetype plain = 0;  // start of the run of characters copied as they are
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        if (c >= 32 && c != u'\\' && c != u'"')
            continue;
        out.append(shown.sliced(plain, i - plain));
        plain = i + 1;
        switch (c) {
        case u'\\': out += QLatin1StringView("\\\\"); break;
        case u'"': out += QLatin1StringView("\\\""); break;
        case u'\n': out += QLatin1StringView("\\n"); break;
        case u'\r': out += QLatin1StringView("\\r"); break;
        case u'\t': out += QLatin1StringView("\\t"); break;
        default: out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        }
    }
    out.append(shown.sliced(plain));
    if (shown.size() < text.size())
        out += QLatin1StringView("...");
    out += u'"';
}

QString Quoted(QStringView text)
{
    QString out;
    AppendQuoted(out, text);
    return out;
}

// 1-based line and column of every offset, for readable dumps; lines break as the text
// store breaks them: its own table is read (shared, not copied), a second one for the
// dump would cost four bytes a line.
class LineIndex {
public:
    explicit LineIndex(const TSyntMemoStrings& store) : m_starts(store.LineStarts()) {}
    int Line(int pos) const
    {
        if (m_starts.isEmpty())
            return 1;
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), pos) - m_starts.begin());
    }
    int Column(int pos) const { return m_starts.isEmpty() ? pos + 1 : pos - m_starts[Line(pos) - 1] + 1; }

private:
    QList<int> m_starts;
};

QString StyleName(const TSyntToken& token)
{
    TSyntaxFormat* style = token.Style();
    return style ? style->DisplayName() : QStringLiteral("-");
}

QString RuleName(const TSyntToken& token)
{
    return token.Rule() ? token.Rule()->DisplayName() : QStringLiteral("-");
}

QString LexerKey(const TRuleCollectionItem* rule)
{
    const TSyntAnalyzer* lexer = rule ? rule->SyntOwner() : nullptr;
    return lexer ? DecodeSyntaxName(lexer->LexerName()) : QStringLiteral("-");
}

QString Padded(const QString& s, int width)
{
    return s.leftJustified(width);
}

// The dump of a large file is handed on in pieces of whole lines: a whole dump kept as
// text until the end would be the biggest thing alive beside the analysis.
constexpr qsizetype kPieceSize = 32 * 1024;

void PassOnFullPiece(QString& out, const LexDumpSink& sink)
{
    if (out.size() < kPieceSize)
        return;
    sink(out);
    out.clear();
}

void DumpTokens(const TClientSyntAnalyzer& a, QStringView text, const LineIndex& lines, const LexDumpSink& sink)
{
    QString out;
    out.reserve(kPieceSize + 256);
    for (int i = 0; i < a.TagCount(); ++i) {
        const TSyntToken& t = a.Tags(i);
        out += QStringLiteral("%1:%2 %3 %4 %5 %6 %7 %8 %9\n")
                   .arg(lines.Line(t.StartPos()), 4)
                   .arg(Padded(QString::number(lines.Column(t.StartPos())), 3))
                   .arg(t.StartPos(), 6)
                   .arg(t.Size(), 4)
                   .arg(t.TokenType(), 2)
                   .arg(Padded(LexerKey(t.Rule()), 10))
                   .arg(Padded(StyleName(t), 14))
                   .arg(Padded(RuleName(t), 18))
                   .arg(Quoted(text.mid(t.StartPos(), t.Size())));
        PassOnFullPiece(out, sink);
    }
    sink(out);
}

struct Fold {
    int Start, End;
    const TTextRange* Range;
};

// The folds in the order of the ranges, one at a time: the dump of a large file writes
// them as they come instead of listing them all first.
template <typename Take>
void ForEachFold(const TClientSyntAnalyzer& a, Take&& take)
{
    for (int i = 0; i < a.RangeCount(); ++i) {
        const TTextRange* r = a.Ranges(i);
        if (!r->IsClosed() || r->Rule()->NotCollapsed() || r->EndIdx() < 0)
            continue;
        take(Fold{a.Tags(r->StartIdx()).StartPos(), a.Tags(r->EndIdx()).EndPos(), r});
    }
}

QStringView IdentText(const TClientSyntAnalyzer& a, QStringView text, const TTextRange* r)
{
    if (r->IdentIdx() < 0 || r->IdentIdx() >= a.TagCount())
        return {};
    const TSyntToken& t = a.Tags(r->IdentIdx());
    const qsizetype start = std::clamp<qsizetype>(t.StartPos(), 0, text.size());
    return text.mid(start, std::clamp<qsizetype>(t.EndPos(), start, text.size()) - start);
}

// A field of at least `width` characters, blanks before (right) or after (left) the text.
void AppendField(QString& out, QStringView text, int width, bool right)
{
    const qsizetype blanks = std::max<qsizetype>(0, width - text.size());
    if (right)
        out.resize(out.size() + blanks, u' ');
    out.append(text);
    if (!right)
        out.resize(out.size() + blanks, u' ');
}

// The same for a number, written into `to`; returns the end of what was written.
char* PutNumber(char* to, int n, int width, bool right)
{
    char digits[16];
    const int size = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    const int blanks = std::max(0, width - size);
    if (right)
        to = std::fill_n(to, blanks, ' ');
    to = std::copy_n(digits, size, to);
    return right ? to : std::fill_n(to, blanks, ' ');
}

// A large file has tens of thousands of folds: each line is appended piece by piece,
// without a format string to scan or a string made for every field.
void DumpFolds(const TClientSyntAnalyzer& a, QStringView text, const LineIndex& lines, const LexDumpSink& sink)
{
    QString out;
    out.reserve(kPieceSize + 256);
    ForEachFold(a, [&](const Fold& f) {
        char head[96];
        char* p = PutNumber(head, lines.Line(f.Start), 4, true);
        *p++ = '-';
        p = PutNumber(p, lines.Line(f.End), 4, false);
        *p++ = ' ';
        p = PutNumber(p, f.Start, 6, true);
        *p++ = '.';
        *p++ = '.';
        p = PutNumber(p, f.End, 6, false);
        *p++ = ' ';
        out.append(QLatin1StringView(head, p - head));
        AppendField(out, f.Range->Rule()->DisplayName(), 18, false);
        out += u' ';
        AppendQuoted(out, IdentText(a, text, f.Range));
        out += u'\n';
        PassOnFullPiece(out, sink);
    });
    sink(out);
}

void DumpNode(const StructureNode& node, int depth, const LineIndex& lines, QString& out)
{
    for (const auto& child : node.Children) {
        out += QString(depth * 2, u' ');
        if (child->StartPos < 0)
            out += QStringLiteral("[%1]\n").arg(child->Text);
        else
            out += QStringLiteral("%1  (%2)\n").arg(child->Text).arg(lines.Line(child->StartPos));
        DumpNode(*child, depth + 1, lines, out);
    }
}

QString DumpTree(const TClientSyntAnalyzer& a, const LineIndex& lines)
{
    QString out;
    DumpNode(*BuildStructureTree(a), 0, lines, out);
    return out;
}

QString DumpJson(const TClientSyntAnalyzer& a, const TSyntAnalyzer* lexer)
{
    QJsonArray tokens;
    for (int i = 0; i < a.TagCount(); ++i) {
        const TSyntToken& t = a.Tags(i);
        tokens.append(QJsonObject{{QStringLiteral("start"), t.StartPos()},
                                  {QStringLiteral("length"), t.Size()},
                                  {QStringLiteral("type"), t.TokenType()},
                                  {QStringLiteral("style"), StyleName(t)},
                                  {QStringLiteral("rule"), RuleName(t)},
                                  {QStringLiteral("lexer"), LexerKey(t.Rule())}});
    }
    QJsonArray folds;
    ForEachFold(a, [&](const Fold& f) {
        folds.append(QJsonObject{{QStringLiteral("start"), f.Start},
                                 {QStringLiteral("end"), f.End},
                                 {QStringLiteral("rule"), f.Range->Rule()->DisplayName()}});
    });
    QJsonObject root{{QStringLiteral("lexer"), lexer->LexerName()},
                     {QStringLiteral("tokens"), tokens},
                     {QStringLiteral("folds"), folds}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)) + u'\n';
}

QString RuleText(const TRuleCollectionItem* rule)
{
    return rule ? rule->DisplayName() : QStringLiteral("-");
}

// What a range of the finishing pass carries besides its span, by its kind.
void AppendRangeDetails(QString& out, const TRange* r)
{
    if (const auto* styled = dynamic_cast<const TStyledRange*>(r)) {
        out += styled->Style() ? styled->Style()->DisplayName() : QStringLiteral("-");
        out += QStringLiteral(" flags %1").arg(styled->FFlags);
        if (styled->FRange)
            out += QStringLiteral(" of range %1").arg(styled->FRange->Index());
    } else if (const auto* zone = dynamic_cast<const TDynoRange*>(r)) {
        out += QStringLiteral("range %1").arg(zone->FRange ? zone->FRange->Index() : -1);
        if (zone->FRule)
            out += QStringLiteral(" innermost of ") + RuleText(zone->FRule);
    } else if (const auto* fold = dynamic_cast<const TCollapsibleRange*>(r)) {
        out += QStringLiteral("range %1").arg(fold->FSource);
    } else if (const auto* staple = dynamic_cast<const TBlockStaple*>(r)) {
        out += RuleText(staple->FRule);
    } else if (const auto* line = dynamic_cast<const TLineBreakRange*>(r)) {
        out += RuleText(line->FRule);
    }
}

// Level by level, in list order: where a range landed decides which style wins and which
// staple is drawn further out, so the levels are part of the result.
void DumpRanges(const TClientSyntAnalyzer& a, const LexDumpSink& sink)
{
    const std::pair<const char*, const TRangeCollection*> collections[] = {
        {"styles", a.RangeStyles()},   {"zones", a.DynoConditions()},    {"folds", a.Collapsables()},
        {"staples", a.Staples()},       {"lines", a.LineBreakRanges()},
    };
    QString out;
    out.reserve(kPieceSize + 256);
    for (const auto& [name, collection] : collections) {
        for (int level = 0; collection && level < collection->LevelCount(); ++level) {
            const TRangeList* list = collection->Levels(level);
            for (int i = 0; i < list->Count(); ++i) {
                const TRange* r = list->Items(i);
                out += QStringLiteral("%1 %2 %3..%4 ").arg(QLatin1StringView(name)).arg(level).arg(r->StartPos()).arg(r->EndPos());
                AppendRangeDetails(out, r);
                out += u'\n';
                PassOnFullPiece(out, sink);
            }
        }
    }
    sink(out);
}

}  // namespace

void LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind,
             const LexDumpSink& Sink)
{
    TSyntAnalyzer* lexer = Library.AnalyzerForFile(FileName);
    if (!lexer)
        throw Exception(QStringLiteral("No lexer of the library takes %1").arg(FileName));
    TSyntMemoStrings store;
    store.SetTextStr(Text);
    // The same analysis the editor runs, done at once instead of in idle slices.
    TClientSyntAnalyzer analysis(lexer, [&store] { return &store; }, nullptr);
    analysis.SetDisableIdleAppend(true);
    // The other dumps read tokens and ranges only: what a view would draw is not built.
    analysis.SetNoFinishingPass(Kind != LexDumpKind::Ranges);
    analysis.AnalyzeOnce();
    analysis.CompleteAnalysis();
    // The pass runs on its worker and is installed through the event loop.
    while (analysis.IsFinishing()) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    if (analysis.FinishFailed())
        throw Exception(QStringLiteral("The finishing pass failed on %1").arg(FileName));
    const QString& shown = store.Text();
    const LineIndex lines(store);
    switch (Kind) {
    case LexDumpKind::Tokens: DumpTokens(analysis, shown, lines, Sink); break;
    case LexDumpKind::Folds: DumpFolds(analysis, shown, lines, Sink); break;
    case LexDumpKind::Tree: Sink(DumpTree(analysis, lines)); break;
    case LexDumpKind::Json: Sink(DumpJson(analysis, lexer)); break;
    case LexDumpKind::Ranges: DumpRanges(analysis, Sink); break;
    }
}

QString LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind)
{
    QString dump;
    LexDump(Library, FileName, Text, Kind, [&dump](QStringView piece) { dump += piece; });
    return dump;
}

QString LexDumpReadText(const QString& FileName)
{
    TFileStream stream(FileName, TFileStream::fmOpenRead);
    TSyntMemoStrings store;
    store.LoadFromStream(stream, QStringConverter::Utf8);
    return store.Text();
}
