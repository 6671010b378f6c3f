// Replacing matches in an editor: one at a time with or without a question, or every
// match of a range in one pass and one change.

#include "editing/search/ecReplaceDialog.h"

#include "editing/search/ecReplacePromptWindow.h"
#include "editing/search/ecReplaceTextDlg.h"
#include "editing/search/ecSearchBox.h"
#include "editing/search/ecSearchGuards.h"
#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecZRegExpr.h"
#include "platform/AppServices.h"

#include <QCheckBox>
#include <algorithm>

QRect PlaceReplacePrompt(QPoint Anchor, int LineHeight, QSize Window, const QRect& Screen, bool AutoPos)
{
    QRect place(QPoint(0, 0), Window);
    if (!AutoPos) {
        place.moveCenter(Screen.center());
        return place;
    }
    // Above the match when there is room, else below its line so the match stays visible.
    int top = Anchor.y() - Window.height();
    if (top <= Screen.top())
        top = Anchor.y() + LineHeight;
    if (top < Screen.top())
        top = Screen.top();
    if (top + Window.height() > Screen.bottom() + 1)
        top = Screen.bottom() + 1 - Window.height();
    int left = Anchor.x();
    if (left + Window.width() > Screen.right() + 1)
        left = Screen.right() + 1 - Window.width();
    if (left < Screen.left())
        left = Screen.left();
    place.moveTopLeft(QPoint(left, top));
    return place;
}

TSyntReplaceDialog::TSyntReplaceDialog(QObject* Parent)
    : TSyntFindDialog(Parent), FReplacePrompt(QStringLiteral("Replace this occurence of '%s'?"))
{
}

TSyntReplaceDialog::~TSyntReplaceDialog() = default;

std::unique_ptr<QDialog> TSyntReplaceDialog::CreateDialogForm()
{
    return std::make_unique<TReplaceTextDlg>();
}

void TSyntReplaceDialog::OptionsToForm(QDialog* Form)
{
    TSyntFindDialog::OptionsToForm(Form);
    auto* form = qobject_cast<TReplaceTextDlg*>(Form);
    if (!form)
        return;
    if (TSyntMemoCore* memo = Control())
        SetSearchBoxTextFormat(form->ComboBox2, memo->Lines()->NewLineFormat());
    SetSearchBoxItems(form->ComboBox2, FReplaceHistory);
    SetSearchBoxText(form->ComboBox2, FReplaceText);
    form->CheckBox4->setChecked(FFlags.testFlag(ftPromtOnReplace));
    form->CheckBox5->setChecked(FFlags.testFlag(ftReplaceTemplate));
    form->CheckBox5->setEnabled(form->CheckBox3->isChecked());
}

void TSyntReplaceDialog::FormToOptions(QDialog* Form)
{
    TSyntFindDialog::FormToOptions(Form);
    auto* form = qobject_cast<TReplaceTextDlg*>(Form);
    if (!form)
        return;
    FReplaceText = SearchBoxText(form->ComboBox2);
    AddReplaceHistory(FReplaceText);
    FFlags.setFlag(ftPromtOnReplace, form->CheckBox4->isChecked());
    FFlags.setFlag(ftReplaceTemplate, form->CheckBox5->isChecked());
}

void TSyntReplaceDialog::StartRun()
{
    FReplacedCount = 0;
    FRefusedCount = 0;
}

QString TSyntReplaceDialog::ReplacementFor(const QString& Text, int StartPos, int Length)
{
    QString with = FReplaceText;
    if (OnReplaceText)
        OnReplaceText(this, Text.mid(StartPos - 1, Length), with);
    // The expression still holds the captures of this match: Find returns on it.
    if (FFlags.testFlag(ftRegularExpr) && FFlags.testFlag(ftReplaceTemplate) && FRegExpr)
        with = FRegExpr->Substitute(Text, with);
    return with;
}

