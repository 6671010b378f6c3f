// Breaking a line: the break in the store's format, the indent of the new line, and the
// closing texts of the blocks still open before the caret.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"

#include <algorithm>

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
    int closingIndent = 0;
    TClientSyntAnalyzer* analysis = SyntObj();
    const int pos = CaretStrPos();
    if (!HaveSelection() && analysis && !FOptionsEx.testFlag(soDisableAutoClose)) {
        const int token = analysis->TokenAtPos(pos);
        const bool insideToken = token >= 0 && analysis->Tags(token).StartPos() < pos;
        auto opensBefore = [&](const TTextRange* Range) {
            return Range->StartIdx() >= 0 && Range->StartIdx() < analysis->TagCount() &&
                   analysis->Tags(Range->StartIdx()).StartPos() < pos;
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
            const int line = StrPosToCaretPos(TextPos(analysis->Tags(range->StartIdx()).StartPos())).Y;
            const int indent = std::max(0, StringIndent(Lines()->Get(line)));
            closingIndent = std::max(closingIndent, indent);
            QString text = analysis->GetAutoCloseText(range, QString(indent, QLatin1Char(' ')));
            // A closing text of several lines takes the document's breaks too.
            text = WithLineBreaks(text, hardBreak);
            closing += hardBreak + text;
            if (!FOptionsEx.testFlag(soMultiAutoClose))
                break;
        }
    }

    if (!closing.isEmpty()) {
        const int indent = closingIndent + FBlockIndent;
        const QString indentText = indent > 0 ? GetIndentString(indent, false) : QString();
        const QString head = VirtualSpaceFill(FCaretPos) + lineBreak + indentText;
        const int at = CaretStrPos();
        BeginUpdate();
        if (ReplaceText(at, 0, head + closing) && !DoNotMoveCaret)
            SetCaretStrPos(at + int(head.size()));
        EndUpdate(true);
        return;
    }
    const TCaretPos caret = FCaretPos;
    BeginUpdate();
    InsertText(lineBreak + (Indent > 0 ? GetIndentString(Indent, false) : QString()));
    if (DoNotMoveCaret)
        SetCaretPos(caret);
    EndUpdate(true);
}
