/*
 * Scans the text in steps for words and turns each wrong one into a highlight range. CheckRange
 * cuts a step into words, CheckWordAt gets the verdict from the dictionary or OnCheckWord, and
 * OnCheckText can take over a whole step instead. Step bounds are 1-based with an exclusive end,
 * while the ranges and the position given to OnCheckWord are 0-based. Changing or losing the
 * dictionary drops all marks and starts a new scan.
 */
#include "editing/highlight/ecSpellChecker.h"

#include "editing/highlight/ecDictionary.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecSyntAnal_styles.h"

namespace {

// Letters and digits; unlike the editor's words, "_" separates.
bool IsSpellChar(QChar C) { return IsAlphaChar(C) || IsDigitChar(C); }

}  // namespace

TecSpellChecker::TecSpellChecker(QObject* AOwner) : TCustomHighlighter(AOwner)
{
    FStyle->SetFormatType(ftBackGround);
    FStyle->SetBgColor(clNone);
    FStyle->SetBorderTypeBottom(blWavyLine);
    FStyle->SetBorderColorBottom(clRed);
    FDictionary.SetOnRemove([this] {
        Clear();
        RunAnalysis();
    });
}

TecSpellChecker::~TecSpellChecker()
{
    // Undoes the AttachChecker of SetDictionary, so the dictionary is not left with a checker that
    // is gone.
    if (TecDictionary* dict = FDictionary.Get())
        dict->DetachChecker(this);
}

void TecSpellChecker::SetDictionary(TecDictionary* Value)
{
    if (Value == FDictionary.Get())
        return;
    // Has to come before FDictionary is overwritten, because the old dictionary is read from it. A
    // null Value just leaves the old one.
    if (TecDictionary* old = FDictionary.Get())
        old->DetachChecker(this);
    FDictionary = Value;
    if (Value)
        Value->AttachChecker(this);
    Clear();
    RunAnalysis();
}

bool TecSpellChecker::CanCheck() const
{
    if (!Editor())
        return false;
    if (OnCheckWord || OnCheckText)
        return true;
    const TecDictionary* dict = FDictionary.Get();
    if (!dict)
        return false;
    for (int i = 0; i < dict->Count(); ++i) {
        const TecDictionaryWords* list = dict->GetItems(i);
        // A special list counts only when it holds a word; an ordinary one counts as soon as it is
        // active.
        if (list->Active() && (!dict->IsSpecial(list) || list->Count() > 0))
            return true;
    }
    return false;
}

bool TecSpellChecker::AddToDictionary(const QString& AWord, TSpecialList Which)
{
    TecDictionary* dict = FDictionary.Get();
    if (!dict)
        return false;
    return AddToDictionary(AWord, Which == slSkippedWords ? dict->SkippedDictionary() : dict->UserDictionary());
}

bool TecSpellChecker::AddToDictionary(const QString& AWord, TecDictionaryWords* Dict)
{
    TecDictionary* dict = FDictionary.Get();
    if (!dict)
        return false;
    TecDictionaryWords* target = Dict ? Dict : dict->UserDictionary();
    if (!target || !target->Active() || !target->AddWord(AWord))
        return false;
    // Only this word's marks go; the rest of the text need not be scanned again.
    if (TSyntMemoCore* editor = Editor()) {
        const QString& text = editor->Lines()->GetTextStr();
        // Backwards, since deleting a range shifts the ones after it. The match is case-sensitive:
        // adding "word" leaves a mark on "Word".
        for (int i = FRanges->Count() - 1; i >= 0; --i) {
            const TRange* r = FRanges->Items(i);
            if (r->StartPos() >= text.size())
                continue;
            if (QStringView(text).mid(r->StartPos(), r->Size()) == AWord)
                FRanges->Delete(i);
        }
        editor->Invalidate();
    }
    return true;
}

void TecSpellChecker::Finished()
{
    if (FActive)
        RunAnalysis();
}

void TecSpellChecker::CheckWordAt(const QString& Text, int Start, int Length)
{
    const QString word = Text.mid(Start, Length);
    bool valid = true;
    if (!word.isEmpty() && !IsDigitChar(word.at(0))) {
        // Words starting with a digit, such as "3rd", are not asked about. Without a dictionary
        // OnCheckWord receives Valid as false and has to set it for a good word; with neither, the
        // word passes.
        TecDictionary* dict = FDictionary.Get();
        valid = dict ? dict->CheckWord(word) : false;
        if (OnCheckWord)
            OnCheckWord(this, word, Start, valid);
        else if (!dict)
            valid = true;
    }
    if (!valid)
        AddHltRange(Start, Start + Length, -1);
}

int TecSpellChecker::CheckRange(const QString& Text, int StartPos, int EndPos)
{
    const int len = int(Text.size());
    if (StartPos > len)
        return EndPos;
    const int end = std::min(EndPos, len + 1);
    if (OnCheckText) {
        OnCheckText(this, Text, StartPos, end);
        return EndPos;
    }
    // 0-based from here: p is the next character to look at, stop the step's end.
    int p = StartPos - 1;
    // For "one two" with StartPos 1 and EndPos 6, stop is 5: "two" starts at 4 and is checked
    // whole, p ends at 7, and a next step from 6 skips the rest of it.
    const int stop = end - 1;
    // A step starting inside a word leaves that word to the step that saw its start.
    if (p > 0 && IsSpellChar(Text.at(p - 1)))
        while (p < len && IsSpellChar(Text.at(p)))
            ++p;
    for (;;) {
        while (p < len && !IsSpellChar(Text.at(p)))
            ++p;
        if (p >= stop)
            break;
        const int start = p;
        while (p < len && IsSpellChar(Text.at(p)))
            ++p;
        CheckWordAt(Text, start, p - start);
    }
    return p;
}