int TSyntReplaceDialog::AskAbout(int StartPos)
{
    TSyntMemoCore* memo = Control();
    const QString question = FormatWithText(FReplacePrompt, FFindText);
    IReplacePrompt* prompt = FPrompt;
    if (!prompt) {
        if (!FOwnPrompt)
            FOwnPrompt = std::make_unique<TReplacePromptWindow>();
        prompt = FOwnPrompt.get();
    }
    QPoint anchor;
    int lineHeight = 0;
    if (IEditorHost* host = memo->Host()) {
        const TCaretPos cp = memo->StrPosToCaretPos(TextPos(StartPos - 1));
        anchor = host->ClientToScreen(memo->CaretToMouse(cp.X, cp.Y));
        lineHeight = memo->LineHeight(cp);
    }
    return prompt->AskReplace(question, anchor, lineHeight, FAutoPosPrompt);
}

bool TSyntReplaceDialog::SearchInRange(int StartPos, int EndPos, bool Backward, bool& ToAll, bool& Prompt)
{
    FSearchCount = 0;
    TSyntMemoCore* memo = Control();
    if (FFindText.isEmpty() || !memo)
        return false;
    int count = 0;
    PersistentBlocksGuard keep(memo, FKeepSelection && memo->HaveSelection());
    // Without questions the screen is redrawn once, at the end; a held update is also one
    // undo group.
    struct HeldUpdate {
        TSyntMemoCore* Memo;
        bool Held = false;
        void Hold()
        {
            if (!Held) {
                Memo->BeginUpdate();
                Held = true;
            }
        }
        ~HeldUpdate()
        {
            if (Held)
                Memo->EndUpdate(true);
        }
    } held{memo};
    if (!Prompt)
        held.Hold();

    const QString& text = EditorText();
    const int codePage = EditorCodePage();
    int start = StartPos;
    int end = EndPos;
    int caretAfter = -1;
    while (start <= end) {
        if (!Prompt && ToAll) {
            held.Hold();
            int caret = -1;
            count += ReplaceAllInRange(start, end, Backward, caret);
            if (caret >= 0)
                caretAfter = caret;
            break;
        }
        int s = start;
        int e = end;
        if (!Find(text, s, e, Backward, codePage))
            break;
        const int length = e - s;
        // A replacement never reaches beyond its scope: an expression match that runs past
        // the range end (into text outside a selection, or into a replacement just made
        // when going backwards) is passed over.
        if (e - 1 > end) {
            if (Backward)
                end = s - 1;
            else
                start = s + 1;
            continue;
        }
        DoFind(s, e);
        ++count;
        bool replace = true;
        if (Prompt) {
            SelectFound(s, length, Backward);
            const int answer = AskAbout(s);
            if (answer == mrCancel) {
                Cancel();
                break;
            }
            if (answer == mrNo) {
                replace = false;
            } else if (answer == mrAll) {
                Prompt = false;
                ToAll = true;
            }
            if (!Prompt)
                held.Hold();
        }
        if (!replace) {
            if (Backward)
                end = s - 1;
            else
                start = s + 1;
        } else {
            const QString with = ReplacementFor(text, s, length);
            const int newLength = int(with.size());
            if (memo->ReplaceText(s - 1, length, with)) {
                ++FReplacedCount;
                ShiftSearchRanges(s - 1, length, newLength);
                if (Backward) {
                    end = s - 1;
                    caretAfter = s - 1;
                } else {
                    start = s + newLength + (length == 0 ? 1 : 0);
                    end += newLength - length;
                    caretAfter = s - 1 + newLength;
                }
            } else {
                // Refused: the text is as it was, so the search goes on right after the
                // match rather than where the new text would have ended.
                ++FRefusedCount;
                if (Backward)
                    end = s - 1;
                else
                    start = e + (length == 0 ? 1 : 0);
            }
        }
        if (count >= 1 && !ToAll)
            break;
    }
    if (caretAfter >= 0)
        memo->SetCaretStrPos(caretAfter);
    FSearchCount = count;
    return count > 0;
}

