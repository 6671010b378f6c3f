#include "tools/shot/ShotAnalysis.h"

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTabWidget>
#include <QTimer>

#include <string>

namespace {

// Far beyond what the fixtures take even on a loaded machine: reaching it means the
// analysis is stuck, not slow.
constexpr int kAnalysisBoundMs = 60000;

bool Done(const TClientSyntAnalyzer& Analysis) { return Analysis.IsFinished() && !Analysis.IsFinishing(); }

}  // namespace

void AwaitAnalysis(TSyntMemoCore* Core)
{
    if (!Core)
        return;
    const QDeadlineTimer deadline(kAnalysisBoundMs);
    // The finished pass arrives as a posted event, the idle slices as timers; the poll only
    // bounds how long one wait for them may sleep. The analysis is asked for anew on each
    // turn, as a lexer chosen meanwhile replaces it.
    QTimer poll;
    poll.start(20);
    while (Core->SyntObj() && !Done(*Core->SyntObj())) {
        if (deadline.hasExpired())
            throw ShotFailure("the analysis of the document did not finish within " +
                              std::to_string(kAnalysisBoundMs / 1000) + " s");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (Core->SyntObj() && Core->SyntObj()->FinishFailed())
        throw ShotFailure("the analysis of the document failed");
}

void AwaitDocumentAnalyses(TfGlowny* Window)
{
    auto& host = static_cast<GlownyDocumentHost&>(Window->Documents());
    for (QTabWidget* tabs : {host.MDITabSet(), host.MDITabSet2()})
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (auto* okno = qobject_cast<TfOkno*>(Window->FormOfPage(tabs->widget(i))))
                AwaitAnalysis(okno->Edytor->Core());
}
