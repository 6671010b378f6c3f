#pragma once
// The free routines the editor core shares, one include for all of them: characters and
// case, line starts, blanks, searches and search-history escaping, the code pages and
// text codings (kept in the platform layer), the clipboard with its block-type format,
// component references and two canvas text routines.

#include "engine/ecStrUtils_canvas.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_clipboard.h"
#include "engine/ecStrUtils_codings.h"
#include "engine/ecStrUtils_components.h"
#include "engine/ecStrUtils_text.h"
