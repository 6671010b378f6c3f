#pragma once
// The main window's part in the update check: the worker started once per run on the start
// timer's restore step, the notices of the answer carried out every fourth second, the
// installer download window and the message window (also the scripts' "ShowIEWindow").

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>

class TfGlowny;
class TAktualizacje;
class UpdateAnswerFile;

// The one answer file of the current user data folder, shared by the worker and the timer.
std::shared_ptr<UpdateAnswerFile> SharedUpdateAnswer();

// Whether the setting Windows/UpdateUrl names an https service to ask.
bool UpdateServiceSet(TfGlowny& Window);
// Starts the worker when the machine is online and the setting Windows/UpdateUrl names an
// https service; returns it (it frees itself when done), or null. With a service but no
// network, or a service that cannot be reached, the status line says so.
TAktualizacje* StartUpdateCheck(TfGlowny& Window);
// The worker of this run while it exists.
QPointer<TAktualizacje> RunningUpdateCheck();
// The start timer's notices step; false ends the tick.
bool RunUpdateNoticesOf(TfGlowny& Window);
// Downloads the offered installer into the update folder in the download window.
void AutoPobieranie(TfGlowny& Window, const QUrl& Url, const QString& Sha256);
// Shows a web page in the message window: address, width, height, resizable, modal. The
// answer's pages must be https; a plug-in's may also be local files.
void PokazKomunikat(TfGlowny& Window, const QStringList& L, bool AllowLocalPages = false);
