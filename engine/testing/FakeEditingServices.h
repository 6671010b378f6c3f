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
    // The object the last dialog was opened for (lexer, library, styles or editor).
    const void* lastSubject = nullptr;

    FakeEditingServices() { RegisterEditingServices(this); }
    ~FakeEditingServices() override { RegisterEditingServices(nullptr); }

    bool ExecuteCustomSyntDlg(TSyntAnalyzer* Lexer) override
    {
        lastSubject = Lexer;
        return Answer(QStringLiteral("ExecuteCustomSyntDlg"));
    }
    bool ExecuteSyntLexerDlg(TSyntAnalyzer* Lexer) override
    {
        lastSubject = Lexer;
        return Answer(QStringLiteral("ExecuteSyntLexerDlg"));
    }
    bool ExecuteLexerLibraryDlg(TSyntaxManager* Library) override
    {
        lastSubject = Library;
        return Answer(QStringLiteral("ExecuteLexerLibraryDlg"));
    }
    bool ExecuteCustSyntMemoDlg(QObject* SyntMemo, const QList<QObject*>&) override
    {
        lastSubject = SyntMemo;
        return Answer(QStringLiteral("ExecuteCustSyntMemoDlg"));
    }
    bool ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper) override
    {
        lastSubject = Styles;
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
