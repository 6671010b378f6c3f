#pragma once
// The dialogs of this layer as the ones the editor control's commands open (go to line,
// print preview) and the key-map editor of TSyntKeyMapping::Customize. Registered once at
// start-up.

class TecCustomPrinter;

void RegisterEditorDialogWindows();

// The print preview window the editor's preview command opens for its printer; until
// one is registered the command shows nothing.
using TSyntPreviewFormProc = void (*)(TecCustomPrinter* Printer);
void RegisterSyntPreviewForm(TSyntPreviewFormProc Execute);
