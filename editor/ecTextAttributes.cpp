/*
 * Reads and changes the formatting of the memo's selection, or of the word at the caret when
 * nothing is selected. ForEachSpan turns the selection into text spans. The getters read one
 * property from the style that GetSelStyle collects over those spans; the setters give Apply a
 * function that fills in one property of a blank format, which Apply then lays over each span. The
 * work on the text is done by the embedded-objects source: without one, or when CanFormat refuses,
 * getters return their fallback and setters change nothing.
 */
#include "editor/ecTextAttributes.h"

#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"

TecTextAttributes::TecTextAttributes(TSyntMemoCore* AOwner) : QObject(AOwner), FOwner(AOwner) {}

// Looked up on each call, so a change of text source is noticed. Null when the source is of
// another class.
TecEmbeddedObjects* TecTextAttributes::Source() const { return qobject_cast<TecEmbeddedObjects*>(FOwner->TextSource()); }

bool TecTextAttributes::Enabled() const
{
    const TecEmbeddedObjects* source = Source();
    return source && source->FormatEnabled();
}

void TecTextAttributes::SetEnabled(bool Value)
{
    if (TecEmbeddedObjects* source = Source())
        source->SetFormatEnabled(Value);
}

// Returns the answer of the last action run. False therefore means either that the action ended
// the walk or that there was no span at all.
bool TecTextAttributes::ForEachSpan(const TSpanAction& Action) const
{
    TSyntMemoCore& e = *FOwner;
    if (e.SelectMode() == msColumn) {
        const QRect block = e.SelRect();
        bool answer = false;
        for (int line = block.top(); line <= block.bottom(); ++line) {
            // A column block has no single text range, so its left and right edges are converted
            // to text offsets anew for each line. Lines where they enclose nothing are skipped.
            const int start = e.CaretPosToStrPos(e.LogToLinesPos(TCaretPos{block.left(), line})).Value();
            const int end = e.CaretPosToStrPos(e.LogToLinesPos(TCaretPos{block.right(), line})).Value();
            if (start >= end)
                continue;
            answer = Action(start, end);
            if (!answer)
                break;
        }
        return answer;
    }
    if (e.SelLength() > 0)
        return Action(e.SelStart(), e.SelStart() + e.SelLength());
    int start = 0;
    int end = 0;
    // Both offsets start at 0, so if no word is reported the range is empty and the action is not
    // called.
    e.WordRangeAtPos(e.CaretPos(), start, end);
    if (start >= end)
        return false;
    return Action(start, end);
}

std::unique_ptr<TSyntaxFormat> TecTextAttributes::GetSelStyle() const
{
    TecEmbeddedObjects* source = Source();
    if (!source || !CanFormat())
        return nullptr;
    std::unique_ptr<TSyntaxFormat> style;
    // The same style pointer goes to the source for each span, so it can build on what earlier
    // spans gave. It stays null when there is no span, which is why the getters test it.
    ForEachSpan([&](int Start, int End) { return source->RangeStyle(Start, End, style); });
    return style;
}

// Line heights are reset by line, so the offsets are first turned into line numbers. Callers
// change the source first and then call this for the same span.
void TecTextAttributes::RelayoutSpan(int Start, int End)
{
    const int first = FOwner->StrPosToCaretPos(TextPos(Start)).Y;
    const int last = FOwner->StrPosToCaretPos(TextPos(End)).Y;
    FOwner->ResetLineHeights(false, TextLine(first), TextLine(last));
}

void TecTextAttributes::Apply(const std::function<void(TSyntaxFormat& Format)>& Setup)
{
    TecEmbeddedObjects* source = Source();
    if (!source || !CanFormat())
        return;
    TSyntaxFormat format;
    // The format is blanked before Setup runs, with no colour and no flags, so that it carries
    // just what Setup puts in. Running Setup earlier would wipe its flags and colour.
    format.SetFormatType(ftCustomFont);
    format.Font()->SetColor(clNone);
    format.SetFormatFlags({});
    Setup(format);
    const bool changed = ForEachSpan([&](int Start, int End) {
        source->FormatRange(Start, End, &format);
        RelayoutSpan(Start, End);
        return true;
    });
    // The action always returns true, so changed is false only when there was no span and nothing
    // needs repainting.
    if (changed)
        FOwner->Invalidate();
}

namespace {

// The two arrays run in parallel: index 0 is bold, 1 italic, 2 underline and 3 strikeout in both.
// The checks for 0 to 3 in GetFontStyle and SetFontStyle depend on their length.
const TFontStyle kFontStyles[] = {TFont::fsBold, TFont::fsItalic, TFont::fsUnderline, TFont::fsStrikeOut};
const TFormatFlag kStyleFlags[] = {ffBold, ffItalic, ffUnderline, ffStrikeOut};

// A font property counts only when the style is a custom font and carries the flag for it; Name,
// Size and Charset otherwise return their fallback.
bool HasFont(const TSyntaxFormat* s, TFormatFlag Flag)
{
    return s && s->FormatType() == ftCustomFont && s->FormatFlags().testFlag(Flag);
}

}  // namespace

