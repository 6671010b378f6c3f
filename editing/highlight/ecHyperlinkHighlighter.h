#pragma once
// The add-on highlighter that finds web and e-mail addresses by regular-expression rules,
// draws them as links and opens them on Ctrl+click. Opening goes through OpenableUrl:
// text from a document can open a web or mail address or an existing local file, never
// start a program.

#include "editing/highlight/ecHighlighter.h"
#include "engine/ecSyntAnal_styles.h"

#include <functional>
#include <memory>

class TecRegExpr;
class THyperlinkHighlighter;

class THyperlinkRule : public TSyntCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString ShellCommand READ ShellCommand WRITE SetShellCommand)
    Q_PROPERTY(int StyleIndex READ StyleIndex WRITE SetStyleIndex)
    Q_CLASSINFO("default:StyleIndex", "-1")

public:
    THyperlinkRule();
    ~THyperlinkRule() override;

    QString Expression() const;
    // An expression that does not compile is reported and then matches nothing.
    void SetExpression(const QString& Value);
    QString ShellCommand() const { return FShellCommand; }
    void SetShellCommand(const QString& Value);
    int StyleIndex() const { return FStyleIndex; }
    void SetStyleIndex(int Value);

    TecRegExpr* RegExpr() const { return FRegExpr.get(); }
    // Copies expression and shell command only.
    void Assign(const TPersistent* Source) override;

private:
    std::unique_ptr<TecRegExpr> FRegExpr;
    QString FShellCommand;
    int FStyleIndex = -1;
};

class THyperlinkRuleCollection : public TSyntCollection {
    Q_OBJECT

public:
    explicit THyperlinkRuleCollection(THyperlinkHighlighter* Owner);
    THyperlinkRule* Add() { return static_cast<THyperlinkRule*>(TCollection::Add()); }
    THyperlinkRule* Items(int Index) const { return static_cast<THyperlinkRule*>(TCollection::Items(Index)); }

protected:
    // Any change of a rule makes the results stale.
    void Update(TCollectionItem* Item) override;

private:
    THyperlinkHighlighter* FHighlighter;
};

class THyperlinkRange : public THltRange {
public:
    THyperlinkRange(int AStartPos, int AEndPos, int AStyleIdx, THyperlinkRule* ARule, QString AShellCommand)
        : THltRange(AStartPos, AEndPos, AStyleIdx), FShellCommand(std::move(AShellCommand)), FRule(ARule)
    {
    }
    std::unique_ptr<TRange> CreateLike(int AStartPos, int AEndPos) const override
    {
        return std::make_unique<THyperlinkRange>(AStartPos, AEndPos, FStyleIdx, FRule, FShellCommand);
    }

    QString FShellCommand;
    THyperlinkRule* FRule;
};

using TExecuteHltRule = std::function<void(THyperlinkHighlighter* Sender, THyperlinkRange* Range, bool& Handled)>;

class THyperlinkHighlighter : public TCustomHighlighter {
    Q_OBJECT

public:
    // Blue, underlined font attributes and no background.
    explicit THyperlinkHighlighter(QObject* AOwner = nullptr);
    ~THyperlinkHighlighter() override;

    THyperlinkRuleCollection* Rules() const { return FRules.get(); }
    void SetRules(const THyperlinkRuleCollection* Value);

    // The four rules a highlighter placed at design time starts with.
    void AddStandardRules();
    // The rule set and style of the document window's highlighter.
    void SetDocumentWindowRules();

    // Ctrl+click on a link: opens it (after the press has moved the caret there).
    bool HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    // Tells OnExecute, then opens the expanded command when it is an openable address:
    // true when the rule has a command (whether or not the desktop could open it).
    bool OpenRange(THyperlinkRange* Range);

    TExecuteHltRule OnExecute;

protected:
    int CheckRange(const QString& Text, int StartPos, int EndPos) override;

private:
    int ScanAt(const QString& Text, int P);

    std::unique_ptr<THyperlinkRuleCollection> FRules;
};
