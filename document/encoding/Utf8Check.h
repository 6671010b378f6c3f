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

// The bytes from the stream's position are UTF-8, judged by at most Utf8StreamTestBytes of
// them from the first byte above 0x7F (a file of 7-bit text before it, however long, would
// otherwise pass as UTF-8 and its 8-bit text be lost on the next save); the position is put
// back. A sequence cut by that limit (not by the end of the stream) passes when the bytes
// present are well-formed so far: the rest of the character lies beyond what was read.
constexpr qint64 Utf8StreamTestBytes = 1048576;
bool IsValidUtf8Stream(TStream& Stream);
