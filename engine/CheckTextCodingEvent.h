#pragma once
// The hook a text store calls while loading, after the byte-order mark, to settle the
// coding of the bytes that follow. Kept apart from the store so the windows that only hand
// such a hook around (the main window's detector, the document window) do not pull in the
// whole text store with it.

#include "platform/TextCodings.h"

#include <functional>

class TStream;
class TSyntMemoStrings;

// May change the coding (in and out) and the store's SkipSignature, CharSet and CodePage,
// and must leave the stream at the first byte of the text.
using TCheckTextCodingEvent = std::function<void(TSyntMemoStrings* Sender, TStream& Stream, TTextCoding& TextCoding)>;
