#pragma once
// Records the dialogs the editor core opens and answers them from a script, so tests
// drive code that opens them without any window. The style collection dialog works like
// the real one: `editStyles` changes a copy, which the collection takes on a true answer.

#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_styles.h"

#include <QStringList>
#include <deque>
#include <functional>

class FakeEditingServices : public EditingServices {
public:
    QStringList calls;          // "ExecuteStylesColEdit(AllowListOper=1)" ...
    std::deque<bool> answers;   // given in turn; false (cancelled) once they run out
    std::function<void(TStylesCollection& copy)> editStyles;

    FakeEditingServices() { RegisterEditingServices(this); }
    ~FakeEditingServices() override { RegisterEditingServices(nullptr); }

    bool ExecuteCustomSyntDlg(TSyntAnalyzer*) override { return Answer(QStringLiteral("ExecuteCustomSyntDlg")); }
    bool ExecuteSyntLexerDlg(TSyntAnalyzer*) override { return Answer(QStringLiteral("ExecuteSyntLexerDlg")); }
    bool ExecuteLexerLibraryDlg(TSyntaxManager*) override { return Answer(QStringLiteral("ExecuteLexerLibraryDlg")); }
    bool ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper) override
    {
        TStylesCollection copy;
        copy.Assign(Styles);
        if (editStyles)
            editStyles(copy);
        const bool ok = Answer(QStringLiteral("ExecuteStylesColEdit(AllowListOper=%1)").arg(int(AllowListOper)));
        if (ok)
            Styles->Assign(&copy);
        return ok;
    }

private:
    bool Answer(const QString& call)
    {
        calls << call;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};
