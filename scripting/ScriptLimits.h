#pragma once
// The bounds the program puts on every script it runs, kept in the registry under the
// program's key, subkey "Scripts": MaxSteps (statements and loop turns, 0 for none) and
// MaxMemoryMB (what the program may grow by during a run, 0 for none). Where a value is
// missing or negative the interpreter's own bounds hold: 10^9 steps and 512 MB.

#include "platform/Registry.h"
#include "scripting/pascal/PascalEvaluator.h"

inline const QString kScriptsRegistryKey = kTaldrixRegistryKey + QStringLiteral("\\Scripts");

PascalLimits ProgramScriptLimits(const Registry& Store);
