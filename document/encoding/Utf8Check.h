#pragma once
// Whether bytes are UTF-8: the test that lets a file without a byte-order mark load as UTF-8.
// The test is strict (RFC 3629): overlong forms, encoded surrogates and code points beyond
// U+10FFFF fail, because decoding would change such bytes and a later save would write
// different ones. Files that fail go on to the code-page tests.

#include <QtGlobal>

class TStream;

// How long the sequence is that the byte opens as a lead byte: 1 to 4, or -1 for a
// continuation byte (0x80 to 0xBF) and for 0xF8 to 0xFF. Says nothing of what follows.
int Utf8SeqLength(quint8 B);

// The whole buffer is well-formed UTF-8; an empty buffer is. A sequence cut by the end of
// the buffer fails.
bool IsValidUtf8Buffer(const char* Buffer, qint64 Length);

// The bytes from the stream's position to its end are UTF-8; the position is put back. The
// whole stream is judged, read in pieces of Utf8StreamPieceBytes: a file valid for its first
// megabytes and broken further on is no UTF-8, or its bad bytes would be replaced on the next
// save. A character cut by the end of a piece passes when the next piece completes it; one
// cut by the end of the stream fails.
constexpr qint64 Utf8StreamPieceBytes = 1048576;
bool IsValidUtf8Stream(TStream& Stream);
