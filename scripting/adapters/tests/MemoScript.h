#pragma once
// One editor control offscreen and an interpreter over the program's units in which the
// name ActiveEditor is that control, answered anew at every use as the main window does,
// and Write/WriteLn collect their text. A test may delete the control mid-run through the
// statement hook, and drive the interpreter's clock.

#include "editor/ecSyntMemo.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

class MemoScript {
public:
    explicit MemoScript(const QString& text = QString()) : Memo(new TSyntaxMemo)
    {
        Memo->resize(480, 320);
        Memo->Core()->SetText(text);
    }
    ~MemoScript()
    {
        Interp.reset();
        delete Memo.data();
    }
    MemoScript(const MemoScript&) = delete;
    MemoScript& operator=(const MemoScript&) = delete;

    TSyntMemoCore& Core() { return *Memo->Core(); }

    std::unique_ptr<PascalInterpreter> NewInterpreter()
    {
        auto interp = std::make_unique<PascalInterpreter>();
        interp->SetAdapter(&InitProgramScriptAdapter());
        interp->OnGetValue = [this](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
            const QString folded = name.toLower();
            done = true;
            if (folded == u"activeeditor")
                value = InitProgramScriptAdapter().WrapObject(Memo.data(), PascalObject::Owner::Program);
            else if (folded == u"write" || folded == u"writeln") {
                for (const PascalValue& v : args.Values)
                    Output += v.ToString();
                if (folded == u"writeln")
                    Output += u'\n';
            } else
                done = false;
        };
        interp->OnStatement = [this](PascalStatementEvent& e) {
            ++Statements;
            if (OnStatement)
                OnStatement(e);
        };
        return interp;
    }

    // A fresh interpreter whose clock moves 5 ms at every look and whose run ends after
    // `limitMs` of it: an endless script stops without the test waiting.
    void LimitRunTime(qint64 limitMs)
    {
        Interp = NewInterpreter();
        Interp->SetClock([this] { return ClockMs += 5; });
        PascalLimits limits;
        limits.TimeLimitMs = limitMs;
        Interp->SetLimits(limits);
    }

    // Runs "begin <body> end." ("<body>." when it starts with declarations); gives what it
    // wrote, or that followed by "!<class>: <message>" of the error that ended it.
    QString Run(const QString& body)
    {
        if (!Interp)
            Interp = NewInterpreter();
        Output.clear();
        Interp->SetSource(body.startsWith(u"var ") ? body + u'.'
                                                   : QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
        try {
            Interp->Run();
        } catch (const PascalRunError& e) {
            return Output + QStringLiteral("!%1: %2").arg(e.ClassName(), e.Message());
        }
        return Output;
    }

    QPointer<TSyntaxMemo> Memo;
    std::unique_ptr<PascalInterpreter> Interp;
    QString Output;
    qint64 Statements = 0;
    qint64 ClockMs = 0;
    std::function<void(PascalStatementEvent&)> OnStatement;
};

// A script body and the text its output must start with.
struct MemoCase {
    const char* body;
    const char* result;
};

// Runs each case's body in Frame ("%1" stands for it) on a fresh editor holding Text.
inline void RunMemoCases(const QString& text, const QString& frame, std::initializer_list<MemoCase> cases)
{
    for (const MemoCase& c : cases) {
        MemoScript s(text);
        const QString out = s.Run(frame.arg(QString::fromUtf8(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.result))) << c.body << ": " << out.toStdString();
    }
}
