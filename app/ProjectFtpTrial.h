#pragma once
// The trial connection of the project properties window, over an FTP session of its own:
// connect and log in, ask the current folder, change to the project's folder when one is
// given, and disconnect. The session's worker does the waiting, so the window stays
// responsive for as long as the server takes.

#include "workspace/WorkspaceHost.h"

#include <functional>

class QObject;

// Done hears once, while Receiver lives: whether every step worked, and otherwise the
// failed step's message, ready for the message box (a server's reply escaped). Freeing
// Receiver cancels the trial and closes its connection.
void RunFtpTrial(const FtpTrialSettings& Settings, QObject* Receiver,
                 std::function<void(bool Ok, const QString& Error)> Done);
