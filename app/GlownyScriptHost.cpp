/*
 * Lets scripts reach the main window: the constructor registers this object as the current script
 * host, and each script callback is then passed straight to the window, which fills the reference
 * arguments itself.
 */
#include "app/GlownyScriptHost.h"

#include "app/Glowny.h"

GlownyScriptHost::GlownyScriptHost(TfGlowny& Glowny) : GlownyXmlFiles(Glowny), FGlowny(Glowny) { RegisterScriptHost(this); }

GlownyScriptHost::~GlownyScriptHost()
{
    // A host registered later has taken this one's place and must stay registered.
    if (CurrentScriptHost() == this)
        RegisterScriptHost(nullptr);
}

void GlownyScriptHost::PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done)
{
    FGlowny.PASGetValue(Identifier, Args, Value, Done);
}

void GlownyScriptHost::PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done)
{
    FGlowny.PASGetUnitSource(UnitName, Source, Done);
}

void GlownyScriptHost::PASStatement(PascalStatementEvent& Event) { FGlowny.PASStatement(Event); }

QString GlownyScriptHost::LoadScript(const QString& F, const QString& PATH) { return FGlowny.LoadScript(F, PATH); }

