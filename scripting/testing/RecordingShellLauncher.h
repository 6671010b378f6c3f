#pragma once
// A shell launcher for tests: records what would be opened or started and answers with the
// results set, so no desktop program ever starts. Registered while it lives.

#include "scripting/adapters/ShellLauncher.h"

#include <vector>

class RecordingShellLauncher final : public ShellLauncher {
public:
    struct Start {
        QString Program;
        QStringList Arguments;
        QString Directory;
    };

    RecordingShellLauncher() : FBefore(RegisterShellLauncher(this)) {}
    ~RecordingShellLauncher() override { RegisterShellLauncher(FBefore); }
    RecordingShellLauncher(const RecordingShellLauncher&) = delete;
    RecordingShellLauncher& operator=(const RecordingShellLauncher&) = delete;

    bool OpenUrl(const QUrl& url) override
    {
        Opened.push_back(url);
        return OpenResult;
    }
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory) override
    {
        Started.push_back({program, arguments, directory});
        return StartResult;
    }

    std::vector<QUrl> Opened;
    std::vector<Start> Started;
    bool OpenResult = true;
    bool StartResult = true;

private:
    ShellLauncher* FBefore;
};