int TSyntReplaceDialog::ReplaceAllInRange(int StartPos, int EndPos, bool Backward, int& CaretAfter)
{
    CaretAfter = -1;
    TSyntMemoCore* memo = Control();
    const QString& text = EditorText();
    const int codePage = EditorCodePage();

    struct Pending {
        int Pos;  // 0-based, in the text as it is now
        int Length;
        QString With;
        bool Refused;
    };
    std::vector<Pending> found;
    // One pass over the unchanged text finds what editing match by match would: the
    // search goes on after each match, and a match never reaches into a replacement.
    int start = StartPos;
    int end = EndPos;
    int delta = 0;  // how far the text before a forward match will have moved
    while (start <= end) {
        int s = start;
        int e = end;
        if (!Find(text, s, e, Backward, codePage))
            break;
        const int length = e - s;
        if (e - 1 > end) {
            if (Backward)
                end = s - 1;
            else
                start = s + 1;
            continue;
        }
        DoFind(s + (Backward ? 0 : delta), e + (Backward ? 0 : delta));
        QString with = ReplacementFor(text, s, length);
        const bool refused = !memo->CanDeleteText(s - 1, length);
        if (!refused)
            delta += int(with.size()) - length;
        found.push_back({s - 1, length, std::move(with), refused});
        if (Backward)
            end = s - 1;
        else
            start = e + (length == 0 ? 1 : 0);
    }
    if (found.empty())
        return 0;
    if (Backward)
        std::reverse(found.begin(), found.end());

    auto firstAccepted = std::find_if(found.begin(), found.end(), [](const Pending& p) { return !p.Refused; });
    auto lastAccepted = std::find_if(found.rbegin(), found.rend(), [](const Pending& p) { return !p.Refused; });
    if (firstAccepted == found.end()) {
        FRefusedCount += int(found.size());
        return int(found.size());
    }
    const int spanStart = firstAccepted->Pos;
    const int spanEnd = lastAccepted->Pos + lastAccepted->Length;
    bool applied = false;
    if (memo->CanDeleteText(spanStart, spanEnd - spanStart)) {
        // One change over the span from the first to the last replacement: the text is
        // built once instead of being moved once per match.
        QString built;
        built.reserve(qsizetype(spanEnd - spanStart) + qsizetype(delta > 0 ? delta : 0));
        int cursor = spanStart;
        for (const Pending& p : found) {
            if (p.Refused || p.Pos < spanStart || p.Pos + p.Length > spanEnd)
                continue;
            built.append(QStringView(text).mid(cursor, p.Pos - cursor));
            built.append(p.With);
            cursor = p.Pos + p.Length;
        }
        const QString newSpan = std::move(built);
        applied = memo->ReplaceText(spanStart, spanEnd - spanStart, newSpan);
    }
    if (!applied) {
        // Protected text between the matches: each match on its own, last first so the
        // positions of the others stay right.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            if (!it->Refused && !memo->ReplaceText(it->Pos, it->Length, it->With))
                it->Refused = true;
        }
    }
    // The pending ranges follow every change, the last first so each position is still
    // the one the text had before the changes in front of it.
    int total = 0;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (it->Refused) {
            ++FRefusedCount;
            continue;
        }
        ++FReplacedCount;
        ShiftSearchRanges(it->Pos, it->Length, int(it->With.size()));
        total += int(it->With.size()) - it->Length;
    }
    // Where the search would go on: after the last replacement forwards, at the start of
    // the last one made backwards (the first in the text).
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (it->Refused)
            continue;
        if (Backward) {
            CaretAfter = it->Pos;
            break;
        }
    }
    if (!Backward) {
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            if (!it->Refused) {
                CaretAfter = it->Pos + it->Length + total;
                break;
            }
        }
    }
    return int(found.size());
}
