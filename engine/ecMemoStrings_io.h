#pragma once
// How the text store reads no more of a UTF-8 file than it can hold: a piece at a time,
// so a file of several gigabytes is refused without being read whole. Declared apart for
// its tests.

#include "platform/TextCodings.h"

class TStream;

// The UTF-8 text from the stream's position to its end, read `chunkBytes` at a time and
// decoded exactly as in one piece; ETextTooLongError as soon as it passes `maxLength`
// units.
TDecodeResult ReadUtf8Bounded(TStream& stream, qint64 maxLength, qint64 chunkBytes);
