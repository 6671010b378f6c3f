#pragma once
// The lexers of a small fixture library written in the text form (engine/tests/data/
// analysis/Analysis.lxl), for tests of the engine and of everything built on it. The
// folder comes from the taldrix_engine_testing target.

#include "engine/ecSyntAnal.h"

#include <QString>

inline QString AnalysisFixture(const char* name)
{
    return QStringLiteral(ANALYSIS_DATA_DIR "/") + QString::fromLatin1(name);
}

// The lexers of data/analysis/Analysis.lxl.
struct FixtureLexers {
    TComponent owner;
    TSyntaxManager* lib;
    FixtureLexers()
    {
        RegisterLexerClasses();
        lib = new TSyntaxManager(&owner);
        lib->LoadFromFile(AnalysisFixture("Analysis.lxl"));
    }
    TSyntAnalyzer* Get(const char* name) const { return lib->FindAnalyzer(QStringLiteral("Test::") + QLatin1String(name)); }
};
