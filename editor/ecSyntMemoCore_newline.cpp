// Breaking a line: the break in the store's format, the indent of the new line, and the
// closing texts of the blocks still open before the caret.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"

#include <algorithm>
#include <optional>

namespace {

bool SameEnd(const TTagBlockCondition* Rule, const TTagBlockCondition* Other)
{
    if (!Other)
        return false;
    if (Rule == Other)
        return true;
    return Rule->BlockEndCond() && Rule->BlockEndCond() == Other->BlockEndCond();
}

// Whether a block rule of the lexer may close its block on a new line.
bool HasAutoClose(const TSyntAnalyzer* Lexer)
{
    if (!Lexer)
        return false;
    const TBlockRuleCollection* rules = Lexer->BlockRules();
    for (int i = 0; i < rules->Count(); ++i)
        if (rules->Items(i)->AutoCloseMode() != acmDisabled && !rules->Items(i)->AutoCloseText().isEmpty())
            return true;
    return false;
}

// The blanks and tabs a line starts with, as they are.
QString LeadingBlanks(const TSyntMemoStrings* Lines, int Line)
{
    const QString text = Lines->Get(Line);
    int n = 0;
    while (n < text.size() && (text[n] == u' ' || text[n] == u'\t'))
        ++n;
    return text.left(n);
}

// Whether the text indents with tabs: the nearest indented line to Line says, looking up
// first; nullopt when no line is indented.
std::optional<bool> IndentsWithTabs(const TSyntMemoStrings* Lines, int Line)
{
    // A bounded look: a text indented nowhere near the caret says little about it.
    constexpr int kReach = 500;
    const int count = Lines->Count();
    for (int d = 0; d <= kReach; ++d)
        for (const int line : {Line - d, Line + d}) {
            if (line < 0 || line >= count)
                continue;
            const QString lead = LeadingBlanks(Lines, line);
            if (!lead.isEmpty() && lead.size() < Lines->LineLength(line))
                return lead[0] == u'\t';
        }
    return std::nullopt;
}

}  // namespace

void TSyntMemoCore::InsertNewLine(int Indent, bool DoNotMoveCaret, bool SoftBreak)
{
    if (!FMultiLine)
        return;
    // The text's own break; a soft break is the lone LF a CR LF text does not use for its
    // lines.
    const TTextFormat format = Lines()->NewLineFormat();
    const QString hardBreak = LineBreakOf(format);
    const QString lineBreak = SoftBreak && format == tfCR_NL ? QStringLiteral("\n") : hardBreak;

    QString closing;
    TClientSyntAnalyzer* analysis = SyntObj();
    const int pos = CaretStrPos();
    // Only what the user just opened, on the caret's line before the caret, is closed: a
    // block opened on an earlier line and left open may be closed in another file (a page
    // header whose footer template closes it), and closing it here would break the text.
    const int caretLine = FCaretPos.Y;
    const int lineStart = caretLine < LineCount() ? Lines()->LineIndex(caretLine) - 1 : TextLength();
    if (!HaveSelection() && analysis && !FOptionsEx.testFlag(soDisableAutoClose) && caretLine < LineCount()) {
        const int token = analysis->TokenAtPos(pos);
        const bool insideToken = token >= 0 && analysis->Tags(token).StartPos() < pos;
        auto opensBefore = [&](const TTextRange* Range) {
            if (Range->StartIdx() < 0 || Range->StartIdx() >= analysis->TagCount())
                return false;
            const int start = analysis->Tags(Range->StartIdx()).StartPos();
            return start >= lineStart && start < pos;
        };
        bool completed = false;
        // Blocks are opened by a step of their own after the tokens: until the analysis is
        // complete, a block opened just before the caret is not known yet.
        if (!insideToken && !analysis->IsFinished() && HasAutoClose(analysis->Owner())) {
            completed = true;
            analysis->CompleteAnalysis();
        }
        for (int i = insideToken ? -1 : analysis->OpenCount() - 1; i >= 0; --i) {
            i = std::min(i, analysis->OpenCount() - 1);
            if (i < 0)
                break;
            TTextRange* range = analysis->Opened(i);
            const TTagBlockCondition* rule = range->Rule();
            if (!rule || rule->AutoCloseMode() == acmDisabled || rule->AutoCloseText().isEmpty() ||
                !opensBefore(range))
                continue;
            if (!completed && !analysis->IsFinished()) {
                // The open blocks are only known for sure once the whole text is parsed.
                completed = true;
                analysis->CompleteAnalysis();
                ++i;
                continue;
            }
            if (rule->AutoCloseMode() == acmCloseNearest)
                for (int j = analysis->OpenCount() - 1; j > i; --j)
                    if (TTextRange* later = analysis->Opened(j); opensBefore(later) && SameEnd(rule, later->Rule())) {
                        range = later;
                        break;
                    }
            // Indented like the line it closes, tabs or blanks as that line has them.
            QString text = analysis->GetAutoCloseText(range, LeadingBlanks(Lines(), caretLine));
            // A closing text of several lines takes the document's breaks too.
            text = WithLineBreaks(text, hardBreak);
            closing += hardBreak + text;
            if (!FOptionsEx.testFlag(soMultiAutoClose))
                break;
        }
    }

    if (!closing.isEmpty()) {
        // One step further in than the caret's line, in the text's own tab or blank style.
        QString step;
        if (FBlockIndent > 0) {
            const std::optional<bool> tabs = IndentsWithTabs(Lines(), caretLine);
            step = !tabs ? GetIndentString(FBlockIndent, false)
                   : *tabs ? QStringLiteral("\t")
                           : QString(FBlockIndent, QLatin1Char(' '));
        }
        const QString indentText = LeadingBlanks(Lines(), caretLine) + step;
        const QString head = VirtualSpaceFill(FCaretPos) + lineBreak + indentText;
        const int at = CaretStrPos();
        BeginUpdate();
        if (ReplaceText(at, 0, head + closing) && !DoNotMoveCaret)
            SetCaretStrPos(at + int(head.size()));
        EndUpdate(true);
        return;
    }
    // The indent is copied from the line it lines up with, tabs or blanks as that line has
    // them, so a tab-indented text does not get blanks (nor the reverse).
    QString indentText;
    if (Indent > 0) {
        const int stop = std::max(0, caretLine - 1000);  // a bounded look, as in IndentsWithTabs
        for (int line = std::min(caretLine, LineCount() - 1); line >= stop && indentText.isEmpty(); --line)
            if (StringIndent(Lines()->Get(line)) == Indent)
                indentText = LeadingBlanks(Lines(), line);
        if (indentText.isEmpty())
            indentText = GetIndentString(Indent, false);
    }
    const TCaretPos caret = FCaretPos;
    BeginUpdate();
    InsertText(lineBreak + indentText);
    if (DoNotMoveCaret)
        SetCaretPos(caret);
    EndUpdate(true);
}
