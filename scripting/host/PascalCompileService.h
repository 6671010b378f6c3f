#pragma once
// The background check's Pascal compile: a private interpreter per check, over the shared
// units, that compiles a document's text without running it. The units the text uses are
// read from the program's folders on the check's own thread; a compile asks nothing else
// of the program, so it never waits for the user-interface thread, which may itself be
// waiting for the check (a closing window).

#include "document/run/PascalCompileCheck.h"

#include <QStringList>

class TScriptAdapter;

class TPascalCompileService : public IPascalCompileCheck {
public:
    // `adapter` outlives the service; `programFolder` is where units are looked for (and in
    // its data/ folder).
    TPascalCompileService(TScriptAdapter& adapter, const QString& programFolder);
    std::optional<QString> CompileError(const QString& Source) override;

private:
    TScriptAdapter& FAdapter;
    const QStringList FFolders;
};
