#pragma once
// What scripts ask of the main window beyond the registered units: its names (Config,
// ActiveWindowEditor, ActiveEditor, ActiveHomeEditor and the rest, each answered anew at
// every use, since the active document changes while a script runs), the sources of units
// a script uses, the hook run before each statement and script files; the shared cache of
// XML files is its role XmlFilesRole (document/DocumentRoles.h). The main window implements
// it and registers itself at start-up; windows of this layer that run scripts of their own
// forward their interpreter's questions here.

#include "document/DocumentRoles.h"

#include <QString>

struct PascalArgs;
class PascalInterpreter;
class PascalValue;
struct PascalStatementEvent;

class ScriptHost : public virtual XmlFilesRole {
public:
    virtual ~ScriptHost() = default;

    // Answers a name scripts use and sets Done; leaves Done false for a name it does not know.
    virtual void PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done) = 0;
    // The source of unit UnitName, Done set when found.
    virtual void PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done) = 0;
    // Before each statement: keeps the program usable while a script runs.
    virtual void PASStatement(PascalStatementEvent& Event) = 0;
    // The text of a script file F (looked for in PATH too), empty when not found.
    virtual QString LoadScript(const QString& F, const QString& PATH) = 0;
};

// The registered host, null when none is (a test or tool without one).
ScriptHost* CurrentScriptHost();
// Registers Host (null: none) and gives the one registered before.
ScriptHost* RegisterScriptHost(ScriptHost* Host);
// Sends Interpreter's questions (names, unit sources, statements) to Host.
void ConnectScriptHost(PascalInterpreter& Interpreter, ScriptHost& Host);
