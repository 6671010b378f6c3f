/*
 * Routes dialog requests to whatever implementation is registered, through two process-wide
 * pointers. Editing() chooses between the registered services and the quiet object on each call,
 * so a registration takes effect from the next request on.
 */
#include "engine/ecEditingServices.h"

namespace {

class QuietEditingServices : public EditingServices {
public:
    bool Offers(EditingDialog) const override { return false; }
    bool ExecuteCustomSyntDlg(TSyntAnalyzer*) override { return false; }
    bool ExecuteSyntLexerDlg(TSyntAnalyzer*) override { return false; }
    bool ExecuteLexerLibraryDlg(TSyntaxManager*) override { return false; }
    bool ExecuteStylesColEdit(TStylesCollection*, bool) override { return false; }
    // No editor options dialog is part of the program yet: the answer is "cancelled".
    bool ExecuteCustSyntMemoDlg(QObject*, const QList<QObject*>&) override { return false; }
};

QuietEditingServices g_quiet;
// Not owned: registered services must stay alive until they are replaced or null is registered.
EditingServices* g_services = nullptr;

}  // namespace

EditingServices& Editing() { return g_services ? *g_services : g_quiet; }

void RegisterEditingServices(EditingServices* services) { g_services = services; }

namespace {
TCustomizeAutoReplace g_customizeAutoReplace = nullptr;
}  // namespace

TCustomizeAutoReplace RegisterCustomizeAutoReplace(TCustomizeAutoReplace customize)
{
    // Handing back the old function lets a caller put it back later.
    const TCustomizeAutoReplace previous = g_customizeAutoReplace;
    g_customizeAutoReplace = customize;
    return previous;
}

bool CustomizeAutoReplace(QObject* AutoReplace)
{
    // A null add-on answers false without reaching the registered function.
    return g_customizeAutoReplace && AutoReplace && g_customizeAutoReplace(AutoReplace);
}
