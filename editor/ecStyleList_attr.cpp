/*
 * Applies a line's two colours to a text style, and gives shown text the letter case that the
 * entries of a style list ask for.
 */
#include "editor/ecStyleList.h"

#include "engine/ecStrUtils_chars.h"

void TLineHighlightAttr::Apply(TTextStyle& Style, bool InSel) const
{
    if (!InSel) {
        if (bg != clNone)
            Style.BgColor = bg;
        if (fr != clNone)
            Style.FontColor = fr;
        return;
    }
    if (!InvSel)
        return;
    // Only a colour that is set crosses over: with bg clNone, the background takes fr and the font
    // colour stays as it was.
    if (fr != clNone)
        Style.BgColor = fr;
    if (bg != clNone)
        Style.FontColor = bg;
}

void ApplyChangeCase(QString& S, int StartPos, const TStyleEntries& List)
{
    for (int i = 0; i < List.Count(); ++i) {
        const TStyleEntry* entry = List.Items(i);
        const TSyntaxFormat* style = entry->Style();
        // The empty check also keeps S[0] below inside the string.
        if (!style || S.isEmpty())
            continue;
        switch (style->ChangeCase()) {
        case ccUpper:
        case ccLower:
        case ccToggle:
            ChangeStringCase(S, style->ChangeCase());
            break;
        case ccTitle:
            if (StartPos == entry->StartPos())
                S[0] = UpCaseChar(S[0]);
            break;
        case ccNone:
            break;
        }
    }
}
