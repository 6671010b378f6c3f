#include "editor/ecEditorServices.h"

namespace {

class QuietEditorServices : public EditorServices {
public:
    std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat, TSyntMemoCore*) override { return nullptr; }
};

QuietEditorServices g_quiet;
EditorServices* g_services = nullptr;

}  // namespace

EditorServices& EditorSvc() { return g_services ? *g_services : g_quiet; }

EditorServices* RegisterEditorServices(EditorServices* Services)
{
    EditorServices* previous = g_services;
    g_services = Services;
    return previous;
}
