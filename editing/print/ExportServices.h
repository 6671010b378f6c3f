#pragma once
// The exporters of this layer as the editor control's exporters (copying, dragging,
// ExportToHTML and ExportToRtf). Registered once at start-up.

#include "editor/ecEditorServices.h"

class SyntExportServices : public EditorServices {
public:
    std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat Format, TSyntMemoCore* Memo) override;
};

// Registers the exporters for the rest of the program's life.
void RegisterSyntExporters();