bool TecTextAttributes::GetFontStyle(int Index) const
{
    if (Index < 0 || Index > 3)
        return false;
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    // The flag says that the style has a say on this attribute, the font style whether it is on;
    // both are needed for true. Unlike HasFont, this also takes ftFontAttr styles.
    return s && (s->FormatType() == ftCustomFont || s->FormatType() == ftFontAttr) &&
           s->FormatFlags().testFlag(kStyleFlags[Index]) && s->Font()->Style().testFlag(kFontStyles[Index]);
}

void TecTextAttributes::SetFontStyle(int Index, bool Value)
{
    if (Index < 0 || Index > 3)
        return;
    Apply([&](TSyntaxFormat& f) {
        // The flag is set for false too. Switching bold off is thus stated as ffBold with an empty
        // font style, which differs from a format that leaves bold alone.
        f.SetFormatFlags(kStyleFlags[Index]);
        f.Font()->SetStyle(Value ? TFontStyles(kFontStyles[Index]) : TFontStyles());
    });
}

QString TecTextAttributes::Name() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    return HasFont(s.get(), ffFontName) ? s->Font()->Name() : QString();
}

void TecTextAttributes::SetName(const QString& Value)
{
    Apply([&](TSyntaxFormat& f) {
        f.Font()->SetName(Value);
        f.SetFormatFlags(ffFontName);
    });
}

int TecTextAttributes::Size() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    return HasFont(s.get(), ffFontSize) ? s->Font()->Size() : 0;
}

void TecTextAttributes::SetSize(int Value)
{
    Apply([&](TSyntaxFormat& f) {
        f.Font()->SetSize(Value);
        f.SetFormatFlags(ffFontSize);
    });
}

int TecTextAttributes::Charset() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    return HasFont(s.get(), ffFontCharset) ? s->Font()->Charset().Value() : 1;
}

void TecTextAttributes::SetCharset(int Value)
{
    Apply([&](TSyntaxFormat& f) {
        // The cast keeps the low 8 bits, so 300 would become 44.
        f.Font()->SetCharset(TFontCharset(quint8(Value)));
        f.SetFormatFlags(ffFontCharset);
    });
}

TColor TecTextAttributes::Color() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    // Colour has no flag of its own here; clNone stands for no colour. A background-only style
    // reports clNone whatever its font holds.
    return s && s->FormatType() != ftBackGround ? s->Font()->Color() : clNone;
}

void TecTextAttributes::SetColor(TColor Value)
{
    // No flag is set, so passing clNone yields the same blank format that Apply starts from.
    Apply([&](TSyntaxFormat& f) { f.Font()->SetColor(Value); });
}

TColor TecTextAttributes::BgColor() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    return s ? s->BgColor() : clNone;
}

void TecTextAttributes::SetBgColor(TColor Value)
{
    Apply([&](TSyntaxFormat& f) { f.SetBgColor(Value); });
}

bool TecTextAttributes::ReadOnly() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    // Needs both the flag and the value, but no particular format type, as the property does not
    // belong to the font.
    return s && s->FormatFlags().testFlag(ffReadOnly) && s->ReadOnly();
}

void TecTextAttributes::SetReadOnly(bool Value)
{
    Apply([&](TSyntaxFormat& f) {
        f.SetReadOnly(Value);
        f.SetFormatFlags(ffReadOnly);
    });
}

bool TecTextAttributes::Hidden() const
{
    const std::unique_ptr<TSyntaxFormat> s = GetSelStyle();
    return s && s->Hidden();
}

void TecTextAttributes::SetHidden(bool Value)
{
    Apply([&](TSyntaxFormat& f) {
        f.SetHidden(Value);
        f.SetFormatFlags(ffHidden);
    });
}

void TecTextAttributes::ClearFormat()
{
    TecEmbeddedObjects* source = Source();
    if (!source || !CanFormat())
        return;
    // Called without a range: this clears the whole text, whatever is selected, where
    // ClearSelFormat goes span by span.
    source->ClearFormatting();
    FOwner->ResetLineHeights(false, TextLine(0), TextLine(-1));
    FOwner->Invalidate();
}

void TecTextAttributes::ClearSelFormat()
{
    TecEmbeddedObjects* source = Source();
    if (!source || !CanFormat())
        return;
    ForEachSpan([&](int Start, int End) {
        source->ClearFormatting(Start, End);
        RelayoutSpan(Start, End);
        // True keeps the walk going, so each line of a column block is cleared.
        return true;
    });
    FOwner->Invalidate();
}

TecTextAttributes* TSyntMemoCore::SelAttributes() const
{
    // Created on first use and kept. The memo becomes its QObject parent and deletes it, so
    // callers must not. The const_cast is there because the setters change the memo through this
    // object.
    if (!FSelAttributes)
        FSelAttributes = new TecTextAttributes(const_cast<TSyntMemoCore*>(this));
    return FSelAttributes;
}
