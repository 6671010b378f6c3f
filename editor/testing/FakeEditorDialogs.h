#pragma once
// Recording stand-ins for what the editor's commands open or drive above the editor: the
// go-to-line and preview dialogs (registered for the fake's lifetime), and a find dialog and
// a printer to list among an editor's clients. Every call is kept as text in `calls`.

#include "editor/ecEditorServices.h"

#include <QObject>
#include <QStringList>
#include <optional>

class FakeEditorDialogs : public EditorDialogServices {
public:
    QStringList calls;
    // The answer of the go-to-line dialog: a (line, column) to enter, or none for Cancel.
    std::optional<std::pair<int, int>> gotoAnswer;

    FakeEditorDialogs() : FPrevious(RegisterEditorDialogs(this)) {}
    ~FakeEditorDialogs() override { RegisterEditorDialogs(FPrevious); }

    bool ExecuteGotoLineDlg(int& Line, int& Column, int LineCount) override
    {
        calls << QStringLiteral("GotoLine(%1:%2 of %3)").arg(Line).arg(Column).arg(LineCount);
        if (!gotoAnswer)
            return false;
        Line = gotoAnswer->first;
        Column = gotoAnswer->second;
        return true;
    }
    void ExecuteSyntPreviewForm(IecPrinterClient* Printer) override
    {
        calls << QStringLiteral("Preview(%1)").arg(Printer ? QStringLiteral("printer") : QStringLiteral("none"));
    }

private:
    EditorDialogServices* FPrevious;
};

class FakeFindDialog : public QObject, public IecFindDialog {
public:
    explicit FakeFindDialog(bool replace = false, QString text = QString())
        : FReplace(replace), FText(std::move(text))
    {
    }
    QStringList calls;

    bool IsReplaceDialog() const override { return FReplace; }
    QString FindText() const override { return FText; }
    void SetFindText(const QString& Value) override
    {
        FText = Value;
        calls << QStringLiteral("FindText=") + Value;
    }
    void Execute() override { calls << QStringLiteral("Execute"); }
    void FindNext() override { calls << QStringLiteral("FindNext"); }
    void FindPrev() override { calls << QStringLiteral("FindPrev"); }
    void FindAll() override { calls << QStringLiteral("FindAll"); }
    void FindFirst() override { calls << QStringLiteral("FindFirst"); }
    void FindLast() override { calls << QStringLiteral("FindLast"); }
    void SearchAgain() override { calls << QStringLiteral("SearchAgain"); }

private:
    bool FReplace;
    QString FText;
};

class FakePrinterClient : public QObject, public IecPrinterClient {
public:
    QStringList calls;
    void SetPrintSelection(bool Value) override
    {
        calls << QStringLiteral("PrintSelection=%1").arg(Value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void Print() override { calls << QStringLiteral("Print"); }
    bool PageSetup() override
    {
        calls << QStringLiteral("PageSetup");
        return true;
    }
};
