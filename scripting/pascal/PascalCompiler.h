#pragma once
// Turns source text into a PascalProgram: parses the main text and every unit it uses
// (each once), binds names and folds constants. Compiling touches nothing but the unit-source
// callback and the adapter's read-only tables, so it may run on any thread.

#include "scripting/pascal/PascalAdapter.h"
#include "scripting/pascal/PascalProgram.h"

#include <functional>

class PascalCompiler {
public:
    // Asked for the source of a unit the adapter does not register; false: no such unit.
    using UnitSource = std::function<bool(const QString& unitName, QString& source)>;

    // Units used through each other deeper than this are refused (the chain would otherwise
    // recurse without bound).
    static constexpr int kMaxUnitDepth = 64;
    // Values one type may start with, and all variables of a program together: declared data
    // is made at compile time, so a text could otherwise ask for any amount of memory.
    static constexpr qint64 kMaxTypeCells = 1 << 22;
    static constexpr qint64 kMaxDeclaredCells = 1 << 24;

    PascalCompiler(PascalAdapter* adapter, UnitSource unitSource);
    ~PascalCompiler();

    // Raises PascalCompileError.
    std::unique_ptr<PascalProgram> Compile(const QString& source);

private:
    struct Scope;
    class UnitBinder;

    const PascalUnit* UseUnit(const SynUses& use, const QString& fromUnit);

    PascalAdapter* FAdapter;
    UnitSource FUnitSource;
    std::unique_ptr<PascalProgram> FProgram;
    QHash<QString, const PascalUnit*> FDone;
    std::vector<QString> FInProgress;  // names, outermost first: the chain a cycle is named by
    qint64 FDeclaredCells = 0;
};
