#include "tools/lexdump/LexDump.h"

#include "editor/ecSyntTreeOutline.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntaxNames.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// A token's text on one line: control characters escaped, long texts cut.
QString Quoted(QStringView text, int limit = 60)
{
    QString out = QStringLiteral("\"");
    int shown = 0;
    for (QChar c : text) {
        if (shown == limit) {
            out += QStringLiteral("...");
            break;
        }
        ++shown;
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 32)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// 1-based line and column of every offset, for readable dumps.
class LineIndex {
public:
    explicit LineIndex(const QString& text)
    {
        m_starts.push_back(0);
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            if (text[i] == u'\n' || text[i] == u'\r')
                m_starts.push_back(i + 1);
        }
    }
    int Line(int pos) const
    {
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), pos) - m_starts.begin());
    }
    int Column(int pos) const { return pos - m_starts[size_t(Line(pos) - 1)] + 1; }

private:
    std::vector<int> m_starts;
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

QString DumpTokens(const TClientSyntAnalyzer& a, QStringView text, const LineIndex& lines)
{
    QString out;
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
    }
    return out;
}

struct Fold {
    int Start, End;
    const TTextRange* Range;
};

std::vector<Fold> Folds(const TClientSyntAnalyzer& a)
{
    std::vector<Fold> folds;
    for (int i = 0; i < a.RangeCount(); ++i) {
        const TTextRange* r = a.Ranges(i);
        if (!r->IsClosed() || r->Rule()->NotCollapsed() || r->EndIdx() < 0)
            continue;
        folds.push_back({a.Tags(r->StartIdx()).StartPos(), a.Tags(r->EndIdx()).EndPos(), r});
    }
    return folds;
}

QString IdentText(const TClientSyntAnalyzer& a, const TTextRange* r)
{
    if (r->IdentIdx() < 0 || r->IdentIdx() >= a.TagCount())
        return QString();
    return a.GetTokenStr(r->IdentIdx());
}

// A field of at least `width` characters, blanks before (right) or after (left) the text.
void AppendField(QString& out, QStringView text, int width, bool right)
{
    const qsizetype blanks = std::max<qsizetype>(0, width - text.size());
    if (right)
        out.append(QString(blanks, u' '));
    out.append(text);
    if (!right)
        out.append(QString(blanks, u' '));
}

// A large file has tens of thousands of folds: each line is appended piece by piece,
// without a format string to scan for every one.
QString DumpFolds(const TClientSyntAnalyzer& a, const LineIndex& lines)
{
    QString out;
    for (const Fold& f : Folds(a)) {
        AppendField(out, QString::number(lines.Line(f.Start)), 4, true);
        out += u'-';
        AppendField(out, QString::number(lines.Line(f.End)), 4, false);
        out += u' ';
        AppendField(out, QString::number(f.Start), 6, true);
        out += QLatin1StringView("..");
        AppendField(out, QString::number(f.End), 6, false);
        out += u' ';
        AppendField(out, f.Range->Rule()->DisplayName(), 18, false);
        out += u' ';
        out += Quoted(IdentText(a, f.Range));
        out += u'\n';
    }
    return out;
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
    for (const Fold& f : Folds(a))
        folds.append(QJsonObject{{QStringLiteral("start"), f.Start},
                                 {QStringLiteral("end"), f.End},
                                 {QStringLiteral("rule"), f.Range->Rule()->DisplayName()}});
    QJsonObject root{{QStringLiteral("lexer"), lexer->LexerName()},
                     {QStringLiteral("tokens"), tokens},
                     {QStringLiteral("folds"), folds}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)) + u'\n';
}

}  // namespace

QString LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind)
{
    TSyntAnalyzer* lexer = Library.AnalyzerForFile(FileName);
    if (!lexer)
        throw Exception(QStringLiteral("No lexer of the library takes %1").arg(FileName));
    TSyntMemoStrings store;
    store.SetTextStr(Text);
    // The same analysis the editor runs, done at once instead of in idle slices.
    TClientSyntAnalyzer analysis(lexer, [&store] { return &store; }, nullptr);
    analysis.SetDisableIdleAppend(true);
    analysis.Analyze(true);
    analysis.CompleteAnalysis();
    const QString& shown = store.Text();
    const LineIndex lines(shown);
    switch (Kind) {
    case LexDumpKind::Tokens: return DumpTokens(analysis, shown, lines);
    case LexDumpKind::Folds: return DumpFolds(analysis, lines);
    case LexDumpKind::Tree: return DumpTree(analysis, lines);
    case LexDumpKind::Json: return DumpJson(analysis, lexer);
    }
    return QString();
}

QString LexDumpReadText(const QString& FileName)
{
    TFileStream stream(FileName, TFileStream::fmOpenRead);
    TSyntMemoStrings store;
    store.LoadFromStream(stream, QStringConverter::Utf8);
    return store.Text();
}
