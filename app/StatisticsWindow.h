#pragma once
// The File menu's "Właściwości pliku" opens the statistics of the active document
// (workspace/TfWlasciwosci.h) through the opener registered here, modally, and frees it
// when it closes.

class WorkspaceHost;

void RegisterStatisticsWindow(WorkspaceHost& Host);
