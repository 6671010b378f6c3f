#pragma once
// Helpers of the editor core tests: a core with a recording window, and a client that
// logs what the editor tells it into a log shared by every client of a test.

#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_textsource.h"

#include <QObject>
#include <QStringList>
#include <memory>

// The host outlives the core, so a test can read what the core asked of it to the end.
struct HostedCore {
    FakeEditorHost host;
    std::unique_ptr<TSyntMemoCore> core = std::make_unique<TSyntMemoCore>();
    HostedCore() { core->SetHost(&host); }
    TSyntMemoCore* operator->() const { return core.get(); }
    int Invalidations() const { return int(host.calls.count(QStringLiteral("Invalidate"))); }
};

class LoggingClient : public QObject, public IecTextClient, public IecSyntClient {
public:
    LoggingClient(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}
    void TextChanged(TSyntMemoStrings*, int Pos, int Count, int LineChange) override
    {
        FLog << QStringLiteral("%1 text %2 %3 %4").arg(FName).arg(Pos).arg(Count).arg(LineChange);
    }
    void FormatChanged() override { FLog << FName + QStringLiteral(" format"); }
    void Finished() override { FLog << FName + QStringLiteral(" finished"); }

private:
    QString FName;
    QStringList& FLog;
};
