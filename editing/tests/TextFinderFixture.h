#pragma once
// A headless editor with a find or replace component on it; the program's messages and
// the replace questions go to recording fakes.

#include "editing/search/ecFindDialog.h"
#include "editing/search/ecReplaceDialog.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppServices.h"
#include "platform/testing/FakeAppServices.h"

#include <deque>
#include <utility>
#include <vector>

// Answers the replace questions from a script (Yes once the script is used up) and
// records where the caret stood at each.
class RecordingPrompt : public IReplacePrompt {
public:
    explicit RecordingPrompt(TSyntMemoCore* Editor) : FEditor(Editor) {}
    std::deque<int> answers;
    QStringList questions;
    std::vector<int> caretAt;  // the caret offset when each question was asked

    int AskReplace(const QString& Question, QPoint, int, bool) override
    {
        questions << Question;
        caretAt.push_back(FEditor->CaretStrPos());
        if (answers.empty())
            return mrYes;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

private:
    TSyntMemoCore* FEditor;
};

// An editor that refuses to delete chosen characters, as protected text does; the rule
// follows the characters wherever edits move them.
class GuardedEditor : public TSyntMemoCore {
public:
    QString locked;  // characters that may not be deleted
    bool CanDeleteText(int Pos, int Count) override
    {
        const QStringView span = QStringView(Lines()->GetTextStr()).mid(Pos, Count);
        for (QChar c : locked)
            if (span.contains(c))
                return false;
        return TSyntMemoCore::CanDeleteText(Pos, Count);
    }
};

template <class Dialog>
struct SearchRig {
    FakeAppServices app;
    GuardedEditor editor;
    Dialog dialog;

    explicit SearchRig(const QString& Text, TTextFinder::TSearchOptions Flags = {})
    {
        editor.SetText(Text);
        dialog.SetControl(&editor);
        dialog.SetFlags(Flags);
    }
    QString Text() const { return editor.Lines()->GetTextStr(); }
    // The search marks as (start, end) offsets.
    std::vector<std::pair<int, int>> Marks() const
    {
        std::vector<std::pair<int, int>> out;
        TRangeList* marks = editor.SearchMarks();
        for (int i = 0; i < marks->Count(); ++i)
        {
            const auto* mark = static_cast<const TRange*>(marks->Items(i));
            out.emplace_back(mark->StartPos(), mark->EndPos());
        }
        return out;
    }
    // The messages the program showed, by kind ("show", "error", "box").
    QStringList Messages(const QString& Kind) const
    {
        QStringList out;
        for (const auto& m : app.messages)
            if (m.kind == Kind)
                out << m.body;
        return out;
    }
};

using FindRig = SearchRig<TSyntFindDialog>;

struct ReplaceRig : SearchRig<TSyntReplaceDialog> {
    RecordingPrompt prompt{&editor};

    ReplaceRig(const QString& Text, const QString& Find, const QString& With, TTextFinder::TSearchOptions Flags = {})
        : SearchRig<TSyntReplaceDialog>(Text, Flags)
    {
        dialog.SetFindText(Find);
        dialog.SetReplaceText(With);
        dialog.SetPrompt(&prompt);
    }
};
