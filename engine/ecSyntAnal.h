#pragma once
// The lexer unit of the editor core: text styles and the named collections every rule
// collection derives from, token, block and sub-lexer rules, lexers and the lexer library;
// the analysis of a document by a lexer (parser results, incremental analysis) and the
// text source that shares one text and its analysis among editor controls.

#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_results.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_textsource.h"
