#pragma once
// Errors of the database layer. The message is the engine's own where one came from
// the engine, so callers can show it as it stands.

#include "platform/Exception.h"

TALDRIX_DECLARE_EXCEPTION(EDatabaseError, Exception)
