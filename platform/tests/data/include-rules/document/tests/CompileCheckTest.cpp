/*
 * A test that passes if registering a null check returns normally.
 */
#include "document/run/PascalCompileCheck.h"

TEST(CompileCheck, WithoutACheck) { RegisterPascalCompileCheck(nullptr); }
