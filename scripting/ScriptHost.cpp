/*
 * Keeps one process-wide host pointer and routes an interpreter's callbacks to a host.
 */
#include "scripting/ScriptHost.h"

#include "scripting/pascal/PascalInterpreter.h"

namespace {

ScriptHost* g_host = nullptr;

}  // namespace

ScriptHost* CurrentScriptHost() { return g_host; }

// Ownership does not pass; the former host is returned so the caller can register it again.
ScriptHost* RegisterScriptHost(ScriptHost* Host)
{
    ScriptHost* before = g_host;
    g_host = Host;
    return before;
}

void ConnectScriptHost(PascalInterpreter& Interpreter, ScriptHost& Host)
{
    // The lambdas hold Host by reference, so it must outlive their use.
    Interpreter.OnGetValue = [&Host](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        Host.PASGetValue(name, args, value, done);
    };
    Interpreter.OnGetUnitSource = [&Host](const QString& unitName, QString& source, bool& done) {
        Host.PASGetUnitSource(unitName, source, done);
    };
    Interpreter.OnStatement = [&Host](PascalStatementEvent& event) { Host.PASStatement(event); };
}
