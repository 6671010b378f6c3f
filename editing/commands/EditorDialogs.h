#pragma once
// The dialogs of this layer as the ones the editor control's commands open (go to line).
// Registered once at start-up; the print preview joins when printing is built.

void RegisterEditorDialogWindows();
