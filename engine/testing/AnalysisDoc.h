#pragma once
// A text store with its analysis, for tests that edit a text and look at what the
// analysis makes of it, and a bounded wait for the finishing pass.

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

// A text store and its analysis, with the store's change notice wired to the analysis.
struct Doc {
    TSyntMemoStrings text;
    std::unique_ptr<TClientSyntAnalyzer> an;

    // Runs whenever the analysis asks for its text store (on the user-interface thread).
    std::function<void()> onSource;

    Doc(TSyntAnalyzer* lexer, const QString& s, IecSyntClient* client = nullptr)
    {
        text.SetTextStr(s);
        an = std::make_unique<TClientSyntAnalyzer>(lexer,
                                                   [this] {
                                                       if (onSource)
                                                           onSource();
                                                       return &text;
                                                   },
                                                   client);
        text.OnChange = [this](TSyntMemoStrings*, int pos, int count, int lineChange) {
            if (an)
                an->TextChanged(pos, count, 0, lineChange);
        };
    }
    ~Doc() { text.OnChange = nullptr; }

    // Idle slices until the pass is done (no event loop needed).
    void RunIdle(int maxSlices = 1000000)
    {
        for (int i = 0; i < maxSlices && !an->IsFinished(); ++i)
            an->IdleTimerTick();
    }
    void Insert(int pos, const QString& s) { text.InsertTxt(s, pos); }
    void Delete(int pos, int count) { text.DeleteTxt(pos, count); }

    QString TokenText(int i) const { return an->GetTokenStr(i); }
    // "text" per token, in order.
    QStringList Words() const
    {
        QStringList result;
        for (int i = 0; i < an->TagCount(); ++i)
            result << TokenText(i);
        return result;
    }
    int IndexOfToken(const QString& s, int from = 0) const
    {
        for (int i = from; i < an->TagCount(); ++i)
            if (TokenText(i) == s)
                return i;
        return -1;
    }
};

// Runs the event loop until the analysis's finishing pass is installed (true) or the
// deadline, which only a hung pass reaches, passes (false).
inline bool WaitFinishing(const TClientSyntAnalyzer& an)
{
    QDeadlineTimer deadline(60000);
    while (an.IsFinishing() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    return !an.IsFinishing();
}
