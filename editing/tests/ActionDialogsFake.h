#pragma once
// Answers the print and file windows of the editor actions from a script (cancelled once
// the script is used up) and records what each showing was asked, so no test waits on a
// modal window. Registered for its lifetime.

#include "editing/actions/ecActionDialogs.h"
#include "editing/print/ecCustomPrinter.h"

#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedActionDialogs : public ActionDialogs {
public:
    struct PrintAnswer {
        int from = 0;
        int to = 0;
        int copies = 1;
        // Runs while the window is up (the user picking another printer, say).
        std::function<void()> whileShown;
    };
    struct PrintQuestion {
        int minPage, maxPage, fromPage, toPage;
        TPrintDialogOptions options;
        QPointer<TPrintDialog> dialog;
    };
    struct SaveQuestion {
        QString defaultExt, filter, initialDir;
        TOpenOptions options;
    };

    std::deque<std::optional<PrintAnswer>> printAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<PrintQuestion> printQuestions;
    std::vector<SaveQuestion> saveQuestions;
    std::vector<QPointer<TecCustomPrinter>> previews;

    ScriptedActionDialogs() : FPrevious(RegisterActionDialogs(this)) {}
    ~ScriptedActionDialogs() override { RegisterActionDialogs(FPrevious); }

    bool ExecutePrintDialog(TPrintDialog& Dialog) override
    {
        printQuestions.push_back(
            {Dialog.MinPage(), Dialog.MaxPage(), Dialog.FromPage(), Dialog.ToPage(), Dialog.Options(), &Dialog});
        if (printAnswers.empty())
            return false;
        const std::optional<PrintAnswer> a = printAnswers.front();
        printAnswers.pop_front();
        if (!a)
            return false;
        if (a->whileShown)
            a->whileShown();
        Dialog.SetFromPage(a->from);
        Dialog.SetToPage(a->to);
        Dialog.SetCopies(a->copies);
        return true;
    }

    bool ExecuteSaveDialog(TSaveDialog& Dialog) override
    {
        saveQuestions.push_back({Dialog.DefaultExt(), Dialog.Filter(), Dialog.InitialDir(), Dialog.Options()});
        if (saveAnswers.empty())
            return false;
        const std::optional<QString> a = saveAnswers.front();
        saveAnswers.pop_front();
        if (!a)
            return false;
        Dialog.SetFileName(*a);
        return true;
    }

    void ExecutePreview(TecCustomPrinter* Printer) override { previews.emplace_back(Printer); }

private:
    ActionDialogs* FPrevious;
};
