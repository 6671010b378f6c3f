#pragma once
// The program's Pascal interpreter: holds a source text, compiles it (with the units it uses)
// and answers which routines it declares.
//
// Compiling calls no hook but OnGetUnitSource and touches no user interface, so a private
// interpreter may compile on a worker thread (the background syntax check).

#include "scripting/pascal/PascalAdapter.h"
#include "scripting/pascal/PascalErrors.h"

#include <QString>
#include <functional>
#include <memory>

struct PascalProgram;

class PascalInterpreter {
public:
    PascalInterpreter();
    ~PascalInterpreter();
    PascalInterpreter(const PascalInterpreter&) = delete;
    PascalInterpreter& operator=(const PascalInterpreter&) = delete;

    // The program text. A different text drops the compiled program and its globals.
    void SetSource(const QString& source);
    const QString& Source() const { return FSource; }

    // The program's registered units; not owned, outlives the interpreter. May be null.
    void SetAdapter(PascalAdapter* adapter) { FAdapter = adapter; }

    // Asked for a unit no compiled or registered unit answers; `done` false: no such unit.
    // An empty text is an empty unit.
    std::function<void(const QString& unitName, QString& source, bool& done)> OnGetUnitSource;

    // Compiles Source (and its units); raises PascalCompileError and keeps no program then.
    void Compile();
    bool IsCompiled() const { return FProgram != nullptr; }
    // Whether the compiled program declares a routine of that name in that unit (empty: the
    // main text). Names compare without case.
    bool FunctionExists(const QString& unitName, const QString& name) const;

private:
    QString FSource;
    PascalAdapter* FAdapter = nullptr;
    std::unique_ptr<PascalProgram> FProgram;
};
