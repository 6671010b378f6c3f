/*
 * Runs a Pascal script from a file against the shown editor. The program's adapter serves the
 * script, while OnGetValue answers the names that need this tool: the active editor and the output
 * procedures. The interpreter lives for this one call, and a run error ends the script with a
 * message.
 */
#include "tools/shot/EditorShotScript.h"

#include "editor/ecSyntMemo.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "tools/shot/Shots.h"

#include <QFile>
#include <QPointer>
#include <QTextStream>

void ApplyScript(TCustomSyntaxMemo* memo)
{
    const QString path = ShotOption(QStringLiteral("script"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "taldrix-shot: cannot read " << path << '\n';
        return;
    }
    PascalInterpreter interp;
    interp.SetAdapter(&InitProgramScriptAdapter());
    // The guarded pointer turns null if the script destroys the editor, so the handler cannot pass
    // on a dangling address.
    QPointer<TCustomSyntaxMemo> shown(memo);
    interp.OnGetValue = [shown](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        // Pascal names ignore case, so the comparison is made on the lowered name.
        const QString folded = name.toLower();
        // The name counts as handled until the last branch takes that back for names this handler
        // does not know.
        done = true;
        if (folded == u"activeeditor" || folded == u"activehomeeditor") {
            value = InitProgramScriptAdapter().WrapObject(shown.data(), PascalObject::Owner::Program);
        } else if (folded == u"write" || folded == u"writeln") {
            QTextStream out(stdout);
            for (const PascalValue& v : args.Values)
                out << v.ToString();
            if (folded == u"writeln")
                out << '\n';
        } else {
            done = false;
        }
    };
    interp.SetSource(QString::fromUtf8(file.readAll()));
    try {
        interp.Run();
    } catch (const PascalRunError& e) {
        QTextStream(stderr) << "taldrix-shot: " << path << ":" << e.Line() << ": " << e.ClassName() << ": " << e.Message()
                            << '\n';
    }
}
