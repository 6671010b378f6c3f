#pragma once
// The main window as the script host of scripting/: its names, unit sources, statement hook,
// script files and XML cache. Registered while the window's script host exists.

#include "app/GlownyRoles.h"
#include "scripting/ScriptHost.h"

class TfGlowny;

class GlownyScriptHost final : public ScriptHost, public GlownyXmlFiles {
public:
    explicit GlownyScriptHost(TfGlowny& Glowny);
    ~GlownyScriptHost() override;
    GlownyScriptHost(const GlownyScriptHost&) = delete;
    GlownyScriptHost& operator=(const GlownyScriptHost&) = delete;

    void PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done) override;
    void PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done) override;
    void PASStatement(PascalStatementEvent& Event) override;
    QString LoadScript(const QString& F, const QString& PATH) override;

private:
    TfGlowny& FGlowny;
};
