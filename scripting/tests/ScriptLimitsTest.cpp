// The bounds of the scripts the program runs, read from the registry: the interpreter's own
// where nothing is set, the user's values where they are, none where he asks for none.

#include "scripting/ScriptLimits.h"
#include "scripting/tests/ScriptTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ScriptLimits, DefaultLimitsComeFromTheRegistry)
{
    QTemporaryDir dir;
    Registry store(dir.filePath(QStringLiteral("registry.ini")));
    const struct {
        qint32 steps;   // -2: not written
        qint32 memory;  // megabytes; -2: not written
        qint64 wantSteps;
        qint64 wantBytes;
    } cases[] = {
        {-2, -2, 1000000000, qint64(512) << 20},
        {5000, 64, 5000, qint64(64) << 20},
        {0, 0, 0, 0},
        {-1, -7, 1000000000, qint64(512) << 20},
    };
    for (const auto& c : cases) {
        store.DeleteKey(kScriptsRegistryKey);
        if (c.steps != -2)
            store.WriteInteger(kScriptsRegistryKey, QStringLiteral("MaxSteps"), c.steps);
        if (c.memory != -2)
            store.WriteInteger(kScriptsRegistryKey, QStringLiteral("MaxMemoryMB"), c.memory);
        const PascalLimits limits = ProgramScriptLimits(store);
        EXPECT_EQ(limits.MaxSteps, c.wantSteps) << c.steps;
        EXPECT_EQ(limits.MaxMemoryBytes, c.wantBytes) << c.memory;
    }

    // A script run under them stops with the interpreter's own words.
    store.WriteInteger(kScriptsRegistryKey, QStringLiteral("MaxSteps"), 10000);
    ScriptRun run;
    run.Interp.SetLimits(ProgramScriptLimits(store));
    const auto error = run.Run(QStringLiteral("begin\n  while true do;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Why(), PascalRunError::Reason::StepLimit);
    EXPECT_EQ(error->Message(), QStringLiteral("Skrypt zatrzymany: przekroczono limit kroków"));
}

}  // namespace
