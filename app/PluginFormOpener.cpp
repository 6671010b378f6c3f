#include "app/PluginFormOpener.h"

#include "app/Glowny.h"
#include "scripting/forms/mRekord.h"

#include <memory>

namespace {

// A plug-in window whose script opens its own window again would nest without end: past
// this many windows at once, no further one opens.
constexpr int kMaxOpenPluginForms = 8;
int g_openForms = 0;

}  // namespace

void ShowPluginForm(TfGlowny& Window, const QString& XMLFile, const QString& SRCFile, const QString& FormName)
{
    if (g_openForms >= kMaxOpenPluginForms) {
        Window.ShowMessageError(QStringLiteral("Zbyt wiele otwartych okien wtyczek."));
        return;
    }
    ++g_openForms;
    struct Leave {
        ~Leave() { --g_openForms; }
    } leave;
    // Owned here, not only by the main window: it goes when this call ends, an error
    // included, and only after its script has returned (the script runs inside this call).
    const auto form = std::make_unique<TfRekord>(&Window);
    if (form->CreateForm(XMLFile, SRCFile, FormName))
        TfGlowny::ExecDialog(*form);
}

void RegisterPluginFormOpener(TfGlowny& Window)
{
    Window.RegisterFormXmlOpener([&Window](QWidget*, const QString& XMLFile, const QString& SRCFile, const QString& FormName) {
        ShowPluginForm(Window, XMLFile, SRCFile, FormName);
    });
}
