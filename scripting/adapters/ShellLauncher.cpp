/*
 * Keeps one process-wide launcher pointer that callers swap through registration and reach through
 * a reference, falling back to the desktop's own when none is set.
 */
#include "scripting/adapters/ShellLauncher.h"

#include <QDesktopServices>
#include <QProcess>

ShellLauncher::~ShellLauncher() = default;

namespace {

class DesktopLauncher final : public ShellLauncher {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory) override
    {
        return QProcess::startDetached(program, arguments, directory);
    }
};

ShellLauncher* g_launcher = nullptr;

}  // namespace

ShellLauncher* RegisterShellLauncher(ShellLauncher* launcher)
{
    // Handing back the earlier pointer lets a caller restore it afterwards; nothing here deletes
    // either launcher.
    ShellLauncher* before = g_launcher;
    g_launcher = launcher;
    return before;
}

ShellLauncher& CurrentShellLauncher()
{
    static DesktopLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}
