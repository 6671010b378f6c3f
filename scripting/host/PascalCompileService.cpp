/*
 * Checks a script by compiling it in a new interpreter for each call, and hands back the error
 * text, or nothing when the text compiles.
 */
#include "scripting/host/PascalCompileService.h"

#include "scripting/ScriptAdapter.h"
#include "scripting/host/ScriptFiles.h"
#include "scripting/pascal/PascalInterpreter.h"

TPascalCompileService::TPascalCompileService(TScriptAdapter& adapter, const QString& programFolder)
    : FAdapter(adapter), FFolders(ScriptSourceFolders(programFolder))
{
}

std::optional<QString> TPascalCompileService::CompileError(const QString& Source)
{
    PascalInterpreter interpreter;
    interpreter.SetAdapter(&FAdapter);
    // The lambda captures this copy of the folder list by value, so a unit lookup needs nothing
    // from the service object.
    const QStringList folders = FFolders;
    interpreter.OnGetUnitSource = [folders](const QString& unitName, QString& source, bool& done) {
        FindUnitSource(folders, unitName, source, done);
    };
    interpreter.SetSource(Source);
    try {
        interpreter.Compile();
    } catch (const PascalCompileError& e) {
        return e.Message();
    } catch (const Exception& e) {
        // Anything else that stops a compile is a finding at the first line, never a
        // failed check.
        return e.Message();
    }
    return std::nullopt;
}
