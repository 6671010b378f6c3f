#pragma once
// The code pages and text codings the engine reads and writes with live in the platform
// layer, where the settings store and the XML reader reach them too; this header keeps
// them one include away for the engine's own files.

#include "platform/CodePages.h"
#include "platform/TextCodings.h"
