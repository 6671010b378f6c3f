#pragma once
// The lexer unit of the editor core: text styles and the named collections every rule
// collection derives from, token, block and sub-lexer rules, lexers and the lexer library.

#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
